#pragma once
// The controller's tuning, in settings groups. Each group is a plain serializable record that knows
// its owning Player; its fields sit beside their defaults, behind accessors. A setter stores the
// value as given, except where a range is noted: there it clamps silently. Scene data writes the
// fields directly, and is brought into the same ranges with one warning per field it changes.
#include <cstdint>
#include <string>

#include "engine/core/Curve.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace Strider {

class Player;
class FootstepAsset;

class Settings {
public:
    explicit Settings(Strider::Player& player) : player(&player) {}
    virtual ~Settings() = default;
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    virtual void Fields(Engine::FieldVisitor& f) = 0;

protected:
    Strider::Player& Player() const { return *player; }

private:
    Strider::Player* player;
};

// The camera and the standing heights, measured up from the player's feet.
class MainSettings final : public Settings {
public:
    using Settings::Settings;

    // The player camera; required. Its local position and pitch are driven every frame.
    const Engine::Ref<Engine::Camera>& Camera() const { return camera; }
    void SetCamera(Engine::Ref<Engine::Camera> value) { camera = value; }
    float Height() const { return height; }
    void SetHeight(float value) { height = value; }
    float CameraHeight() const { return cameraHeight; }
    void SetCameraHeight(float value) { cameraHeight = value; }

    void Fields(Engine::FieldVisitor& f) override;

private:
    Engine::Ref<Engine::Camera> camera;
    float height = 1.7f;
    float cameraHeight = 1.5f;
};

// Room for camera extras; it holds nothing yet.
class CameraSettings final : public Settings {
public:
    using Settings::Settings;
    void Fields(Engine::FieldVisitor&) override {}
};

// The built-in head bob: crouch values while crouching, run values while sprinting, walk otherwise.
class HeadBobSettings final : public Settings {
public:
    using Settings::Settings;

    bool Enable() const { return enable; }
    void SetEnable(bool value) { enable = value; }
    float WalkBobFrequency() const { return walkBobFrequency; }
    void SetWalkBobFrequency(float value) { walkBobFrequency = value; }
    float WalkBobHeight() const { return walkBobHeight; }
    void SetWalkBobHeight(float value) { walkBobHeight = value; }
    float RunBobFrequency() const { return runBobFrequency; }
    void SetRunBobFrequency(float value) { runBobFrequency = value; }
    float RunBobHeight() const { return runBobHeight; }
    void SetRunBobHeight(float value) { runBobHeight = value; }
    float CrouchBobFrequency() const { return crouchBobFrequency; }
    void SetCrouchBobFrequency(float value) { crouchBobFrequency = value; }
    float CrouchBobHeight() const { return crouchBobHeight; }
    void SetCrouchBobHeight(float value) { crouchBobHeight = value; }
    // How fast the camera offset follows the bob and returns to rest.
    float Smoothness() const { return smoothness; }
    void SetSmoothness(float value) { smoothness = value; }

    void Fields(Engine::FieldVisitor& f) override;

private:
    bool enable = true;
    float walkBobFrequency = 1.5f;
    float walkBobHeight = 0.05f;
    float runBobFrequency = 2.5f;
    float runBobHeight = 0.1f;
    float crouchBobFrequency = 1;
    float crouchBobHeight = 0.025f;
    float smoothness = 10;
};

// Input names, look sensitivity and smoothing.
class ControlSettings final : public Settings {
public:
    using Settings::Settings;

    // While a sensitivity slider is set, the look step copies its value here every frame; the
    // slider's handler writes it directly too.
    float mouseSensitivity = 1;

    // Off: every input query of the controller and its modules gives 0 or false, and the cursor
    // shows. The crouch toggle button is still read.
    bool ControlsEnabled() const { return controlsEnabled; }
    void SetControlsEnabled(bool value) { controlsEnabled = value; }
    // Axes are read unsmoothed rather than smoothed.
    bool RawInput() const { return rawInput; }
    void SetRawInput(bool value) { rawInput = value; }
    // While controls are enabled, the cursor is locked and hidden.
    bool MouseLocked() const { return mouseLocked; }
    void SetMouseLocked(bool value) { mouseLocked = value; }
    const std::string& MouseXAxis() const { return mouseXAxis; }
    void SetMouseXAxis(std::string value) { mouseXAxis = std::move(value); }
    const std::string& MouseYAxis() const { return mouseYAxis; }
    void SetMouseYAxis(std::string value) { mouseYAxis = std::move(value); }
    float MouseSensitivity() const { return mouseSensitivity; }
    void SetMouseSensitivity(float value) { mouseSensitivity = value; }
    float MouseSensitivityXMultiplier() const { return mouseSensitivityXMultiplier; }
    void SetMouseSensitivityXMultiplier(float value) { mouseSensitivityXMultiplier = value; }
    float MouseSensitivityYMultiplier() const { return mouseSensitivityYMultiplier; }
    void SetMouseSensitivityYMultiplier(float value) { mouseSensitivityYMultiplier = value; }
    // 0 to 1.
    float MouseSmoothing() const { return mouseSmoothing; }
    void SetMouseSmoothing(float value);
    const std::string& HorizontalAxis() const { return horizontalAxis; }
    void SetHorizontalAxis(std::string value) { horizontalAxis = std::move(value); }
    const std::string& VerticalAxis() const { return verticalAxis; }
    void SetVerticalAxis(std::string value) { verticalAxis = std::move(value); }
    const std::string& JumpButton() const { return jumpButton; }
    void SetJumpButton(std::string value) { jumpButton = std::move(value); }
    // Held.
    const std::string& SprintButton() const { return sprintButton; }
    void SetSprintButton(std::string value) { sprintButton = std::move(value); }
    // Held.
    const std::string& CrouchButton() const { return crouchButton; }
    void SetCrouchButton(std::string value) { crouchButton = std::move(value); }
    // Pressed.
    const std::string& CrouchToggleButton() const { return crouchToggleButton; }
    void SetCrouchToggleButton(std::string value) { crouchToggleButton = std::move(value); }

