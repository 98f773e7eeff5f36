#include "engine/perception/LineOfSightSensor.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

    std::vector<std::pair<float, GameObject*>> seen;
    const QueryFilter candidates{detectionLayers, TriggerRule::Ignore, nullptr};
    for (const Collider* c : physics->OverlapSphere(GetTransform().Position(), range, candidates)) {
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
    if (distance <= 0) return true;
    RaycastHit hit;
    const QueryFilter obstacles{obstructionLayers, TriggerRule::Ignore, nullptr};
    if (!physics.Raycast(origin, toTarget / distance, hit, distance, obstacles)) return true;
    return hit.gameObject.Get() == &collider.Owner();
}

}  // namespace Engine
