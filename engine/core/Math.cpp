/*
 * Vector and rotation helpers on top of glm, taking and returning degrees while glm works in
 * radians. Degenerate input such as a zero vector mostly gets a fixed answer instead of a division
 * by zero. Inputs to acos and asin are clamped, since rounding can push them just past 1 and give
 * NaN. Normalized, Repeat360 and Clamp are the building blocks for the rest.
 */
#include "engine/core/Math.h"

#include <cmath>
#include <limits>

namespace Engine::Math {

Quat Euler(const Vec3& degrees) {
    const Vec3 r = degrees * Deg2Rad;
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

float Repeat360(float degrees) {
    // fmod keeps the sign of its input: -30 stays -30 and becomes 330.
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360, which must read as 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vec3 ToEuler(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // Matrix of q = Ry * Rx * Rz; m[col][row] in glm.
    const glm::mat3 m = glm::mat3_cast(q);
    // Row 1, column 2 is -sin(x).
    const float sx = Clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near x = 90 or -90 degrees, y and z turn about the same line and both atan2 calls would get
    // arguments close to 0. The limit is reached about a quarter of a degree from vertical.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return Vec3(Repeat360(x * Rad2Deg), Repeat360(y * Rad2Deg), Repeat360(z * Rad2Deg));
}

// An axis too short to normalize gives the identity.
Quat AngleAxis(float degrees, const Vec3& axis) {
    const Vec3 n = Normalized(axis);
    if (n == Vec3(0)) return Identity();
    return glm::angleAxis(degrees * Deg2Rad, n);
}

void ToAngleAxis(const Quat& qIn, float& degrees, Vec3& axis) {
    Quat q = glm::normalize(qIn);
    const float w = Clamp(q.w, -1.0f, 1.0f);
    degrees = 2.0f * std::acos(w) * Rad2Deg;
    const float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
    // The sine of the half angle is almost 0, so no axis can be recovered. This also catches w =
    // -1, a full turn, which is reported as 0 degrees.
    if (s < 1e-7f) {
        const float inf = std::numeric_limits<float>::infinity();
        axis = Vec3(inf, inf, inf);
        degrees = 0;
        return;
    }
    axis = Vec3(q.x, q.y, q.z) / s;
}

// Forward is met exactly and up is only a hint: the right axis comes from up and forward, then the
// true up is rebuilt from those two. The columns are the rotated x, y and z axes.
Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = Normalized(forward);
    if (f == Vec3(0)) return Identity();
    Vec3 r = glm::cross(up, f);
    // Up is parallel to forward, so their cross product vanishes; the x axis stands in for up.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vec3(1, 0, 0), f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const Vec3 a = Normalized(from), b = Normalized(to);
    if (a == Vec3(0) || b == Vec3(0)) return Identity();
    const float d = glm::dot(a, b);
    // For opposite vectors both 1 + d and the cross product below go to 0, leaving nothing to
    // normalize.
    if (d < -0.999999f) {
        // Opposite: half a turn about any axis perpendicular to a.
        Vec3 axis = glm::cross(Vec3(1, 0, 0), a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vec3(0, 1, 0), a);
        return glm::angleAxis(Pi, glm::normalize(axis));
    }
    const Vec3 c = glm::cross(a, b);
    // These parts are proportional to the cosine and sine of half the angle, so normalizing is
    // enough. At 90 degrees d is 0 and c has length 1, which gives w = 0.707, the cosine of 45
    // degrees.
    return glm::normalize(Quat(1 + d, c.x, c.y, c.z));
}

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped to get the shorter
    // angle.
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * Rad2Deg;
}

float AngleBetween(const Vec3& a, const Vec3& b) {
    const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0;
    return std::acos(Clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * Rad2Deg;
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle <= maxDegrees) return to;
    // The fraction of the arc to cover: 90 degrees apart with a limit of 30 gives a third.
    return Slerp(from, to, maxDegrees / angle);
}

// Lands on the target instead of overshooting: 0.9 toward 1 by 0.25 gives 1.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

// From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
float DeltaAngle(float current, float target) {
    float d = Repeat360(target - current);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Magnitude(const Vec3& v) { return glm::length(v); }

Vec3 Normalized(const Vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0);
}

// Dividing by the squared length means the normal need not be a unit vector. One of almost no
// length leaves v unchanged.
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
    const float sq = glm::dot(normal, normal);
    if (sq < 1e-15f) return v;
    return v - normal * (glm::dot(v, normal) / sq);
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    const float len = glm::length(v);
    return len > maxLength && len > 0 ? v / len * maxLength : v;
}

bool IsFinite(float v) { return std::isfinite(v); }
bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

}  // namespace Engine::Math
