#pragma once
// The first-person character controller. One component on the player object, beside a capsule
// character mover (added with it when missing), with the player camera on a descendant object and
// optional PlayerModule components. It does all its work in its start step and in its frame step,
// once per rendered frame:
//
//     modules' BeforeUpdate, look, movement, head bob, height, misc, footsteps, modules' AfterUpdate
//
// The movement step makes exactly one final move of the mover per frame (plus the tiny nudge moves
// that find contacts), raising OnAired, OnLanded, BeforeFinalMovement, CollisionDetected and
// AfterFinalMovement. Input comes through the touch-controls layer (TouchInput). See docs/player.md.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Messages.h"
#include "engine/physics/CharacterMover.h"
#include "engine/ui/Widgets.h"
#include "game/player/FootstepAsset.h"
#include "game/player/PlayerSettings.h"

namespace Engine {
class PhysicsWorld;
struct RaycastHit;
}

namespace Strider {

class PlayerModule;
class TouchInput;

class Player : public Engine::Component, public Engine::ControllerHitReceiver {
public:
    using RequiredComponents = Engine::Requires<Engine::CharacterMover>;
    static constexpr std::string_view TypeNameText = "Player";

    Player();

    // ---- settings
    // The on-screen look-sensitivity slider: loaded from the stored "Sensitivity" at start, and
    // copied into Controls().mouseSensitivity every look step.
    Engine::Ref<Engine::Slider> sensitivitySlider;
    MainSettings& Main() { return mainSettings; }
    const MainSettings& Main() const { return mainSettings; }
    CameraSettings& CameraExtras() { return cameraExtraSettings; }
    HeadBobSettings& HeadBob() { return headBobSettings; }
    const HeadBobSettings& HeadBob() const { return headBobSettings; }
    ControlSettings& Controls() { return controlSettings; }
    const ControlSettings& Controls() const { return controlSettings; }
    CollisionSettings& Collisions() { return collisionSettings; }
    const CollisionSettings& Collisions() const { return collisionSettings; }
    MovementSettings& Movement() { return movementSettings; }
    const MovementSettings& Movement() const { return movementSettings; }
    FootstepSettings& Footstep() { return footstepSettings; }
    const FootstepSettings& Footstep() const { return footstepSettings; }

private:
    MainSettings mainSettings;
    CameraSettings cameraExtraSettings;
    HeadBobSettings headBobSettings;

public:
    ControlSettings controlSettings;

private:
    CollisionSettings collisionSettings;
    MovementSettings movementSettings;
    FootstepSettings footstepSettings;

public:
    // ---- events; subscribers run in the order they subscribed
    // The frame after the move that left the ground.
    Engine::Event<> OnAired;
    // The frame after the landing move, with the velocity of the move before it.
    Engine::Event<Engine::Vec3> OnLanded;
    // After each walking footstep sound: the clip (possibly none), the volume before the global
    // volume, the pitch. Raised by the footstep step.
    Engine::Event<const Engine::AssetRef<Engine::AudioClip>&, float, float> OnFootstep;
    // Before the nudges and the final move, with FinalMovement; a subscriber may SetFinalMovement.
    Engine::Event<Engine::Vec3> BeforeFinalMovement;
    Engine::Event<Engine::Vec3> AfterFinalMovement;
    // Once per collider between two clearings of the contact lists.
    Engine::Event<const Engine::ControllerHit&> CollisionDetected;

    // ---- public operations
    // Both buffers are applied once by the next movement step, then cleared.
    void AddForce(const Engine::Vec3& force) { forceBuffer += force; }
    void AddImpulse(const Engine::Vec3& impulse) { impulseBuffer += impulse; }
    // Moves the object; with resetVelocity, FinalMovement and the platform pick-up are zeroed too.
    // The look, heights, buffers, Old values and the mover's own velocity stay.
    void TeleportTo(const Engine::Vec3& position, bool resetVelocity = true);

    // ---- footstep sounds (none without a footstep asset or at a global volume of 0)
    // The footstep entry of the ground under the player: the surface a sphere cast down from the
    // feet hits, or the default entry. Every footstep, jump, landing and ladder sound reads it here.
    virtual const FootstepAsset::Data* CurrentFootstepData() const;
    // Each plays one sound now; a missing surface entry throws MissingFootstepDataError.
    void EmitFootstepSound();
    void EmitJumpSound();
    // Silent at the asset's minimum landing speed or slower, full at its maximum.
    void EmitLandSound(float velocityMagnitude);

