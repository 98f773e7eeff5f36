/*
 * Flattens the widget hierarchy into a list of quads and texts, and turns clicks and keys into
 * widget input. BuildUiDrawList lays objects out in reference pixels and lets ScreenMap stretch
 * and flip them to the real screen; ClickAt maps the point the other way before it calls HitTest.
 * Nothing is kept between calls, so drawing and hits line up only when both get the same screen
 * size and settings.
 */
#include "engine/ui/UiDraw.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

namespace Engine {

namespace {

// Reference-resolution rectangles (origin bottom left) to screen pixels (origin top left).
struct ScreenMap {
    Vec2 screen;
    Vec2 reference;

    Vec2 Scale() const { return screen / reference; }
    // The y axis flips, so the top edge r.max.y becomes the smaller screen y. On a 960x540 screen
    // with a 1920x1080 reference, y from 980 to 1080 becomes 0 to 50.
    void ToScreen(const Rect& r, Vec2& min, Vec2& max) const {
        const Vec2 s = Scale();
        min = Vec2(r.min.x * s.x, (reference.y - r.max.y) * s.y);
        max = Vec2(r.max.x * s.x, (reference.y - r.min.y) * s.y);
    }
    // Inverse of ToScreen for one point. It divides by the scale, so neither side of the screen
    // may be 0.
    Vec2 ToReference(Vec2 p) const {
        const Vec2 s = Scale();
        return Vec2(p.x / s.x, reference.y - p.y / s.y);
    }
};

// Nested groups multiply: 0.5 inside 0.5 gives 0.25. Disabled groups are skipped.
float GroupAlpha(const GameObject& object) {
    float alpha = 1;
    for (const GameObject* o = &object; o; o = o->Parent())
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled()) alpha *= g->Alpha();
    return alpha;
}

Color Faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

void AddQuad(UiDrawList& list, Vec2 min, Vec2 max, Color color, std::string texture = {}, float fill = 1) {
    UiDrawItem item;
    item.quad = {min, max, color, std::move(texture), fill};
    list.items.push_back(std::move(item));
}

// Selectables without a picture of their own are drawn as plain panels so they can be seen.
void AddSelectable(UiDrawList& list, const GameObject& o, Vec2 min, Vec2 max, float alpha, bool hasImage) {
    const Selectable* s = o.GetComponent<Selectable>();
    if (!s || !s->Enabled()) return;
    const float shade = s->IsInteractable() ? 1.0f : 0.5f;
    const Color panel{0.22f * shade, 0.24f * shade, 0.3f * shade, 0.9f * alpha};
    const Color mark{0.85f * shade, 0.8f * shade, 0.55f * shade, alpha};
    if (const auto* slider = dynamic_cast<const Slider*>(s)) {
        // The bar is a third of the height but at least 4 pixels: 20 for a slider 60 high, 4 for
        // one 9 high.
        const float mid = (min.y + max.y) / 2, half = std::max((max.y - min.y) / 6, 2.0f);
        AddQuad(list, Vec2(min.x, mid - half), Vec2(max.x, mid + half), panel);
        // Same rectangle as the track, added later so that it lies on top. The value travels as
        // the quad's fill, not as a narrower rectangle.
        AddQuad(list, Vec2(min.x, mid - half), Vec2(max.x, mid + half), mark, {}, slider->NormalizedValue());
        return;
    }
    if (!hasImage) AddQuad(list, min, max, panel);
    if (const auto* toggle = dynamic_cast<const Toggle*>(s); toggle && toggle->IsOn()) {
        const float inset = std::min(max.x - min.x, max.y - min.y) * 0.25f;
        // A square at the left end, sized by the height: a 200 by 40 toggle has an inset of 10, so
        // the mark spans 10 to 30 both ways.
        AddQuad(list, min + Vec2(inset), Vec2(min.x + (max.y - min.y) - inset, max.y - inset), mark);
    }
}

void AddText(UiDrawList& list, const Text& text, Vec2 min, Vec2 max, float alpha, float scale) {
    UiDrawItem item;
    item.isText = true;
    item.text.min = min;
    item.text.max = max;
    item.text.text = text.text;
    item.text.fontSize = text.fontSize * scale;
    item.text.color = Faded(text.color, alpha);
    // TextAlignment counts row by row, three to a row. MiddleRight is 5: 5 % 3 = 2 gives alignX 1,
    // and 5 / 3 = 1 gives alignY 0.5. Reordering the enum would break this.
    const int a = static_cast<int>(text.alignment);
    item.text.alignX = static_cast<float>(a % 3) * 0.5f;
    item.text.alignY = static_cast<float>(a / 3) * 0.5f;
    list.items.push_back(std::move(item));
}

}  // namespace

