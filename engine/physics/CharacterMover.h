#pragma once
// The capsule character mover: an upright capsule moved by collide-and-slide, not by simulation.
// Move(displacement) climbs steps up to the step offset, treats ground steeper than the slope limit
// as wall, stops a downward move on walkable ground without sliding along it, keeps a skin width
// away from what it touches, and reports each contact to the receivers on its object. To other
// queries, triggers and bodies it is a collider; its owner's own probes pass QueryFilter::ignore.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace Engine {

class CharacterMover;
class GameObject;

enum class CollisionFlags : std::uint8_t {
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4,
};
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) { return (set & flag) == flag && flag != CollisionFlags::None; }

// One contact of a move.
struct ControllerHit {
    CharacterMover* mover = nullptr;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;   // the collider's attached body, if any
    Ref<GameObject> gameObject; // the collider's object
    Vec3 point{0};              // on the touched surface
    Vec3 normal{0};             // of the touched surface, toward the capsule
    Vec3 moveDirection{0};      // unit direction of the part of the move that touched
    float moveLength = 0;       // how far that part went before it touched
};

// Components on the mover's object that want its contacts derive from this as well as Component.
class ControllerHitReceiver {
public:
    virtual ~ControllerHitReceiver() = default;
    virtual void OnControllerHit(const ControllerHit& hit) = 0;
};

class CharacterMover final : public Collider {
public:
    CharacterMover() = default;

    // End to end; below twice the radius the capsule is a sphere (with one warning).
    float Height() const { return height; }
    void SetHeight(float value);
    float Radius() const { return radius; }
    void SetRadius(float value);
    float SkinWidth() const { return skinWidth; }
    void SetSkinWidth(float value);
    // Degrees from up; steeper ground counts as wall.
    float SlopeLimit() const { return slopeLimit; }
    void SetSlopeLimit(float value);
    float StepOffset() const { return stepOffset; }
    void SetStepOffset(float value);
    float MinMoveDistance() const { return minMoveDistance; }
    void SetMinMoveDistance(float value);
    // Pushes the capsule out of static and kinematic colliders it overlaps, before each move.
    bool EnableOverlapRecovery() const { return enableOverlapRecovery; }
    void SetEnableOverlapRecovery(bool value);

    // One collide-and-slide move, synchronous; contacts are reported before it returns. A refused
    // move changes nothing and returns None. A move shorter than the minimum move distance does not
    // move the capsule and returns None: the flags stay the last real move's, the velocity is zero.
    CollisionFlags Move(const Vec3& displacement);
    bool IsGrounded() const { return HasFlag(flags, CollisionFlags::Below); }
    CollisionFlags Flags() const { return flags; }
    // Displacement of the last move divided by the time step it ran in (zero at a zero step and after
    // a move too short to make).
    Vec3 Velocity() const { return velocity; }

    // The capsule's centre in the world: the object's position plus the centre offset.
    Vec3 WorldCenter() const;
    // Height actually used: at least twice the radius.
    float EffectiveHeight() const;

    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    void Fields(FieldVisitor& f) override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    void ShapePose(const Transform& transform, Vec3& position, Quat& rotation) const override;

private:
    float height = 2;
    float radius = 0.5f;
    float skinWidth = 0.08f;
    float slopeLimit = 45;
    float stepOffset = 0.3f;
    float minMoveDistance = 0.001f;
    bool enableOverlapRecovery = true;

    CollisionFlags flags = CollisionFlags::None;
    Vec3 velocity{0};
    bool moving = false;   // inside Move: a receiver's Move is refused
    mutable bool warnedHeight = false;
    // Where the last move left the capsule clear of everything, and the world's version then.
    Vec3 clearAt{0};
    std::uint64_t clearVersion = 0;
    // The contact receivers on the object, found again when its component list changes.
    struct Receiver {
        Ref<Component> component;
        ControllerHitReceiver* receiver;
    };
    std::vector<Receiver> receivers;
    std::uint64_t receiversVersion = 0;
    bool receiversFound = false;
};

}  // namespace Engine
