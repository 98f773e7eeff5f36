#include "engine/physics/CharacterMover.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Internal.h"

namespace Engine {

using namespace Detail;

namespace {

// Sweeps stop this far short of a contact, beyond the skin, so the next sweep starts clear of it.
constexpr float ContactOffset = 0.001f;
constexpr int MaxSlides = 4;
constexpr int MaxRecoveryPasses = 4;
// How far beyond an edge, and from how high, the ground beside it is probed.
constexpr float EdgeProbe = 0.02f;
// How far below its skin walkable ground may lie for a move to start standing on it: a capsule at
// rest is a contact offset above it, one just nudged sideways off a slope or an edge a little more.
constexpr float StandingProbe = 0.02f;
const Vec3 Up(0, 1, 0);

struct SweepHit {
    bool hit = false;
    float distance = 0;
    Vec3 point{0}, normal{0};
    Collider* collider = nullptr;
};

// What the mover collides with: solid colliders on layers that collide with its own, never itself.
struct Blocks {
    const Collider* self;
    const PhysicsSettings* settings;
    int layer;
    bool operator()(const Collider& c) const { return &c != self && !c.IsTrigger() && settings->LayersCollide(layer, c.Layer()); }
};

struct MoverSweep : btCollisionWorld::ConvexResultCallback {
    explicit MoverSweep(const Vec3& direction) : direction(direction) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Vec3 n = FromBt(normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        n = Math::Normalized(n);
        // Something the capsule already overlaps does not stop a move away from it.
        if (glm::dot(n, direction) >= 0) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit.hit = true;
        hit.normal = n;
        hit.point = FromBt(r.m_hitPointLocal);
        hit.collider = ProxyOf(r.m_hitCollisionObject)->collider;
        return r.m_hitFraction;
    }
    Vec3 direction;
    SweepHit hit;
};

struct EdgeRay : btCollisionWorld::ClosestRayResultCallback {
    EdgeRay() : ClosestRayResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
};

struct DeepestContact final : btCollisionWorld::ContactResultCallback {
    explicit DeepestContact(const btCollisionObject* probe) : probe(probe) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int, const btCollisionObjectWrapper*, int,
                             int) override {
        if (cp.getDistance() >= depth) return 0;
        depth = cp.getDistance();
        // The normal points from the second object toward the first.
        push = FromBt(cp.m_normalWorldOnB) * (a->getCollisionObject() == probe ? 1.0f : -1.0f);
        return 0;
    }
    const btCollisionObject* probe;
    float depth = 0;
    Vec3 push{0};
};

// One move's working state: the capsule swept with the skin around it.
class MoveSolver {
public:
    MoveSolver(CharacterMover& mover, PhysicsWorld::Impl& world, float radius, float height)
        : mover(mover), world(world), blocks{&mover, &world.owner.Settings(), mover.Layer()},
          shape(radius + mover.SkinWidth(), std::max(0.0f, height - 2 * radius)),
          halfExtent(height * 0.5f + mover.SkinWidth()), cosLimit(std::cos(mover.SlopeLimit() * Math::Deg2Rad)) {}

    struct Result {
        Vec3 position{0};
        CollisionFlags flags = CollisionFlags::None;
        std::vector<ControllerHit> hits;
        bool blocked = false;      // the side part met wall or steep ground low enough to step onto
        bool stepFailed = false;   // a step did not land on walkable ground within the step offset
    };

