#pragma once
// The UI as the player sees and touches it on a real screen: the draw list of every visible widget
// in hierarchy order (last on top), and what a click, a tap or a bound key does to the widget it
// reaches. Layout is in pixels of the reference resolution, stretched to the screen.
#include <string_view>

#include "engine/core/World.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Layout.h"

namespace Engine {

// `screen` is the real screen's size in pixels; the list is in its pixels from the top left.
UiDrawList BuildUiDrawList(const World& world, Vec2 screen, const UiSettings& ui);

// A click at a point of the real screen (pixels from the top left) on the widget on top there:
// a button clicks, a toggle flips, a slider takes the value under the point, a dropdown moves to its
// next option. False when no widget that takes input is there.
bool ClickAt(World& world, Vec2 point, Vec2 screen, const UiSettings& ui);

// Presses every button and toggle bound to the key that takes input now; how many were pressed.
int PressKeyBoundWidgets(World& world, std::string_view key);

}  // namespace Engine
