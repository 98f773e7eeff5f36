/*
 * Turns the contacts that the Player reports into forces on the bodies touched, skipping kinematic
 * ones and doing nothing while the module is disabled.
 */
#include "game/player/Modules/RigidbodyPushModule.h"

#include "engine/physics/Rigidbody.h"

using namespace Engine;

namespace Strider::Modules {

void RigidbodyPushModule::Fields(FieldVisitor& f) {
    PlayerModule::Fields(f);
    f.Field("PushForce", PushForce);
}

void RigidbodyPushModule::Initialize() {
    // The Player may outlive the module.
    Player().CollisionDetected.Subscribe([self = Ref<RigidbodyPushModule>(this)](const ControllerHit& hit) {
        if (RigidbodyPushModule* module = self.Get()) module->Player_CollisionDetected(hit);
    });
}

void RigidbodyPushModule::Player_CollisionDetected(const ControllerHit& hit) {
    if (!Enabled()) return;
    Rigidbody* body = hit.rigidbody.Get();
    if (!body || body->IsKinematic()) return;
    const Vec3 move = Player().FinalMovement();
    // Vertical motion is left out: a movement of (3, -9, 4) gives s = 5 and, at a PushForce of 10,
    // a force of 50.
    const float s = glm::length(Vec2(move.x, move.z));
    body->AddForceAtPosition(Math::Normalized(hit.moveDirection) * s * PushForce, hit.point, ForceMode::Force);
}

}  // namespace Strider::Modules