    void Fields(Engine::FieldVisitor& f) override;

private:
    bool controlsEnabled = true;
    bool rawInput = true;
    bool mouseLocked = true;
    std::string mouseXAxis = "Mouse X";
    std::string mouseYAxis = "Mouse Y";
    float mouseSensitivityXMultiplier = 1;
    float mouseSensitivityYMultiplier = 1;
    float mouseSmoothing = 0;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string jumpButton = "Jump";
    std::string sprintButton = "Sprint";
    std::string crouchButton = "Crouch";
    std::string crouchToggleButton = "Crouch Toggle";
};

// Overlap recovery and the collision nudges that run before each final move.
class CollisionSettings final : public Settings {
public:
    using Settings::Settings;

    // Applied to the mover at start, and at once when set after start.
    bool EnableOverlapRecovery() const { return enableOverlapRecovery; }
    void SetEnableOverlapRecovery(bool value);
    bool ContinuousCollisionDetection() const { return continuousCollisionDetection; }
    void SetContinuousCollisionDetection(bool value) { continuousCollisionDetection = value; }
    // 0.0001 to 0.1: the size of the nudges.
    float ContinuousCollisionDetectionStrength() const { return continuousCollisionDetectionStrength; }
    void SetContinuousCollisionDetectionStrength(float value);
    // 1 to 8.
    int ContinuousCollisionDetectionPasses() const { return continuousCollisionDetectionPasses; }
    void SetContinuousCollisionDetectionPasses(int value);

    void Fields(Engine::FieldVisitor& f) override;

private:
    bool enableOverlapRecovery = true;
    bool continuousCollisionDetection = true;
    float continuousCollisionDetectionStrength = 0.01f;
    int continuousCollisionDetectionPasses = 1;
};

class JumpSettings final : public Settings {
public:
    using Settings::Settings;

    bool AllowJump() const { return allowJump; }
    void SetAllowJump(bool value) { allowJump = value; }
    // While the button is held the player jumps again at each chance.
    bool AutoJump() const { return autoJump; }
    void SetAutoJump(bool value) { autoJump = value; }
    // Upward speed added at take-off.
    float Power() const { return power; }
    void SetPower(float value) { power = value; }

    void Fields(Engine::FieldVisitor& f) override;

private:
    bool allowJump = true;
    bool autoJump = false;
    float power = 3;
};

class SprintSettings final : public Settings {
public:
    using Settings::Settings;

    bool AllowSprint() const { return allowSprint; }
    void SetAllowSprint(bool value) { allowSprint = value; }
    float SpeedMultiplier() const { return speedMultiplier; }
    void SetSpeedMultiplier(float value) { speedMultiplier = value; }

    void Fields(Engine::FieldVisitor& f) override;

private:
    bool allowSprint = true;
    float speedMultiplier = 2;
};

// Which buttons crouch. Stored in one byte.
enum class CrouchToggleOption : std::uint8_t {
    CrouchHoldOnly = 0,     // crouch while the crouch button is held
    CrouchToggleOnly = 1,   // the toggle button switches crouching on and off
    Both = 2,
};

class CrouchSettings final : public Settings {
public:
    using Settings::Settings;

    bool AllowCrouch() const { return allowCrouch; }
    void SetAllowCrouch(bool value) { allowCrouch = value; }
    // Crouching is also allowed in the air.
    bool AllowCrouchJump() const { return allowCrouchJump; }
    void SetAllowCrouchJump(bool value) { allowCrouchJump = value; }
    CrouchToggleOption CrouchToggle() const { return crouchToggle; }
    void SetCrouchToggle(CrouchToggleOption value) { crouchToggle = value; }
    float CrouchHeight() const { return crouchHeight; }
    void SetCrouchHeight(float value) { crouchHeight = value; }
    float CrouchCameraHeight() const { return crouchCameraHeight; }
    void SetCrouchCameraHeight(float value) { crouchCameraHeight = value; }
    // Rate at which the current heights move toward their targets.
    float CrouchingSpeed() const { return crouchingSpeed; }
    void SetCrouchingSpeed(float value) { crouchingSpeed = value; }
    float SpeedMultiplier() const { return speedMultiplier; }
    void SetSpeedMultiplier(float value) { speedMultiplier = value; }

