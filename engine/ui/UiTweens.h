#pragma once
// Tweens on widget values. The widget is the tween's target, so KillTweens(group) ends its fades.
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"

namespace Engine {

Tween TweenAlpha(CanvasGroup& group, float to, float duration);
Tween TweenFillAmount(Image& image, float to, float duration);

}  // namespace Engine