    Result Run(const Vec3& start, const Vec3& displacement, bool stepping) {
        Result out;
        out.position = start;
        const float footStart = start.y - halfExtent;
        const float rise = std::max(displacement.y, 0.0f);
        const float stepUp = stepping ? mover.StepOffset() : 0.0f;

        // Up: the upward part of the move, and the step offset when stepping.
        float raised = 0;
        if (rise + stepUp > 0) {
            float moved = 0;
            const SweepHit h = Advance(out.position, Up, rise + stepUp, moved);
            raised = std::max(0.0f, moved - rise);
            if (h.hit && moved < rise) {
                out.flags |= CollisionFlags::Above;
                Record(out, h, Up, moved);
            }
        }

        // Sides: slide along what is in the way; walkable ground lifts, walls and steep ground turn aside.
        const Vec3 across(displacement.x, 0, displacement.z);
        Vec3 remaining = across;
        for (int i = 0; i < MaxSlides; ++i) {
            const float length = glm::length(remaining);
            if (length < 1e-6f || glm::dot(remaining, across) <= 0) break;
            const Vec3 dir = remaining / length;
            float moved = 0;
            const SweepHit h = Advance(out.position, dir, length, moved);
            remaining -= dir * moved;
            if (!h.hit) break;
            const bool low = h.point.y - footStart <= mover.StepOffset() + ContactOffset;
            const bool walkable = h.normal.y >= cosLimit && low;
            out.flags |= walkable ? CollisionFlags::Below : CollisionFlags::Sides;
            out.blocked = out.blocked || (low && !walkable);
            Record(out, h, dir, moved);
            if (walkable) {
                remaining -= h.normal * glm::dot(remaining, h.normal);
            } else {
                const Vec3 wall = Math::Normalized(Vec3(h.normal.x, 0, h.normal.z));
                if (wall == Vec3(0)) break;
                remaining -= wall * glm::dot(remaining, wall);
            }
        }

        // Down: the downward part and the step taken back. Walkable ground stops it where it
        // touches; steeper ground is slid down.
        const float drop = std::max(-displacement.y, 0.0f) + raised;
        remaining = -Up * drop;
        bool steepLanding = false;
        float landing = footStart;
        for (int i = 0; i < MaxSlides && drop > 0; ++i) {
            const float length = glm::length(remaining);
            if (length < 1e-6f || remaining.y >= 0) break;
            const Vec3 dir = remaining / length;
            float moved = 0;
            const SweepHit h = Advance(out.position, dir, length, moved);
            remaining -= dir * moved;
            if (!h.hit) break;
            Record(out, h, dir, moved);
            if (h.normal.y >= cosLimit || OnWalkableEdge(h)) {
                out.flags |= CollisionFlags::Below;
                landing = h.point.y;
                break;
            }
            out.flags |= CollisionFlags::Sides;
            steepLanding = true;
            remaining -= h.normal * glm::dot(remaining, h.normal);
        }

        // A step must land on walkable ground no higher than the step offset: not on a steep
        // slope, and not perched on the edge of a riser that is too tall.
        if (stepping) {
            const float climbed = out.position.y - start.y - rise;
            out.stepFailed = raised <= 0 || steepLanding || climbed > mover.StepOffset() + ContactOffset ||
                             landing - footStart > mover.StepOffset() + ContactOffset;
        }
        return out;
    }

    // Whether the capsule at position stands on walkable ground, found by a short sweep down. A
    // move decides from this, not from the previous move's flags, whether it may step: the previous
    // move may have been a tiny sideways one that never touched the ground.
    bool Standing(Vec3 position) {
        float moved = 0;
        const SweepHit h = Advance(position, -Up, StandingProbe, moved);
        return h.hit && (h.normal.y >= cosLimit || OnWalkableEdge(h));
    }

    // Pushes the capsule, shrunk by half the skin, out of the static and kinematic colliders it
    // overlaps, to where the skin just touches them. False when it is still inside something.
    bool Recover(Vec3& position, float radius, float height) {
        const float skin = mover.SkinWidth();
        btCapsuleShape probeShape(radius + skin * 0.5f, std::max(0.0f, height - 2 * radius));
        btCollisionObject probe;
        probe.setCollisionShape(&probeShape);
        for (int pass = 0; pass < MaxRecoveryPasses; ++pass) {
            probe.setWorldTransform(ToBt(position, Math::Identity()));
            btVector3 lo, hi;
            probeShape.getAabb(probe.getWorldTransform(), lo, hi);
            DeepestContact deepest(&probe);
            for (ColliderProxy* p : Candidates(world.broadphase, lo, hi)) {
                if (!blocks(*p->collider) || (p->body && !p->body->IsKinematic())) continue;
                world.dynamics.contactPairTest(&probe, &p->object, deepest);
            }
            if (deepest.depth > -1e-4f || deepest.push == Vec3(0)) return true;
            position += Math::Normalized(deepest.push) * (-deepest.depth + skin * 0.5f + ContactOffset);
        }
        return false;
    }

private:
    // The rounded bottom resting on an edge touches it at a slant; the edge is ground when the
    // surface just beyond it, away from the capsule, is walkable.
    bool OnWalkableEdge(const SweepHit& h) const {
        const Vec3 away = Math::Normalized(Vec3(-h.normal.x, 0, -h.normal.z));
        if (away == Vec3(0)) return false;
        const Vec3 from = h.point + away * EdgeProbe + Up * EdgeProbe;
        Filtered<EdgeRay, Blocks> ray(blocks);
        world.dynamics.rayTest(ToBt(from), ToBt(from - Up * (2 * EdgeProbe)), ray);
        return ray.hasHit() && Math::Normalized(FromBt(ray.m_hitNormalWorld)).y >= cosLimit;
    }

