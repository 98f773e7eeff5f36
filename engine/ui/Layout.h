#pragma once
// Where widgets sit on the screen. Each widget's object carries a RectTransform: anchors, as
// fractions of the parent's rectangle, and offsets in pixels of the reference resolution from the
// anchored corners. The parent is the nearest object above with a RectTransform, or the screen.
// Coordinates have their origin at the bottom left, as touches do.
//
// Hit-testing follows the hierarchy: roots in order, each object before its children, and the
// last rectangle under the point is on top. Images and selectables are hit, texts are not, and a
// canvas group with blocksRaycasts off lets hits through everything it holds.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace Engine {

// The screen the layout is made for; the front end scales it to the real screen.
struct UiSettings {
    Vec2 referenceResolution{1920, 1080};
};

struct Rect {
    Vec2 min{0};
    Vec2 max{0};

    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    // Edges included on the low side only, so two rectangles that touch never both hold a point.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 offsetMin{0};
    Vec2 offsetMax{0};

    // The rectangle on a screen of the given size.
    Rect ScreenRect(Vec2 screen) const;

    void Fields(FieldVisitor& f) override;
};

// Whether a widget on this object takes hits: active, with a RectTransform, an enabled image or
// selectable, and no canvas group on it or above that lets hits through.
bool IsRaycastTarget(const GameObject& object);

// The object on top at a screen point, or nullptr.
GameObject* HitTest(const World& world, Vec2 point, Vec2 screen);

}  // namespace Engine
