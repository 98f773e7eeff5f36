#pragma once
// Easing curves: the shape of a tween's progress over its duration.
namespace Engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Eased progress for t in [0, 1] (clamped). Every ease gives 0 at 0 and 1 at 1; back and elastic
// eases leave [0, 1] on the way.
float EaseValue(Ease ease, float t);

}  // namespace Engine