    // Sweeps the capsule from position along dir and moves it as far as it goes, a contact
    // offset short of what it meets; `moved` says how far.
    SweepHit Advance(Vec3& position, const Vec3& dir, float length, float& moved) {
        Filtered<MoverSweep, Blocks> callback(blocks, dir);
        world.dynamics.convexSweepTest(&shape, ToBt(position, Math::Identity()), ToBt(position + dir * length, Math::Identity()),
                                       callback);
        SweepHit& h = callback.hit;
        if (h.hit) h.distance = callback.m_closestHitFraction * length;
        moved = h.hit ? std::max(0.0f, h.distance - ContactOffset) : length;
        position += dir * moved;
        return h;
    }

    void Record(Result& out, const SweepHit& h, const Vec3& dir, float moved) {
        ControllerHit hit;
        hit.mover = &mover;
        hit.collider = h.collider;
        hit.rigidbody = h.collider->AttachedRigidbody();
        hit.gameObject = &h.collider->Owner();
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = dir;
        hit.moveLength = moved;
        out.hits.push_back(hit);
    }

    CharacterMover& mover;
    PhysicsWorld::Impl& world;
    Blocks blocks;
    btCapsuleShape shape;
    float halfExtent;   // centre to the bottom of the skin
    float cosLimit;
};

}  // namespace

// ---------------------------------------------------------------- properties

void CharacterMover::SetHeight(float value) {
    if (!Math::IsFinite(value)) {
        Log::Error(DisplayName() + ": height refused: it is not a number");
        return;
    }
    if (value == height) return;
    height = value;
    ShapeChanged();
}

void CharacterMover::SetRadius(float value) {
    if (value == radius || !Accept(*this, value, "radius", Range::Positive)) return;
    radius = value;
    ShapeChanged();
}

void CharacterMover::SetSkinWidth(float value) {
    if (Accept(*this, value, "skin width", Range::NotNegative)) skinWidth = value;
}

void CharacterMover::SetSlopeLimit(float value) {
    if (Accept(*this, value, "slope limit", Range::NotNegative)) slopeLimit = std::min(value, 180.0f);
}

void CharacterMover::SetStepOffset(float value) {
    if (Accept(*this, value, "step offset", Range::NotNegative)) stepOffset = value;
}

void CharacterMover::SetMinMoveDistance(float value) {
    if (Accept(*this, value, "minimum move distance", Range::NotNegative)) minMoveDistance = value;
}

void CharacterMover::SetEnableOverlapRecovery(bool value) { enableOverlapRecovery = value; }

float CharacterMover::EffectiveHeight() const { return std::max(height, 2 * radius); }

Vec3 CharacterMover::WorldCenter() const { return GetTransform().Position() + center; }

void CharacterMover::ShapePose(const Transform& transform, Vec3& position, Quat& rotation) const {
    // Upright whatever the object's rotation, and not scaled.
    position = transform.Position() + center;
    rotation = Math::Identity();
}

std::unique_ptr<btCollisionShape> CharacterMover::BuildShape(const Vec3& /*scale*/) const {
    const bool usable = Accept(*this, radius, "radius", Range::Positive) && Accept(*this, skinWidth, "skin width", Range::NotNegative) &&
                        Accept(*this, slopeLimit, "slope limit", Range::NotNegative) && Accept(*this, stepOffset, "step offset", Range::NotNegative) &&
                        Accept(*this, minMoveDistance, "minimum move distance", Range::NotNegative) && Math::IsFinite(height) &&
                        Math::IsFinite(center);
    if (!usable) {
        Log::Error(DisplayName() + " stays out of the physics world until its values are usable");
        return nullptr;
    }
    if (height < 2 * radius) {
        if (!warnedHeight)
            Log::Warning(DisplayName() + ": height " + FormatNumber(height) + " is below twice the radius " +
                         FormatNumber(radius) + "; the capsule is a sphere");
        warnedHeight = true;
    } else {
        warnedHeight = false;
    }
    return std::make_unique<btCapsuleShape>(radius, EffectiveHeight() - 2 * radius);
}

