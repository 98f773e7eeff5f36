/*
 * Animates widget values by giving TweenFloat a getter and a clamping setter.
 */
#include "engine/ui/UiTweens.h"

namespace Engine {

Tween TweenAlpha(CanvasGroup& group, float to, float duration) {
    // The raw pointer suffices because destroying the target ends the tween.
    CanvasGroup* g = &group;
    return TweenFloat(group, [g] { return g->Alpha(); }, [g](float v) { g->SetAlpha(v); }, to, duration);
}

Tween TweenFillAmount(Image& image, float to, float duration) {
    Image* i = &image;
    return TweenFloat(image, [i] { return i->FillAmount(); }, [i](float v) { i->SetFillAmount(v); }, to, duration);
}

}  // namespace Engine
