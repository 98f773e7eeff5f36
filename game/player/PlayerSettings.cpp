#include "game/player/PlayerSettings.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/physics/CharacterMover.h"
#include "game/player/FootstepAsset.h"
#include "game/player/Player.h"

using namespace Engine;

namespace Strider {

void MainSettings::Fields(FieldVisitor& f) {
    f.Field("camera", camera);
    f.Field("height", height);
    f.Field("cameraHeight", cameraHeight);
}

void HeadBobSettings::Fields(FieldVisitor& f) {
    f.Field("enable", enable);
    f.Field("walkBobFrequency", walkBobFrequency);
    f.Field("walkBobHeight", walkBobHeight);
    f.Field("runBobFrequency", runBobFrequency);
    f.Field("runBobHeight", runBobHeight);
    f.Field("crouchBobFrequency", crouchBobFrequency);
    f.Field("crouchBobHeight", crouchBobHeight);
    f.Field("smoothness", smoothness);
}

void ControlSettings::SetMouseSmoothing(float value) { mouseSmoothing = Math::Clamp01(value); }

void ControlSettings::Fields(FieldVisitor& f) {
    f.Field("controlsEnabled", controlsEnabled);
    f.Field("rawInput", rawInput);
    f.Field("mouseLocked", mouseLocked);
    f.Field("mouseXAxis", mouseXAxis);
    f.Field("mouseYAxis", mouseYAxis);
    f.Field("mouseSensitivity", mouseSensitivity);
    f.Field("mouseSensitivityXMultiplier", mouseSensitivityXMultiplier);
    f.Field("mouseSensitivityYMultiplier", mouseSensitivityYMultiplier);
    f.Field("mouseSmoothing", mouseSmoothing);
    f.Field("horizontalAxis", horizontalAxis);
    f.Field("verticalAxis", verticalAxis);
    f.Field("jumpButton", jumpButton);
    f.Field("sprintButton", sprintButton);
    f.Field("crouchButton", crouchButton);
    f.Field("crouchToggleButton", crouchToggleButton);
}

void CollisionSettings::SetEnableOverlapRecovery(bool value) {
    enableOverlapRecovery = value;
    if (CharacterMover* mover = Player().CharacterController().Get()) mover->SetEnableOverlapRecovery(value);
}

void CollisionSettings::SetContinuousCollisionDetectionStrength(float value) {
    continuousCollisionDetectionStrength = Math::Clamp(value, 0.0001f, 0.1f);
}

void CollisionSettings::SetContinuousCollisionDetectionPasses(int value) {
    continuousCollisionDetectionPasses = std::clamp(value, 1, 8);
}

void CollisionSettings::Fields(FieldVisitor& f) {
    f.Field("enableOverlapRecovery", enableOverlapRecovery);
    f.Field("continuousCollisionDetection", continuousCollisionDetection);
    f.Field("continuousCollisionDetectionStrength", continuousCollisionDetectionStrength);
    f.Field("continuousCollisionDetectionPasses", continuousCollisionDetectionPasses);
}

void JumpSettings::Fields(FieldVisitor& f) {
    f.Field("allowJump", allowJump);
    f.Field("autoJump", autoJump);
    f.Field("power", power);
}

void SprintSettings::Fields(FieldVisitor& f) {
    f.Field("allowSprint", allowSprint);
    f.Field("speedMultiplier", speedMultiplier);
}

void CrouchSettings::Fields(FieldVisitor& f) {
    f.Field("allowCrouch", allowCrouch);
    f.Field("allowCrouchJump", allowCrouchJump);
    f.Field("crouchToggle", crouchToggle);
    f.Field("crouchHeight", crouchHeight);
    f.Field("crouchCameraHeight", crouchCameraHeight);
    f.Field("crouchingSpeed", crouchingSpeed);
    f.Field("speedMultiplier", speedMultiplier);
}

void MovementSettings::SetAcceleration(float value) { acceleration = Math::Clamp(value, 0.0001f, 1000.0f); }
void MovementSettings::SetDeceleration(float value) { deceleration = Math::Clamp(value, 0.0001f, 1000.0f); }
void MovementSettings::SetAirAccelerate(float value) { airAccelerate = Math::Clamp(value, 0.0f, 1000.0f); }

void MovementSettings::Fields(FieldVisitor& f) {
    f.Field("allowMouseMove", allowMouseMove);
    f.Field("allowMovement", allowMovement);
    f.Field("speed", speed);
    f.Field("acceleration", acceleration);
    f.Field("deceleration", deceleration);
    f.Field("slopeSpeedMultiplierCurve", slopeSpeedMultiplierCurve);
    f.Field("airControl", airControl);
    f.Field("airAccelerate", airAccelerate);
    f.Field("smartStrafing", smartStrafing);
    f.Field("verticalStrafing", verticalStrafing);
    f.Field("horizontalStrafing", horizontalStrafing);
    f.Field("strafingSpeed", strafingSpeed);
    f.Field("jumpSettings", jumpSettings);
    f.Field("sprintSettings", sprintSettings);
    f.Field("crouchSettings", crouchSettings);
}

void FootstepSettings::SetGlobalVolume(float value) { globalVolume = Math::Clamp01(value); }

void FootstepSettings::Fields(FieldVisitor& f) {
    f.Field("footstepAsset", footstepAsset);
    f.Field("is3D", is3D);
    f.Field("globalVolume", globalVolume);
    f.Field("range", range);
}

}  // namespace Strider
