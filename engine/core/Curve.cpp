/*
 * Evaluates a keyframed curve by first wrapping or clamping the time into the key range, then
 * blending the two keys around it. Keys must be in ascending time order.
 */
#include "engine/core/Curve.h"

#include <cmath>

namespace Engine {

namespace {
// For a range of 1 to 3, Loop maps 0 to 2, and PingPong maps 4 to 2 on its way back. An empty
// range gives its start, which avoids fmod by zero.
float Wrap(float t, float start, float end, CurveWrap mode) {
    const float length = end - start;
    if (length <= 0) return start;
    if (mode == CurveWrap::Loop) {
        float r = std::fmod(t - start, length);
        if (r < 0) r += length;
        return start + r;
    }
    if (mode == CurveWrap::PingPong) {
        float r = std::fmod(t - start, 2 * length);
        if (r < 0) r += 2 * length;
        return start + (r > length ? 2 * length - r : r);
    }
    return t;
}
}  // namespace

float Curve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    const Keyframe& first = keys.front();
    const Keyframe& last = keys.back();
    if (t < first.time) {
        if (preWrap == CurveWrap::Clamp) return first.value;
        t = Wrap(t, first.time, last.time, preWrap);
    } else if (t > last.time) {
        if (postWrap == CurveWrap::Clamp) return last.value;
        t = Wrap(t, first.time, last.time, postWrap);
    }
    if (keys.size() == 1 || t <= first.time) return first.value;
    if (t >= last.time) return last.value;
    std::size_t i = 1;
    while (i < keys.size() && keys[i].time < t) ++i;
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    const float u = (t - a.time) / dt;
    const float u2 = u * u, u3 = u2 * u;
    const float h00 = 2 * u3 - 3 * u2 + 1;
    const float h10 = u3 - 2 * u2 + u;
    const float h01 = -2 * u3 + 3 * u2;
    const float h11 = u3 - u2;
    // Tangents are slopes per unit of time, so dt scales them to the segment. With flat tangents,
    // values 0 and 1 give 0.15625 at u = 0.25.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace Engine