    void Fields(Engine::FieldVisitor& f) override;

private:
    bool allowCrouch = true;
    bool allowCrouchJump = false;
    CrouchToggleOption crouchToggle = CrouchToggleOption::CrouchHoldOnly;
    float crouchHeight = 0.8f;
    float crouchCameraHeight = 0.6f;
    float crouchingSpeed = 7.5f;
    float speedMultiplier = 0.75f;
};

// Speeds, blending, slopes and air control, with the jump, sprint and crouch groups.
class MovementSettings final : public Settings {
public:
    explicit MovementSettings(Strider::Player& player)
        : Settings(player), jumpSettings(player), sprintSettings(player), crouchSettings(player) {}

    // Look input turns the view.
    bool AllowMouseMove() const { return allowMouseMove; }
    void SetAllowMouseMove(bool value) { allowMouseMove = value; }
    // Movement input moves the player; crouch and jump input need it too.
    bool AllowMovement() const { return allowMovement; }
    void SetAllowMovement(bool value) { allowMovement = value; }
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    // 0.0001 to 1000: the blend rate toward held input, and toward the sprint, walk and slope factors.
    float Acceleration() const { return acceleration; }
    void SetAcceleration(float value);
    // 0.0001 to 1000: the blend rate while no movement axis is held, and toward the crouch factor.
    float Deceleration() const { return deceleration; }
    void SetDeceleration(float value);
    // Speed factor by the ground's slope as a fraction of the mover's slope limit.
    const Engine::Curve& SlopeSpeedMultiplierCurve() const { return slopeSpeedMultiplierCurve; }
    void SetSlopeSpeedMultiplierCurve(Engine::Curve value) { slopeSpeedMultiplierCurve = std::move(value); }
    bool AirControl() const { return airControl; }
    void SetAirControl(bool value) { airControl = value; }
    // 0 to 1000.
    float AirAccelerate() const { return airAccelerate; }
    void SetAirAccelerate(float value);
    // Speed-preserving air acceleration toward the wished direction.
    bool SmartStrafing() const { return smartStrafing; }
    void SetSmartStrafing(bool value) { smartStrafing = value; }
    // Direct air strafing along the local forward axis.
    bool VerticalStrafing() const { return verticalStrafing; }
    void SetVerticalStrafing(bool value) { verticalStrafing = value; }
    // Direct air strafing along the local side axis.
    bool HorizontalStrafing() const { return horizontalStrafing; }
    void SetHorizontalStrafing(bool value) { horizontalStrafing = value; }
    float StrafingSpeed() const { return strafingSpeed; }
    void SetStrafingSpeed(float value) { strafingSpeed = value; }
    JumpSettings& Jump() { return jumpSettings; }
    const JumpSettings& Jump() const { return jumpSettings; }
    SprintSettings& Sprint() { return sprintSettings; }
    const SprintSettings& Sprint() const { return sprintSettings; }
    CrouchSettings& Crouch() { return crouchSettings; }
    const CrouchSettings& Crouch() const { return crouchSettings; }

    void Fields(Engine::FieldVisitor& f) override;

private:
    bool allowMouseMove = true;
    bool allowMovement = true;
    float speed = 3.5f;
    float acceleration = 8;
    float deceleration = 8;
    // Full speed up to half the slope limit, easing to 0 at the limit.
    Engine::Curve slopeSpeedMultiplierCurve{{0.5f, 1, 0, 0}, {1, 0, 0, 0}};
    bool airControl = true;
    float airAccelerate = 10;
    bool smartStrafing = true;
    bool verticalStrafing = true;
    bool horizontalStrafing = true;
    float strafingSpeed = 1;
    JumpSettings jumpSettings;
    SprintSettings sprintSettings;
    CrouchSettings crouchSettings;
};

// Footstep, jump and landing sounds.
class FootstepSettings final : public Settings {
public:
    using Settings::Settings;

    // Without it the player makes no footstep, jump or landing sounds.
    const Engine::AssetRef<FootstepAsset>& Asset() const { return footstepAsset; }
    void SetAsset(Engine::AssetRef<FootstepAsset> value) { footstepAsset = std::move(value); }
    // Placed at the player in space rather than played flat.
    bool Is3D() const { return is3D; }
    void SetIs3D(bool value) { is3D = value; }
    // 0 to 1: a factor on every such sound's volume.
    float GlobalVolume() const { return globalVolume; }
    void SetGlobalVolume(float value);
    // Audible range of 3D sounds with linear fall-off; 0 or less keeps the default fall-off.
    float Range() const { return range; }
    void SetRange(float value) { range = value; }

    void Fields(Engine::FieldVisitor& f) override;

private:
    Engine::AssetRef<FootstepAsset> footstepAsset;
    bool is3D = true;
    float globalVolume = 1;
    float range = -1;
};

}  // namespace Strider
