#pragma once
// Keyframed float curve: cubic Hermite segments between keys, using each key's tangents.
// Outside the keys the end values hold, unless a wrap mode repeats the curve.
#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

enum class CurveWrap { Clamp, Loop, PingPong };

struct Curve {
    std::vector<Keyframe> keys;
    CurveWrap preWrap = CurveWrap::Clamp;
    CurveWrap postWrap = CurveWrap::Clamp;

    Curve() = default;
    Curve(std::initializer_list<Keyframe> k) : keys(k) {}
    float Evaluate(float time) const;
};

}  // namespace Engine
