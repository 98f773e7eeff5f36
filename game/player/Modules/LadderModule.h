#pragma once
// Climbing any collider on the ladder layers. Whenever the capsule is pressed against one from the
// side, the module replaces the frame's final movement with a climb steered by the movement
// input: toward the ladder climbs up, away from it climbs down, along it moves sideways, and the
// jump button pushes off. Leaving a ladder keeps a push in the input direction; walking off the
// top pulls the player back toward the ladder for a moment, so that its side can be caught again.
// Climbing steps sound by the ladder's surface.
//
// The climb runs in the Player's BeforeFinalMovement, so it sees the contacts and collision flags
// of the previous frame's final move; the step sounds run in AfterUpdate.
#include <cstdint>
#include <string_view>

#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerModule.h"

namespace Strider::Modules {

class LadderModule : public PlayerModule {
public:
    static constexpr std::string_view TypeNameText = "LadderModule";

    // Layers of ladder colliders; none engages nothing.
    Engine::LayerMask LadderLayerMask;
    // Metres per second.
    float ClimbSpeed = 3;
    // The climbing speed divided by this gives the steps per second.
    float ClimbStepTimer = 1;
    // Strength of the pull toward a ladder after walking off its top.
    float GrabForceMultiplier = 5;
    // Seconds the pull lasts.
    float GrabDuration = 0.5f;

    // The player climbs a ladder this frame.
    bool OnLadder() const { return onLadder; }
    // The capsule stands on a ladder collider this frame.
    bool OnTopOfLadder() const { return onTopOfLadder; }
    // The ladder last climbed, kept after leaving it.
    const Engine::Ref<Engine::Collider>& CurrentLadderCollider() const { return currentLadderCollider; }

    void Initialize() override;
    void AfterUpdate() override;
    // One climbing step sound now, by the ladder's surface (else the ground's).
    void EmitLadderSound();

    void Fields(Engine::FieldVisitor& f) override;

protected:
    void SetOnLadder(bool value) { onLadder = value; }
    void SetOnTopOfLadder(bool value) { onTopOfLadder = value; }
    void SetCurrentLadderCollider(Engine::Ref<Engine::Collider> value) { currentLadderCollider = std::move(value); }
    // Seconds to the next climbing step sound.
    float StepTimer() const { return stepTimer; }
    void SetStepTimer(float value) { stepTimer = value; }

private:
    void ClimbingStep();
    void DoLadderSteps();
    const FootstepAsset::Data* LadderFootstepData();

    bool onLadder = false;
    bool onTopOfLadder = false;
    Engine::Ref<Engine::Collider> currentLadderCollider;
    bool oldOnLadder = false;
    bool oldOnTopOfLadder = false;
    Engine::Vec3 grabVelocity{0};
    float grabTime = 0;
    Engine::Vec3 impulseMovement{0};
    float stepTimer = 0;
};

}  // namespace Strider::Modules
