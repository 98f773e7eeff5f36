/*
 * Resolves anchored rectangles and finds the object under a point. ScreenRect recomputes from the
 * hierarchy on each call and stores nothing, so a changed anchor or offset counts at the next
 * query. HitTest walks the objects from the roots down, asks IsRaycastTarget first and measures
 * the rectangle only for those that pass.
 */
#include "engine/ui/Layout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

namespace Engine {

void RectTransform::Fields(FieldVisitor& f) {
    f.Field("anchorMin", anchorMin);
    f.Field("anchorMax", anchorMax);
    f.Field("offsetMin", offsetMin);
    f.Field("offsetMax", offsetMax);
}

Rect RectTransform::ScreenRect(Vec2 screen) const {
    Rect parent{Vec2(0), screen};
    for (const GameObject* o = Owner().Parent(); o; o = o->Parent())
        if (const RectTransform* r = o->GetComponent<RectTransform>()) {
            parent = r->ScreenRect(screen);
            break;
        }
    const Vec2 size = parent.Size();
    // With a parent from x 0 to 1920, both anchors at 0.5 and offsets of -100 and 100, the result
    // runs from 860 to 1060.
    return {parent.min + anchorMin * size + offsetMin, parent.min + anchorMax * size + offsetMax};
}

bool IsRaycastTarget(const GameObject& object) {
    if (!object.ActiveInHierarchy() || !object.GetComponent<RectTransform>()) return false;
    bool graphic = false;
    for (const Image* image : object.GetComponents<Image>()) graphic = graphic || image->Enabled();
    for (const Selectable* s : object.GetComponents<Selectable>()) graphic = graphic || s->Enabled();
    if (!graphic) return false;
    for (const GameObject* o = &object; o; o = o->Parent())
        for (const CanvasGroup* group : o->GetComponents<CanvasGroup>())
            if (group->Enabled() && !group->blocksRaycasts) return false;
    return true;
}

GameObject* HitTest(const World& world, Vec2 point, Vec2 screen) {
    GameObject* top = nullptr;
    // Reversed because the stack pops from its back: the first root must come out first.
    std::vector<GameObject*> stack(world.Roots().rbegin(), world.Roots().rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // An inactive object hides its whole subtree.
        if (o->IsDestroyed() || !o->ActiveSelf()) continue;
        // There is no early exit, since a later hit replaces an earlier one. IsRaycastTarget must
        // stay on the left: it guarantees the RectTransform dereferenced on the right.
        if (IsRaycastTarget(*o) && o->GetComponent<RectTransform>()->ScreenRect(screen).Contains(point)) top = o;
        stack.insert(stack.end(), o->Children().rbegin(), o->Children().rend());
    }
    return top;
}

}  // namespace Engine
