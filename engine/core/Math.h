#pragma once
// Vectors and rotations. Angles in degrees at this boundary; y up, x right, z forward.
// Euler angles apply z, then x, then y (q = qy * qx * qz) and read back in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

namespace Math {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

inline Quat Identity() { return Quat(1, 0, 0, 0); }
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Angle in degrees in [0, 360]; for the identity the axis components are infinite.
void ToAngleAxis(const Quat& q, float& degrees, Vec3& axis);
// Rotation that looks along forward with the given up.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat FromToRotation(const Vec3& from, const Vec3& to);
// Smallest angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
float AngleBetween(const Vec3& a, const Vec3& b);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Quat Slerp(const Quat& a, const Quat& b, float t);
// Turns from `from` toward `to` by at most maxDegrees; `to` itself once it is that close.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
// Signed difference target - current wrapped into (-180, 180].
float DeltaAngle(float current, float target);
// Wraps an angle into [0, 360).
float Repeat360(float degrees);
float Magnitude(const Vec3& v);
Vec3 Normalized(const Vec3& v);  // zero for vectors too short to normalize
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
bool IsFinite(float v);
bool IsFinite(const Vec3& v);
bool IsFinite(const Quat& q);

}  // namespace Math
}  // namespace Engine