    // The slider's value-changed handler: sets the sensitivity and stores it.
    void OnMouseSensitivityChanged(float value);
    // Stores the slider's value under "Sensitivity" without writing the file.
    void SaveSensitivy();
    // Gives the slider the stored "Sensitivity" (5 when absent or not a finite number).
    void LoadSensitivy();

    const Engine::MessageTable* Messages() const override;
    void Fields(Engine::FieldVisitor& f) override;

    // ---- state
    // Bound at start to the mover on the same object.
    const Engine::Ref<Engine::CharacterMover>& CharacterController() const { return characterController; }
    // Degrees: x the yaw (unbounded), y the pitch (positive looks up).
    Engine::Vec2 LookAngles() const { return lookAngles; }
    void SetLookAngles(Engine::Vec2 value) { lookAngles = value; }
    Engine::Vec2 LookAnglesDelta() const { return lookAnglesDelta; }
    void SetLookAnglesDelta(Engine::Vec2 value) { lookAnglesDelta = value; }
    // What the smoothed view moves toward; the pitch stays within -90 to 90.
    Engine::Vec2 TargetLookAngles() const { return targetLookAngles; }
    void SetTargetLookAngles(Engine::Vec2 value) { targetLookAngles = value; }
    // Local frame: the wished velocity of the last grounded step.
    Engine::Vec3 DesiredMovement() const { return desiredMovement; }
    Engine::Vec3 DesiredWorldMovement() const { return desiredWorldMovement; }
    // On the ground the smoothed input (local, length at most 1); in the air the planar velocity
    // over the current speed.
    Engine::Vec3 NormalizedDesiredMovement() const { return normalizedDesiredMovement; }
    Engine::Vec3 NormalizedDesiredWorldMovement() const { return normalizedDesiredWorldMovement; }
    // The velocity of this frame's final move.
    Engine::Vec3 FinalMovement() const { return finalMovement; }
    void SetFinalMovement(const Engine::Vec3& value) { finalMovement = value; }
    Engine::Vec3 TotalVelocity() const { return totalVelocity; }
    // This frame's movement step pulled the player down onto the ground.
    bool IsStepOffsetting() const { return isStepOffsetting; }
    bool OldIsStepOffsetting() const { return oldIsStepOffsetting; }
    // The jump input fired; cleared by each grounded movement step.
    bool Jumped() const { return jumped; }
    float MovementDetectionThreshold() const { return movementDetectionThreshold; }
    void SetMovementDetectionThreshold(float value) { movementDetectionThreshold = value; }
    // The mover's grounded flag and velocity as the last movement step found them before its move.
    bool OldIsGrounded() const { return oldIsGrounded; }
    Engine::Vec3 OldVelocity() const { return oldVelocity; }
    float CurrentHeight() const { return currentHeight; }
    float CurrentCameraHeight() const { return currentCameraHeight; }
    float CurrentSpeedMultiplier() const { return currentSpeedMultiplier; }
    float CurrentSlopeSpeedMultiplier() const { return currentSlopeSpeedMultiplier; }
    // Velocities and spins picked up from kinematic bodies touched since the last clearing.
    Engine::Vec3 KinematicMovement() const { return kinematicMovement; }
    Engine::Vec3 OldKinematicMovement() const { return oldKinematicMovement; }
    Engine::Vec3 KinematicAngles() const { return kinematicAngles; }
    // Each touched collider once, in order of first contact, with its first contact.
    const std::vector<Engine::Ref<Engine::Collider>>& CollidingColliders() const { return collidingColliders; }
    const std::vector<Engine::ControllerHit>& ColliderHits() const { return colliderHits; }
    // Kept with the object; nothing reads it.
    Engine::Ref<Engine::GameObject> LookTarget;

