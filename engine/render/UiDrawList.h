#pragma once
// What the UI shows this frame, in screen pixels from the top left, in drawing order (last on top).
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct UiQuad {
    Vec2 min{0};      // top left
    Vec2 max{0};      // bottom right
    Color color;
    std::string texture;   // asset path; empty for a flat colour
    // Horizontal fill from the left, 0 to 1 (a loading bar).
    float fill = 1;
};

struct UiText {
    Vec2 min{0};
    Vec2 max{0};
    std::string text;
    float fontSize = 24;
    // Where the text block sits in its rectangle: 0 left or top, 0.5 centre, 1 right or bottom.
    float alignX = 0.5f;
    float alignY = 0.5f;
    Color color;
};

struct UiDrawItem {
    bool isText = false;
    UiQuad quad;
    UiText text;
};

struct UiDrawList {
    std::vector<UiDrawItem> items;
};

}  // namespace Engine
