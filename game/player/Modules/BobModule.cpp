/*
 * Lays two offsets over the camera pose that the Player sets in each frame: first the sway, then
 * the nod. The sway goes first so that it shifts along the camera's axes before the nod tilts
 * them.
 */
#include "game/player/Modules/BobModule.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace Engine;

namespace Strider::Modules {

void BobModule::Fields(FieldVisitor& f) {
    PlayerModule::Fields(f);
    f.Field("BobAmplitude", BobAmplitude);
    f.Field("BobSpeed", BobSpeed);
    f.Field("BobX", BobX);
    f.Field("BobY", BobY);
    f.Field("LandingBobAmplitude", LandingBobAmplitude);
    f.Field("LandingBobSpeed", LandingBobSpeed);
    f.Field("LandingBobLerpSpeed", LandingBobLerpSpeed);
}

void BobModule::AfterUpdate() {
    DoBob();
    DoLandingBob();
}

void BobModule::DoBob() {
    const Strider::Player& player = Player();
    const float dt = GetTime().DeltaTime();
    const float sprintSpeed = player.Movement().Speed() * player.Movement().Sprint().SpeedMultiplier();
    // At speed 5 and multiplier 2, moving at 5 gives 0.5; a sprint speed of 0 gives no sway.
    normalizedSpeed = sprintSpeed != 0 ? Math::Clamp01(glm::length(player.PlanarVelocity()) / sprintSpeed) : 0.0f;
    const float grounded = player.IsGrounded() ? 1.0f : 0.0f;
    bobGlobalMult += (grounded - bobGlobalMult) * Math::Clamp01(dt * 10);

    const float x = BobX.Evaluate(bobTime);
    const float y = BobY.Evaluate(bobTime);
    const float scale = BobAmplitude * bobGlobalMult;
    Camera()->GetTransform().Translate(Vec3(x * scale, y * scale, 0) * normalizedSpeed, Space::Self);
    // The phase advances with the speed, so the curves stand still when the player does.
    bobTime += dt * normalizedSpeed * BobSpeed;
}

void BobModule::DoLandingBob() {
    const float dt = GetTime().DeltaTime();
    if (Player().JustLanded() && glm::length(Player().OldVelocity()) > 1) targetLandingBobY = LandingBobAmplitude;
    curLandingBobY += (targetLandingBobY - curLandingBobY) * Math::Clamp01(LandingBobLerpSpeed * dt);
    // Falls linearly: amplitude 5 and speed 2 take off 10 degrees per second, so the target is 0
    // after half a second.
    if (targetLandingBobY > 0) targetLandingBobY = std::max(targetLandingBobY - LandingBobSpeed * LandingBobAmplitude * dt, 0.0f);

    Transform& camera = Camera()->GetTransform();
    Vec3 angles = camera.LocalEulerAngles();
    angles.x += curLandingBobY;
    camera.SetLocalEulerAngles(angles);
}

}  // namespace Strider::Modules