    // ---- the mover's values, read and written through
    float MinMoveDistance() const;
    void SetMinMoveDistance(float value);
    float Radius() const;
    void SetRadius(float value);
    float SkinWidth() const;
    void SetSkinWidth(float value);
    float SlopeLimit() const;
    void SetSlopeLimit(float value);
    float StepOffset() const;
    void SetStepOffset(float value);
    float RadiusWithSkinWidth() const;
    // The velocity of the last final move.
    Engine::Vec3 Velocity() const;
    Engine::Vec3 PlanarVelocity() const;
    // Every PlayerModule on the object, in component order, fetched anew.
    std::vector<PlayerModule*> Modules() const;

    // ---- derived states, computed at each read
    float TargetSpeed() const;
    bool IsGrounded() const;
    bool IsFalling() const { return !IsGrounded(); }
    bool JustLanded() const { return IsGrounded() && !oldIsGrounded; }
    bool JustAired() const { return !IsGrounded() && oldIsGrounded; }
    bool IsSprinting() const;
    // Reading it with the jump input pressed sets Jumped.
    bool IsJumping();
    bool IsCrouching() const;
    bool CrouchToggled() const { return crouchToggle; }
    bool IsMoving() const;
    bool WantsToMove() const;
    bool IsAscending() const;
    bool IsDescending() const;
    float SlopeRadiusMultiplier() const;
    // The layers that collide with the player's layer, found at the first read and kept.
    std::uint32_t CollisionLayers() const;

protected:
    // ---- the frame steps, in frame order; a derived controller may reuse them
    // Module dispatch.
    virtual void BeforeUpdate();
    virtual void AfterUpdate();
    void DoMouse();
    void DoMovement();
    void DoHeadBob();
    void UpdateHeight();
    void DoMisc();
    void DoFootsteps();
    // The air acceleration of smart strafing.
    Engine::Vec3 AirAccelerate(const Engine::Vec3& wishDir, const Engine::Vec3& velocity, float accelerate) const;

    // ---- input through the touch-controls layer; 0 or false while controls are disabled
    float GetAxis(std::string_view axisName) const;
    float GetAxisRaw(std::string_view axisName) const;
    // Raw or smoothed, as Controls().RawInput() says.
    float GetCurrentAxis(std::string_view axisName) const;
    bool GetButton(std::string_view buttonName) const;
    bool GetButtonDown(std::string_view buttonName) const;
    bool GetButtonUp(std::string_view buttonName) const;

    // ---- state setters for a derived controller
    void SetDesiredMovement(const Engine::Vec3& value) { desiredMovement = value; }
    void SetDesiredWorldMovement(const Engine::Vec3& value) { desiredWorldMovement = value; }
    void SetNormalizedDesiredMovement(const Engine::Vec3& value) { normalizedDesiredMovement = value; }
    void SetNormalizedDesiredWorldMovement(const Engine::Vec3& value) { normalizedDesiredWorldMovement = value; }
    void SetTotalVelocity(const Engine::Vec3& value) { totalVelocity = value; }
    void SetIsStepOffsetting(bool value) { isStepOffsetting = value; }
    void SetOldIsStepOffsetting(bool value) { oldIsStepOffsetting = value; }
    void SetJumped(bool value) { jumped = value; }
    void SetOldIsGrounded(bool value) { oldIsGrounded = value; }
    void SetOldVelocity(const Engine::Vec3& value) { oldVelocity = value; }
    Engine::Vec3 ForceBuffer() const { return forceBuffer; }
    void SetForceBuffer(const Engine::Vec3& value) { forceBuffer = value; }
    Engine::Vec3 ImpulseBuffer() const { return impulseBuffer; }
    void SetImpulseBuffer(const Engine::Vec3& value) { impulseBuffer = value; }
    void SetCurrentHeight(float value) { currentHeight = value; }
    void SetCurrentCameraHeight(float value) { currentCameraHeight = value; }
    void SetCurrentSpeedMultiplier(float value) { currentSpeedMultiplier = value; }
    void SetCurrentSlopeSpeedMultiplier(float value) { currentSlopeSpeedMultiplier = value; }
    float FootstepTimer() const { return footstepTimer; }
    void SetFootstepTimer(float value) { footstepTimer = value; }
    void SetKinematicMovement(const Engine::Vec3& value) { kinematicMovement = value; }
    void SetOldKinematicMovement(const Engine::Vec3& value) { oldKinematicMovement = value; }
    void SetKinematicAngles(const Engine::Vec3& value) { kinematicAngles = value; }
    void SetCollidingColliders(std::vector<Engine::Ref<Engine::Collider>> value) { collidingColliders = std::move(value); }
    void SetColliderHits(std::vector<Engine::ControllerHit> value) { colliderHits = std::move(value); }

private:
    void OnStart() override;
    void OnFrame() override;
    // The mover's contact report, once per contact of every move.
    void OnControllerHit(const Engine::ControllerHit& hit) override;

