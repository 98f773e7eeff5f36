#pragma once
// A body that moves by simulation (dynamic) or by script (kinematic). Its shape is every collider on
// its object and below it that has no nearer Rigidbody. The centre of mass is the object's origin.
// Forces, impulses and scripted moves take effect at the next physics step.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace Engine {

class PhysicsWorld;

namespace Detail {
struct BodyState;
}

enum class ForceMode {
    Force,            // newtons, over the step
    Acceleration,     // m/s², over the step, whatever the mass
    Impulse,          // newton-seconds, all at the next step
    VelocityChange,   // m/s, all at the next step, whatever the mass
};

enum class CollisionDetection {
    Discrete,
    Continuous,
    ContinuousDynamic,
    ContinuousSpeculative,
};

// Axes the simulation may not move or turn the body along (values as scene data stores them).
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(c)) == static_cast<std::uint32_t>(c);
}

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass; }
    void SetMass(float value);   // finite and above 0
    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    // Linear and angular drag: the velocity loses this fraction per second.
    float Drag() const { return drag; }
    void SetDrag(float value);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    CollisionDetection GetCollisionDetection() const { return collisionDetectionMode; }
    void SetCollisionDetection(CollisionDetection mode);
    RigidbodyConstraints Constraints() const { return constraints; }
    void SetConstraints(RigidbodyConstraints value);

    // m/s. For a kinematic body: what its last step's scripted moves imply.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& value);
    // rad/s about world axes.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& value);
    // The velocity of a world point moving with the body: linear plus the spin's share there.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;
    Vec3 WorldCenterOfMass() const;

    // Scripted moves, reached at the next physics step. A kinematic body travels there, so it
    // carries what it touches and its implied velocities are readable after the step; a dynamic
    // body is placed there.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    bool IsRegistered() const;
    void Fields(FieldVisitor& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    CollisionDetection collisionDetectionMode = CollisionDetection::Discrete;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    std::unique_ptr<Detail::BodyState> state;
};

}  // namespace Engine
