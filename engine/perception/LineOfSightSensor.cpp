#include "engine/perception/LineOfSightSensor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {

// Where a collider is aimed at: its centre in the world.
Vec3 AimPoint(const Collider& c) {
    if (const auto* mover = dynamic_cast<const CharacterMover*>(&c)) return mover->WorldCenter();
    return c.GetTransform().TransformPoint(c.Center());
}

// A box, ball or capsule holds its centre, so with the centre inside the range sphere it overlaps
// the sphere for certain; a mesh or a terrain may lie wholly outside it while its centre is in.
bool HoldsItsCentre(const Collider& c) {
    return dynamic_cast<const BoxCollider*>(&c) || dynamic_cast<const SphereCollider*>(&c) ||
           dynamic_cast<const CapsuleCollider*>(&c) || dynamic_cast<const CharacterMover*>(&c);
}

}  // namespace

void LineOfSightSensor::Fields(FieldVisitor& f) {
    f.Field("range", range);
    f.Field("horizontalAngle", horizontalAngle);
    f.Field("verticalAngle", verticalAngle);
    f.Field("detectionLayers", detectionLayers);
    f.Field("obstructionLayers", obstructionLayers);
}

bool LineOfSightSensor::IsDetected(const GameObject& object) const {
    Refresh();
    return std::any_of(detected.begin(), detected.end(), [&](const Ref<GameObject>& d) { return d.Get() == &object; });
}

const std::vector<Ref<GameObject>>& LineOfSightSensor::Detected() const {
    Refresh();
    return detected;
}

void LineOfSightSensor::OnDisable() {
    detected.clear();
    pulsed = false;
}

void LineOfSightSensor::Refresh() const {
    if (!IsActiveAndEnabled()) return;
    const Time& time = GetTime();
    if (pulsed && pulsedFrame == time.FrameCount() && !time.InPhysicsStep()) return;
    Pulse();
}

void LineOfSightSensor::Pulse() const {
    detected.clear();
    if (!IsActiveAndEnabled()) return;
    const Time& time = GetTime();
    pulsed = !time.InPhysicsStep();
    pulsedFrame = time.FrameCount();
    const PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>();
    if (!physics) {
        if (!reportedNoPhysics) Log::Error(DisplayName() + ": the world has no physics, so the sensor detects nothing");
        reportedNoPhysics = true;
        return;
    }
    if (!(range > 0)) return;

    // The broadphase gives every collider near the range sphere; the exact overlap test and the ray
    // are left to the few that pass the sensor's own cheap tests.
    const QueryFilter candidateFilter{detectionLayers, TriggerRule::Ignore, nullptr};
    physics->OverlapSphereCandidates(GetTransform().Position(), range, candidateFilter, candidates);
    seen.clear();
    for (const Collider* c : candidates) {
        float distance = 0;
        if (!Sees(*physics, *c, distance)) continue;
        GameObject* owner = &c->Owner();
        const auto same = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.second == owner; });
        if (same == seen.end()) seen.emplace_back(distance, owner);
        else same->first = std::min(same->first, distance);
    }
    std::stable_sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& s : seen) detected.emplace_back(s.second);
}

bool LineOfSightSensor::Sees(const PhysicsWorld& physics, const Collider& collider, float& distance) const {
    const Transform& self = GetTransform();
    const Vec3 origin = self.Position();
    const Vec3 toTarget = AimPoint(collider) - origin;
    distance = glm::length(toTarget);
    if (distance > range) return false;
    const Vec3 local = self.InverseTransformDirection(toTarget);
    const float yaw = std::atan2(local.x, local.z) * Math::Rad2Deg;
    const float pitch = std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z)) * Math::Rad2Deg;
    if (std::abs(yaw) > horizontalAngle / 2 || std::abs(pitch) > verticalAngle / 2) return false;
    const bool overlaps = (distance < range && HoldsItsCentre(collider)) || physics.OverlapsSphere(collider, origin, range);
    if (!overlaps) return false;
    if (distance <= 0) return true;
    const QueryFilter obstacles{obstructionLayers, TriggerRule::Ignore, nullptr};
    return physics.RayReachesObject(origin, toTarget / distance, distance, obstacles, collider.Owner());
}

}  // namespace Engine
