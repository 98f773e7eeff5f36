#include "game/player/Modules/PickUpModule.h"

#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Engine;

namespace Strider::Modules {

namespace {
// 0.9 times the degrees-to-radians factor, in single precision: each unit of MoveForce turns the body
// by 0.9 of the rotation still to go per second.
constexpr float TurnGain = 0.9f * 0.017453292f;
}  // namespace

void PickUpModule::Fields(FieldVisitor& f) {
    PlayerModule::Fields(f);
    f.Field("MaxPickupDistance", MaxPickupDistance);
    f.Field("MaxPickupMass", MaxPickupMass);
    f.Field("MoveForce", MoveForce);
    f.Field("PickUpButton", PickUpButton);
}

void PickUpModule::AfterUpdate() {
    if (GetInput().GetButtonDown(PickUpButton)) {
        if (target) target.Reset();   // dropped with the velocities it has
        else TryPickUp();
    }
    if (Rigidbody* body = target.Get()) Carry(*body);
}

void PickUpModule::TryPickUp() {
    const PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>();
    const Transform& camera = Camera()->GetTransform();
    RaycastHit hit;
    if (!physics || !physics->Raycast(camera.Position(), camera.Forward(), hit, MaxPickupDistance)) return;
    Rigidbody* body = hit.rigidbody.Get();
    if (!body || body->IsKinematic() || body->Mass() > MaxPickupMass) return;
    target = body;
    originalRotation = body->GetTransform().Rotation();
}

void PickUpModule::Carry(Rigidbody& body) {
    const Transform& camera = Camera()->GetTransform();
    const Transform& held = body.GetTransform();
    const Quat toGo = camera.Rotation() * glm::inverse(originalRotation) * glm::inverse(held.Rotation());
    float angle = 0;
    Vec3 axis;
    Math::ToAngleAxis(toGo, angle, axis);
    // No turn left gives an infinite axis: the body stops turning, and is still carried.
    Vec3 spin(0);
    if (Math::IsFinite(axis)) {
        if (angle > 180) angle -= 360;
        spin = Math::Normalized(axis) * angle * TurnGain * MoveForce;
        if (glm::dot(spin, spin) <= 0.05f) spin = Vec3(0);
    }
    body.SetAngularVelocity(spin);
    body.SetVelocity(MoveForce * (camera.Position() + camera.Forward() * MaxPickupDistance - held.Position()));
}

}  // namespace Strider::Modules
