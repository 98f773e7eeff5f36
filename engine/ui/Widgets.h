#pragma once
// UI widgets as components: data plus the rules of their values and events. The front end draws
// them and turns touches into Press and the value setters; tests call the same.
//
// Values with a rule (a slider's range, a fill amount) sit behind setters; the rest are plain
// fields. A setter notifies listeners only when the value changes; the ...WithoutNotify setters
// never do. Events are scene events (engine/core/SceneEvent.h): scene bindings first, then code
// listeners, and RemoveAllListeners removes only the code listeners. Panels are plain objects
// switched with SetActive.
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/World.h"

namespace Engine {

// Where a text sits in its rectangle; scene data gives the number.
enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A text label. The component's own switch shows and hides it.
class Text : public Component {
public:
    std::string text;
    Color color;
    float fontSize = 36;   // in pixels of the reference resolution
    TextAlignment alignment = TextAlignment::MiddleCenter;

    void Fields(FieldVisitor& f) override {
        f.Field("text", text);
        f.Field("color", color);
        f.Field("fontSize", fontSize);
        f.Field("alignment", alignment);
    }
};

// A picture, filled from 0 to 1 (a progress bar, a lock that empties).
class Image : public Component {
public:
    Color color;
    std::string sprite;   // the picture's asset path

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value) { fillAmount = Math::Clamp01(value); }

    void Fields(FieldVisitor& f) override;

protected:
    void OnCreate() override { SetFillAmount(fillAmount); }

private:
    float fillAmount = 1;
};

// Fades and locks a whole panel: its alpha multiplies the panel's, and while interactable is off
// no widget on this object or below it takes input.
class CanvasGroup : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;

    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = Math::Clamp01(value); }

    void Fields(FieldVisitor& f) override;

protected:
    void OnCreate() override { SetAlpha(alpha); }

private:
    float alpha = 1;
};

// What every widget that takes input shares.
class Selectable : public Component {
public:
    bool interactable = true;

    // Takes input now: interactable, active and enabled, and no canvas group on this object or
    // above it has interaction off.
    bool IsInteractable() const;

    void Fields(FieldVisitor& f) override { f.Field("interactable", interactable); }
};

class Button : public Selectable {
public:
    SceneEvent<> onClick;
    std::string key;   // a key that presses the button like a click ("f", "space"); empty for none

    // A press by the player: clicks when the button takes input; false when it does not.
    bool Press();

    void Fields(FieldVisitor& f) override;
};

class Toggle : public Selectable {
public:
    SceneEvent<bool> onValueChanged;
    std::string key;   // a key that presses the toggle like a click; empty for none

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value) { isOn = value; }
    // A press by the player flips the value.
    bool Press();

    void Fields(FieldVisitor& f) override;

private:
    bool isOn = false;
};

class Slider : public Selectable {
public:
    SceneEvent<float> onValueChanged;

    float Value() const { return value; }
    // Clamped into the range (and rounded with whole numbers on); notifies when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v) { value = Constrain(v); }
    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    // A new range or rounding rule brings the value inside it, with notification.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers; }
    void SetWholeNumbers(bool v);
    // The value's place in the range, 0 to 1.
    float NormalizedValue() const;

    void Fields(FieldVisitor& f) override;

protected:
    void OnCreate() override { SetValueWithoutNotify(value); }

private:
    float Constrain(float v) const;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
};

struct DropdownOption {
    std::string text;
    void Fields(FieldVisitor& f) { f.Field("text", text); }
};

// A list of options with one chosen. The value is the chosen option's index, or -1 for none,
// which only a dropdown with a placeholder allows.
class Dropdown : public Selectable {
public:
    SceneEvent<int> onValueChanged;
    Ref<Text> captionText;   // shows the chosen option
    Ref<Text> placeholder;   // shown while nothing is chosen; optional

    int Value() const { return value; }
    // Clamped into the options; notifies when the value changes.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    // The list itself: changing it in place leaves the value as it is, until RefreshShownValue.
    std::vector<DropdownOption>& Options() { return options; }
    const std::vector<DropdownOption>& Options() const { return options; }
    void AddOptions(const std::vector<std::string>& texts);
    // Empties the list and resets the value: -1 with a placeholder, else 0.
    void ClearOptions();
    // Shows the chosen option's text, or the placeholder while the value names no option.
    void RefreshShownValue();
    // What the dropdown shows since the last refresh: the option's text, or the placeholder's.
    const std::string& ShownText() const { return shownText; }

    void Fields(FieldVisitor& f) override;

protected:
    void OnCreate() override { SetValueWithoutNotify(value); }

private:
    int Constrain(int v) const;
    std::vector<DropdownOption> options;
    int value = 0;
    std::string shownText;
};

}  // namespace Engine
