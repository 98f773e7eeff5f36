/*
 * Applies the widgets' value rules and notifies their listeners. The slider and dropdown setters
 * pass a value through Constrain, stop if it equals the current one, store it and only then invoke
 * the event, so listeners read the new value. Press asks IsInteractable first, but the setters do
 * not, so code can change a locked widget. The Fields functions hand the members to the visitor
 * directly, past the setters.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Image::Fields(FieldVisitor& f) {
    f.Field("color", color);
    f.Field("sprite", sprite);
    f.Field("fillAmount", fillAmount);
}

void CanvasGroup::Fields(FieldVisitor& f) {
    f.Field("alpha", alpha);
    f.Field("interactable", interactable);
    f.Field("blocksRaycasts", blocksRaycasts);
}

bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    for (const GameObject* o = &Owner(); o; o = o->Parent())
        for (const CanvasGroup* group : o->GetComponents<CanvasGroup>())
            if (!group->interactable) return false;
    return true;
}

// ---------------------------------------------------------------- button

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::Fields(FieldVisitor& f) {
    Selectable::Fields(f);
    f.Field("key", key);
    f.EventField("onClick", onClick);
}

// ---------------------------------------------------------------- toggle

void Toggle::SetIsOn(bool v) {
    if (isOn == v) return;
    // Stored before the event, so a listener that sets the same value again stops at the check
    // above instead of recursing.
    isOn = v;
    onValueChanged.Invoke(isOn);
}

bool Toggle::Press() {
    if (!IsInteractable()) return false;
    SetIsOn(!isOn);
    return true;
}

void Toggle::Fields(FieldVisitor& f) {
    Selectable::Fields(f);
    f.Field("isOn", isOn);
    f.Field("key", key);
    f.EventField("onValueChanged", onValueChanged);
}

// ---------------------------------------------------------------- slider

float Slider::Constrain(float v) const {
    // Rounded first (halves to the even neighbour), so that the range has the last word.
    if (wholeNumbers) v = std::nearbyint(v);
    // The bounds are sorted because minValue may exceed maxValue, for instance between two setter
    // calls. With whole numbers on and a range of 0.5 to 3.2, 3.6 rounds to 4 and ends as 3.2.
    return Math::Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void Slider::SetValue(float v) {
    v = Constrain(v);
    if (v == value) return;
    value = v;
    onValueChanged.Invoke(value);
}

void Slider::SetMinValue(float v) {
    minValue = v;
    // Setting the current value again applies the new bound: with a maximum of 10 and a new
    // minimum of 5, 2 becomes 5 and notifies, while 7 stays silently.
    SetValue(value);
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    SetValue(value);
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers = v;
    SetValue(value);
}

float Slider::NormalizedValue() const {
    // Equal bounds give 0 rather than a division by zero. A reversed range works too: from 10 to
    // 0, a value of 8 gives -2 / -10 = 0.2.
    return maxValue == minValue ? 0 : Math::Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::Fields(FieldVisitor& f) {
    Selectable::Fields(f);
    f.Field("minValue", minValue);
    f.Field("maxValue", maxValue);
    f.Field("wholeNumbers", wholeNumbers);
    f.Field("value", value);
    f.EventField("onValueChanged", onValueChanged);
}

// ---------------------------------------------------------------- dropdown

int Dropdown::Constrain(int v) const {
    const int lo = placeholder ? -1 : 0;
    // Without options or a placeholder, the last index would be -1, below lo, and std::clamp needs
    // ordered bounds. The max makes it 0.
    const int hi = std::max(lo, static_cast<int>(options.size()) - 1);
    return std::clamp(v, lo, hi);
}

void Dropdown::SetValue(int v) {
    v = Constrain(v);
    if (v == value) return;
    value = v;
    // Refreshed before the event, so listeners find the shown text up to date.
    RefreshShownValue();
    onValueChanged.Invoke(value);
}

void Dropdown::SetValueWithoutNotify(int v) {
    value = Constrain(v);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t});
    // The value is untouched, yet it may now name an option: 0 on an empty list becomes the first
    // text added.
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Assigned directly, so listeners are not told of the reset.
    value = placeholder ? -1 : 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The list may have been changed in place, so the value may name no option.
    const bool chosen = value >= 0 && static_cast<std::size_t>(value) < options.size();
    shownText = chosen ? options[static_cast<std::size_t>(value)].text : std::string();
    if (Text* caption = captionText.Get()) caption->text = shownText;
    if (Text* p = placeholder.Get()) {
        p->SetEnabled(!chosen);
        // Comes after the caption was written, so the caption stays empty while ShownText returns
        // the placeholder's text.
        if (!chosen) shownText = p->text;
    }
}

void Dropdown::Fields(FieldVisitor& f) {
    Selectable::Fields(f);
    f.Field("options", options);
    f.Field("value", value);
    f.Field("captionText", captionText);
    f.Field("placeholder", placeholder);
    f.EventField("onValueChanged", onValueChanged);
}

}  // namespace Engine
