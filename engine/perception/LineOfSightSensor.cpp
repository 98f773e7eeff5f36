#include "engine/perception/LineOfSightSensor.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {

// The collider classes are final, so comparing types is the cheap form of a cast's test.
template <class T>
bool Is(const Collider& c) {
    return typeid(c) == typeid(T);
}

// Where a collider is aimed at: its centre in the world.
Vec3 AimPoint(const Collider& c) {
    if (Is<CharacterMover>(c)) return static_cast<const CharacterMover&>(c).WorldCenter();
    return c.GetTransform().TransformPoint(c.Center());
}

// A box, ball or capsule holds its centre, so with the centre inside the range sphere it overlaps
// the sphere for certain; a mesh or a terrain may lie wholly outside it while its centre is in.
bool HoldsItsCentre(const Collider& c) {
    return Is<BoxCollider>(c) || Is<SphereCollider>(c) || Is<CapsuleCollider>(c) || Is<CharacterMover>(c);
}

// The cosine of half a view angle, for WithinHalfAngle: past a half turn every direction is within
// it, below zero none is.
float CosineOfHalf(float angle) {
    const float half = angle / 2;
    if (half >= 180) return -2;
    if (half < 0) return 2;
    return std::cos(half * Math::Deg2Rad);   // NaN stays NaN: the angle itself decides
}

// Whether a direction (side, ahead) lies within `half` degrees of ahead, exactly as comparing its
// angle from atan2 would say. The cosine decides when the direction is clearly in or out; near the
// edge, where rounding could tell the two apart, the angle itself does.
bool WithinHalfAngle(float side, float ahead, float half, float cosHalf) {
    constexpr float Margin = 1e-3f;   // of the cosine: over 0.05 degrees, far above either's rounding
    const float length = std::sqrt(side * side + ahead * ahead);
    if (ahead > (cosHalf + Margin) * length) return true;
    if (ahead < (cosHalf - Margin) * length) return false;
    return !(std::abs(std::atan2(side, ahead) * Math::Rad2Deg) > half);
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
    if (!IsActiveAndEnabled()) return false;
    if (!Current()) Begin();
    if (complete)
        return std::any_of(detected.begin(), detected.end(), [&](const Ref<GameObject>& d) { return d.Get() == &object; });
    const auto known = std::find_if(answers.begin(), answers.end(), [&](const Answer& a) { return a.object == &object; });
    if (known != answers.end()) return known->seen;
    Answer answer{&object, false, 0};
    answer.seen = Look(object, answer.distance);
    answers.push_back(answer);
    return answer.seen;
}

const std::vector<Ref<GameObject>>& LineOfSightSensor::Detected() const {
    if (!IsActiveAndEnabled()) return detected;
    if (!Current()) Begin();
    if (!complete) Complete();
    return detected;
}

void LineOfSightSensor::Pulse() const {
    if (!IsActiveAndEnabled()) {
        detected.clear();
        return;
    }
    Begin();
    Complete();
}

void LineOfSightSensor::OnDisable() {
    detected.clear();
    answers.clear();
    complete = false;
    pulsed = false;
}

bool LineOfSightSensor::Current() const {
    const Time& time = GetTime();
    return pulsed && pulsedFrame == time.FrameCount() && !time.InPhysicsStep();
}

void LineOfSightSensor::Begin() const {
    const Time& time = GetTime();
    pulsed = !time.InPhysicsStep();
    pulsedFrame = time.FrameCount();
    detected.clear();
    answers.clear();
    complete = false;
}

const PhysicsWorld* LineOfSightSensor::Physics() const {
    const PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>();
    if (!physics && !reportedNoPhysics) Log::Error(DisplayName() + ": the world has no physics, so the sensor detects nothing");
    reportedNoPhysics = reportedNoPhysics || !physics;
    return range > 0 ? physics : nullptr;
}

LineOfSightSensor::View LineOfSightSensor::MakeView() const {
    const Transform& self = GetTransform();
    return {self.Position(), glm::inverse(self.Rotation()), CosineOfHalf(horizontalAngle), CosineOfHalf(verticalAngle)};
}

bool LineOfSightSensor::Look(const GameObject& object, float& distance) const {
    const PhysicsWorld* physics = Physics();
    if (!physics) return false;
    const View view = MakeView();
    const QueryFilter candidateFilter{detectionLayers, TriggerRule::Ignore, nullptr};
    bool seen = false;
    for (const Component* component : object.Components()) {
        const auto* c = dynamic_cast<const Collider*>(component);
        float d = 0;
        if (!c || !physics->IsOverlapSphereCandidate(*c, view.origin, range, candidateFilter) || !Sees(*physics, view, *c, d))
            continue;
        distance = seen ? std::min(distance, d) : d;
        seen = true;
    }
    return seen;
}

void LineOfSightSensor::Complete() const {
    complete = true;
    const PhysicsWorld* physics = Physics();
    if (!physics) return;
    // The broadphase gives every collider near the range sphere; the exact overlap test and the ray
    // are left to the few that pass the sensor's own cheap tests. Objects already answered for this
    // frame keep their answers, so that every reader of the frame agrees.
    const View view = MakeView();
    const QueryFilter candidateFilter{detectionLayers, TriggerRule::Ignore, nullptr};
    physics->OverlapSphereCandidates(view.origin, range, candidateFilter, candidates);
    seen.clear();
    const auto answerFor = [&](const GameObject* owner) {
        return std::find_if(answers.begin(), answers.end(), [&](const Answer& a) { return a.object == owner; });
    };
    const auto note = [&](float distance, GameObject* owner) {
        const auto same = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.second == owner; });
        if (same == seen.end()) seen.emplace_back(distance, owner);
        else same->first = std::min(same->first, distance);
    };
    for (const Collider* c : candidates) {
        GameObject* owner = &c->Owner();
        float distance = 0;
        if (const auto known = answerFor(owner); known != answers.end()) {
            if (!known->seen) continue;
            distance = known->distance;
        } else if (!Sees(*physics, view, *c, distance)) {
            continue;
        }
        note(distance, owner);
    }
    for (const Answer& a : answers)
        if (a.seen) note(a.distance, const_cast<GameObject*>(a.object));
    // Nearest first, equals in the order found: an insertion sort, which needs no buffer.
    for (std::size_t i = 1; i < seen.size(); ++i)
        for (std::size_t j = i; j > 0 && seen[j].first < seen[j - 1].first; --j) std::swap(seen[j], seen[j - 1]);
    for (const auto& s : seen) detected.emplace_back(s.second);
}

bool LineOfSightSensor::Sees(const PhysicsWorld& physics, const View& view, const Collider& collider,
                             float& distance) const {
    const Vec3& origin = view.origin;
    const Vec3 toTarget = AimPoint(collider) - origin;
    distance = glm::length(toTarget);
    if (distance > range) return false;
    const Vec3 local = view.toLocal * toTarget;
    if (!WithinHalfAngle(local.x, local.z, horizontalAngle / 2, view.cosHalfWidth) ||
        !WithinHalfAngle(local.y, std::sqrt(local.x * local.x + local.z * local.z), verticalAngle / 2, view.cosHalfHeight))
        return false;
    const bool overlaps = (distance < range && HoldsItsCentre(collider)) || physics.OverlapsSphere(collider, origin, range);
    if (!overlaps) return false;
    if (distance <= 0) return true;
    const QueryFilter obstacles{obstructionLayers, TriggerRule::Ignore, nullptr};
    return physics.RayReachesObject(origin, toTarget / distance, distance, obstacles, collider.Owner());
}

}  // namespace Engine