void CharacterMover::AppendTriangles(std::vector<Vec3>& /*vertices*/, std::vector<int>& /*indices*/) const {
    // A character is never part of the walkable world.
}

void CharacterMover::Fields(FieldVisitor& f) {
    f.Field("height", height);
    f.Field("radius", radius);
    f.Field("skinWidth", skinWidth);
    f.Field("slopeLimit", slopeLimit);
    f.Field("stepOffset", stepOffset);
    f.Field("minMoveDistance", minMoveDistance);
    f.Field("center", center);
    f.Field("enableOverlapRecovery", enableOverlapRecovery);
}

// ---------------------------------------------------------------- the move

CollisionFlags CharacterMover::Move(const Vec3& displacement) {
    if (!Math::IsFinite(displacement)) {
        Log::Error(DisplayName() + ": move refused: the displacement is not a finite vector");
        return CollisionFlags::None;
    }
    if (!IsRegistered()) {
        Log::Error(DisplayName() + ": move refused: the mover is not in a physics world (switched off, inactive, or no "
                                   "PhysicsWorld)");
        return CollisionFlags::None;
    }
    if (moving) {
        Log::Error(DisplayName() + ": move refused: a contact call-back may not move the mover again");
        return CollisionFlags::None;
    }
    // A skipped move made no displacement, so no velocity; its flags and grounded state are the last
    // real move's.
    if (glm::length(displacement) < minMoveDistance || displacement == Vec3(0)) {
        velocity = Vec3(0);
        return CollisionFlags::None;
    }

    PhysicsWorld::Impl& world = *proxy->world;
    const float h = EffectiveHeight();
    MoveSolver solver(*this, world, radius, h);
    Vec3 start = WorldCenter();
    if (!Math::IsFinite(start)) {
        Log::Error(DisplayName() + ": move refused: the object's position is not finite");
        return CollisionFlags::None;
    }
    bool clear = false;
    if (enableOverlapRecovery)
        clear = (world.version == clearVersion && start == clearAt) || solver.Recover(start, radius, h);

    // A move from walkable ground that a wall or a riser stops tries again stepped up by the step
    // offset, and keeps the step when it gets farther.
    MoveSolver::Result result = solver.Run(start, displacement, false);
    if (result.blocked && stepOffset > 0 && displacement.y <= 0 && solver.Standing(start)) {
        MoveSolver::Result stepped = solver.Run(start, displacement, true);
        const Vec3 ahead = Math::Normalized(Vec3(displacement.x, 0, displacement.z));
        const auto progress = [&](const MoveSolver::Result& r) { return glm::dot(r.position - start, ahead); };
        if (!stepped.stepFailed && progress(stepped) > progress(result) + 1e-5f) result = std::move(stepped);
    }

    GetTransform().SetPosition(result.position - center);
    world.SyncCollider(*this);
    clearAt = clear ? WorldCenter() : Vec3(NAN);
    clearVersion = world.version;
    flags = result.flags;
    const float dt = GetTime().DeltaTime();
    velocity = dt > 0 ? (result.position - start) / dt : Vec3(0);

    // Contacts go out after the capsule has settled; a receiver may not move it again meanwhile.
    // A destroyed mover's memory lasts to the end of the frame, so the loop may end safely. Most
    // moves touch nothing, and then nobody needs to be looked up.
    if (result.hits.empty()) return result.flags;
    moving = true;
    // Found again only before reporting: a receiver that adds or removes components meanwhile
    // changes the list for the next move, and this one cannot start another.
    if (!receiversFound || receiversVersion != Owner().ComponentsVersion()) {
        receivers.clear();
        for (Component* c : Owner().Components())
            if (auto* r = dynamic_cast<ControllerHitReceiver*>(c)) receivers.push_back({Ref<Component>(c), r});
        receiversVersion = Owner().ComponentsVersion();
        receiversFound = true;
    }
    for (const ControllerHit& hit : result.hits) {
        for (const Receiver& r : receivers) {
            if (!IsRegistered()) break;
            Component* c = r.component.Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            GetWorld().Guard(*c, "OnControllerHit", [&] { r.receiver->OnControllerHit(hit); });
        }
    }
    moving = false;
    return result.flags;
}

}  // namespace Engine