UiDrawList BuildUiDrawList(const World& world, Vec2 screen, const UiSettings& ui) {
    UiDrawList list;
    const ScreenMap map{screen, ui.referenceResolution};
    std::vector<GameObject*> stack(world.Roots().rbegin(), world.Roots().rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->IsDestroyed() || !o->ActiveSelf()) continue;
        // Pushed before the checks below, so that children of an object without a RectTransform
        // are still drawn.
        stack.insert(stack.end(), o->Children().rbegin(), o->Children().rend());
        const RectTransform* rect = o->GetComponent<RectTransform>();
        if (!rect) continue;
        Vec2 min, max;
        map.ToScreen(rect->ScreenRect(ui.referenceResolution), min, max);
        const float alpha = GroupAlpha(*o);
        if (alpha <= 0) continue;
        bool hasImage = false;
        for (const Image* image : o->GetComponents<Image>()) {
            if (!image->Enabled()) continue;
            hasImage = true;
            AddQuad(list, min, max, Faded(image->color, alpha), image->sprite, image->FillAmount());
        }
        // Within one object the order is images, then the selectable, then texts, which keeps a
        // label readable on its panel.
        AddSelectable(list, *o, min, max, alpha, hasImage);
        for (const Text* text : o->GetComponents<Text>())
            if (text->Enabled()) AddText(list, *text, min, max, alpha, map.Scale().y);
    }
    return list;
}

// Only the topmost object is asked. An enabled image lying over a button therefore takes the
// click, and the result is false.
bool ClickAt(World& world, Vec2 point, Vec2 screen, const UiSettings& ui) {
    const ScreenMap map{screen, ui.referenceResolution};
    const Vec2 p = map.ToReference(point);
    GameObject* o = HitTest(world, p, ui.referenceResolution);
    if (!o) return false;
    if (Button* b = o->GetComponent<Button>()) return b->Press();
    if (Toggle* t = o->GetComponent<Toggle>()) return t->Press();
    if (Slider* s = o->GetComponent<Slider>(); s && s->IsInteractable()) {
        const Rect r = o->GetComponent<RectTransform>()->ScreenRect(ui.referenceResolution);
        // With the slider from x 200 to 400, a point at 250 gives 0.25, and a range of 0 to 10
        // then receives 2.5. A rectangle without width gives 0 instead of dividing by zero.
        const float t = r.Size().x > 0 ? std::clamp((p.x - r.min.x) / r.Size().x, 0.0f, 1.0f) : 0.0f;
        s->SetValue(s->MinValue() + (s->MaxValue() - s->MinValue()) * t);
        return true;
    }
    if (Dropdown* d = o->GetComponent<Dropdown>(); d && d->IsInteractable() && !d->Options().empty()) {
        // Wraps around: with 3 options, 2 goes to 0, and -1 (nothing chosen) also goes to 0. The
        // check for an empty list above prevents a modulo by zero.
        d->SetValue((d->Value() + 1) % static_cast<int>(d->Options().size()));
        return true;
    }
    return false;
}

// No hit test is made, so a covered widget still answers its key. Widgets sharing a key are all
// tried, buttons before toggles.
int PressKeyBoundWidgets(World& world, std::string_view key) {
    int pressed = 0;
    // Unbound widgets hold an empty key and would all match an empty one.
    if (key.empty()) return 0;
    for (Button* b : world.FindObjectsOfType<Button>())
        if (b->key == key && b->Press()) ++pressed;
    for (Toggle* t : world.FindObjectsOfType<Toggle>())
        if (t->key == key && t->Press()) ++pressed;
    return pressed;
}

}  // namespace Engine
