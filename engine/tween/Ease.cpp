/*
 * Turns linear progress into eased progress with one closed formula per curve and no stored state.
 * EaseValue clamps its input, settles both ends itself and then picks the formula; the helpers
 * above it hold the bounce and power shapes. The in-out curves pass through 0.5 at half time.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace Engine {

namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// n is d squared, so the pieces join at 1. The second spans 1/d to 2/d around 1.5/d: at either
// border the distance is 0.5/d, which gives 0.25 + 0.75 = 1. The rest value is the low point of a
// hop.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    // Four parabolic hops, each lower than the last.
    auto hop = [&](float centre, float rest) {
        const float u = t - centre / d;
        return n * u * u + rest;
    };
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return hop(1.5f, 0.75f);
    if (t < 2.5f / d) return hop(2.25f, 0.9375f);
    return hop(2.625f, 0.984375f);
}

// In, out and in-out forms of a power curve.
float InPow(float t, float p) { return std::pow(t, p); }
// The in form turned about the centre: 1 - f(1 - t).
float OutPow(float t, float p) { return 1 - std::pow(1 - t, p); }
float InOutPow(float t, float p) {
    return t < 0.5f ? std::pow(2 * t, p) / 2 : 1 - std::pow(-2 * t + 2, p) / 2;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    t = Math::Clamp01(t);
    // The exact ends, so that a finished tween lands on its end value whatever the curve.
    if (t <= 0) return 0;
    // The formulas alone can miss the ends: InExpo would give 2^-10, about 0.001, at 0, and
    // OutExpo about 0.999 at 1.
    if (t >= 1) return 1;
    constexpr float pi = Math::Pi;
    constexpr float elastic = 2 * pi / 3;
    constexpr float elasticInOut = 2 * pi / 4.5f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * pi / 2);
        case Ease::OutSine: return std::sin(t * pi / 2);
        case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
        case Ease::InQuad: return InPow(t, 2);
        case Ease::OutQuad: return OutPow(t, 2);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        // Early on the square outweighs the cube: at t = 0.5 this is about 0.338 - 0.425 = -0.088,
        // a move away from the target.
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
        // The power is the swing's envelope and the sine its oscillation, with a period of 0.3 of
        // the tween; the in-out form below uses 0.225.
        case Ease::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * elastic);
        case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * elastic) + 1;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * elasticInOut)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * elasticInOut)) / 2 + 1;
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which then eases linearly.
    return t;
}

}  // namespace Engine