    // The enabled modules, lowest ExecutionOrder first, equal ones in component order.
    void DispatchModules(void (PlayerModule::*operation)());
    void GroundedMovement(float dt);
    void AirborneMovement(float dt);
    void MovementTail(float dt);
    void CollisionNudges(float dt);
    // The surface entry for a sound; none when sounds are silenced, MissingFootstepDataError when it is missing.
    const FootstepAsset::Data* AudibleFootstepData() const;
    // FinalMovement reaches one step offset lower when the snap probe finds ground.
    void Snap(float dt);
    Engine::CharacterMover& Mover() const;
    const Engine::PhysicsWorld& Physics() const;
    // The world's touch layer, or nullptr for a world without one.
    TouchInput* TouchLayer() const;
    // The modules on the object in component order, destroyed ones included.
    const std::vector<PlayerModule*>& ModuleList() const;
    bool SphereCast(const Engine::Vec3& origin, float radius, const Engine::Vec3& direction, float distance,
                    Engine::RaycastHit* hit = nullptr) const;
    bool CeilingHit(float distance) const;
    Engine::Vec3 ToWorld(const Engine::Vec3& local) const;
    Engine::Vec3 ToLocal(const Engine::Vec3& world) const;

    Engine::Ref<Engine::CharacterMover> characterController;
    Engine::Vec2 lookAngles{0};
    Engine::Vec2 lookAnglesDelta{0};
    Engine::Vec2 targetLookAngles{0};
    Engine::Vec3 desiredMovement{0};
    Engine::Vec3 desiredWorldMovement{0};
    Engine::Vec3 normalizedDesiredMovement{0};
    Engine::Vec3 normalizedDesiredWorldMovement{0};
    Engine::Vec3 finalMovement{0};
    Engine::Vec3 totalVelocity{0};
    bool isStepOffsetting = false;
    bool oldIsStepOffsetting = false;
    bool jumped = false;
    float movementDetectionThreshold = 0;
    bool oldIsGrounded = false;
    Engine::Vec3 oldVelocity{0};
    Engine::Vec3 forceBuffer{0};
    Engine::Vec3 impulseBuffer{0};
    float currentHeight = 0;
    float currentCameraHeight = 0;
    float currentSpeedMultiplier = 0;
    float currentSlopeSpeedMultiplier = 0;
    mutable std::optional<std::uint32_t> collisionLayers;
    bool crouchToggle = false;
    float bobTimer = 0;
    Engine::Vec3 headBobOffset{0};
    float footstepTimer = 0;
    Engine::Vec3 kinematicMovement{0};
    Engine::Vec3 oldKinematicMovement{0};
    Engine::Vec3 kinematicAngles{0};
    std::vector<Engine::Ref<Engine::Collider>> collidingColliders;
    std::vector<Engine::ControllerHit> colliderHits;
    // The last ceiling probe, answered again for the same inputs in the same physics world version.
    struct CeilingQuery {
        std::uint64_t version = 0;
        Engine::Vec3 origin{0};
        float radius = 0;
        float distance = 0;
        bool hit = false;
    };
    mutable std::optional<CeilingQuery> lastCeiling;
    // A world's systems last as long as the world, so once found they are kept.
    mutable const Engine::PhysicsWorld* physics = nullptr;
    mutable TouchInput* touchLayer = nullptr;
    // Found again when the object's component list changes.
    mutable std::vector<PlayerModule*> moduleList;
    mutable std::optional<std::uint64_t> moduleListVersion;
    // The modules one dispatch runs, kept for the next one so that a frame allocates nothing.
    std::vector<PlayerModule*> dispatchBuffer;
};

}  // namespace Strider
