/*
 * Lists the fields of the settings groups for a visitor and holds the setters that do more than
 * assign. A value can arrive by two routes: code calls a setter, or a visitor is handed the member
 * itself together with its limits. Both routes take their limits from the constants below, so
 * changing a constant moves both. A visitor does not go through the setters, so whatever else a
 * setter does has to be arranged separately for loaded data.
 */
#include "game/player/PlayerSettings.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/physics/CharacterMover.h"
#include "game/player/FootstepAsset.h"
#include "game/player/Player.h"

using namespace Engine;

namespace Strider {

namespace {
// The ranges the setters clamp to; scene data is brought into them when it is read.
constexpr float SmoothingMin = 0, SmoothingMax = 1;
constexpr float StrengthMin = 0.0001f, StrengthMax = 0.1f;
// At least one pass always remains: a request for 0 passes stores 1, and 12 stores 8. Turning the
// detection off is the job of its own bool, not of this count.
constexpr int PassesMin = 1, PassesMax = 8;
// The lower limit stays above zero because a blend rate of 0 would never move a value toward its
// target; SetAcceleration(0) stores 0.0001.
constexpr float RateMin = 0.0001f, RateMax = 1000;   // acceleration and deceleration
// Zero is a valid value here, unlike for the rates above: SetAirAccelerate(-5) stores 0.
constexpr float AirMin = 0, AirMax = 1000;
constexpr float VolumeMin = 0, VolumeMax = 1;
}  // namespace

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

void ControlSettings::SetMouseSmoothing(float value) { mouseSmoothing = Math::Clamp(value, SmoothingMin, SmoothingMax); }

void ControlSettings::Fields(FieldVisitor& f) {
    f.Field("controlsEnabled", controlsEnabled);
    f.Field("rawInput", rawInput);
    f.Field("mouseLocked", mouseLocked);
    f.Field("mouseXAxis", mouseXAxis);
    f.Field("mouseYAxis", mouseYAxis);
    f.Field("mouseSensitivity", mouseSensitivity);
    f.Field("mouseSensitivityXMultiplier", mouseSensitivityXMultiplier);
    f.Field("mouseSensitivityYMultiplier", mouseSensitivityYMultiplier);
    // The one control value with limits; the sensitivities and multipliers pass without any, so a
    // negative number is kept as given.
    f.Field("mouseSmoothing", mouseSmoothing, SmoothingMin, SmoothingMax);
    f.Field("horizontalAxis", horizontalAxis);
    f.Field("verticalAxis", verticalAxis);
    f.Field("jumpButton", jumpButton);
    f.Field("sprintButton", sprintButton);
    f.Field("crouchButton", crouchButton);
    f.Field("crouchToggleButton", crouchToggleButton);
}

// The value is stored first and kept even when the Player has no mover yet. In that case Get()
// gives null and only the stored copy changes.
void CollisionSettings::SetEnableOverlapRecovery(bool value) {
    enableOverlapRecovery = value;
    if (CharacterMover* mover = Player().CharacterController().Get()) mover->SetEnableOverlapRecovery(value);
}

void CollisionSettings::SetContinuousCollisionDetectionStrength(float value) {
    continuousCollisionDetectionStrength = Math::Clamp(value, StrengthMin, StrengthMax);
}

void CollisionSettings::SetContinuousCollisionDetectionPasses(int value) {
    continuousCollisionDetectionPasses = std::clamp(value, PassesMin, PassesMax);
}

void CollisionSettings::Fields(FieldVisitor& f) {
    // Visiting touches the member alone. A mover that already exists learns of a new value only
    // through SetEnableOverlapRecovery.
    f.Field("enableOverlapRecovery", enableOverlapRecovery);
    f.Field("continuousCollisionDetection", continuousCollisionDetection);
    f.Field("continuousCollisionDetectionStrength", continuousCollisionDetectionStrength, StrengthMin, StrengthMax);
    f.Field("continuousCollisionDetectionPasses", continuousCollisionDetectionPasses, PassesMin, PassesMax);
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

void MovementSettings::SetAcceleration(float value) { acceleration = Math::Clamp(value, RateMin, RateMax); }
void MovementSettings::SetDeceleration(float value) { deceleration = Math::Clamp(value, RateMin, RateMax); }
void MovementSettings::SetAirAccelerate(float value) { airAccelerate = Math::Clamp(value, AirMin, AirMax); }

void MovementSettings::Fields(FieldVisitor& f) {
    f.Field("allowMouseMove", allowMouseMove);
    f.Field("allowMovement", allowMovement);
    f.Field("speed", speed);
    f.Field("acceleration", acceleration, RateMin, RateMax);
    f.Field("deceleration", deceleration, RateMin, RateMax);
    f.Field("slopeSpeedMultiplierCurve", slopeSpeedMultiplierCurve);
    f.Field("airControl", airControl);
    f.Field("airAccelerate", airAccelerate, AirMin, AirMax);
    f.Field("smartStrafing", smartStrafing);
    f.Field("verticalStrafing", verticalStrafing);
    f.Field("horizontalStrafing", horizontalStrafing);
    f.Field("strafingSpeed", strafingSpeed);
    // Each nested group lists its own fields, which lets the sprint and crouch groups both use the
    // name speedMultiplier.
    f.Field("jumpSettings", jumpSettings);
    f.Field("sprintSettings", sprintSettings);
    f.Field("crouchSettings", crouchSettings);
}

void FootstepSettings::SetGlobalVolume(float value) { globalVolume = Math::Clamp(value, VolumeMin, VolumeMax); }

void FootstepSettings::Fields(FieldVisitor& f) {
    f.Field("footstepAsset", footstepAsset);
    f.Field("is3D", is3D);
    f.Field("globalVolume", globalVolume, VolumeMin, VolumeMax);
    // No limits are passed because values of 0 or less carry a meaning of their own, and the
    // default of -1 relies on that.
    f.Field("range", range);
}

}  // namespace Strider
