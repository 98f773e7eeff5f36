#pragma once
// The T-Rex. It always knows roughly where the player is (its PlayerIntel samples the player's
// real position four times a second) and hunts in legs: to a random mesh point around the last
// known position, a stand of 1.5 s to predict, then on toward where the player is heading. When
// either of its eyes sees the player it stops, roars and chases; a player out of sight for
// timeToLosePlayer seconds makes it retreat away from them, rest, and hunt again. A visible player
// within the kill distance is caught through the night manager. The difficulty, applied at the
// first frame for the rest of the scene, sets its speed, kill distance and hunting radius.
//
// Without a navigation agent and an animator on its object the T-Rex cannot work: it says so at its
// first frame and switches itself off, and until then the night manager's calls leave both alone.
// See docs/ai.md.
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/perception/HeadLook.h"
#include "engine/perception/LineOfSightSensor.h"
#include "game/ai/AICommon.h"
#include "game/ai/BaseDinoAI.h"
#include "game/ai/DinosaurTremor.h"
#include "game/night/DifficultyManager.h"

class TrexAI : public BaseDinoAI {
public:
    static constexpr std::string_view TypeNameText = "TrexAI";

    // Per difficulty: the agent's speed in the chase, and the kill distance.
    float easyChaseSpeed = 5, normalChaseSpeed = 6, hardChaseSpeed = 7, insaneChaseSpeed = 8;
    float easyAttackRange = 2.5f, normalAttackRange = 2, hardAttackRange = 1.5f, insaneAttackRange = 1.2f;
    float predictionDistance = 15;   // how far ahead along the player's velocity the prediction lies
    float retreatDistance = 20;      // how far from itself, away from the player, it retreats
    float attackCooldown = 5;        // seconds it rests at the end of a retreat
    float timeToLosePlayer = 5;      // seconds out of sight before the chase ends

    Engine::Ref<Engine::HeadLook> lookAnimator;   // optional: on during the chase only
    Engine::Ref<Engine::AudioSource> sfxAudioSource;
    Engine::Ref<Engine::AudioSource> footstepAudioSource;
    Engine::Ref<DinosaurTremor> dinosaurTremor;   // optional: the area its footsteps shake
    std::vector<Engine::AssetRef<Engine::AudioClip>> chaseRoars;
    std::vector<Engine::AssetRef<Engine::AudioClip>> walkFootstepClips;
    std::vector<Engine::AssetRef<Engine::AudioClip>> runFootstepClips;
    float walkFootstepInterval = 0.8f;
    float runFootstepInterval = 0.4f;
    float roarAnimationDuration = 1.5f;   // seconds it stands roaring before the chase
    float initialRoarDelay = 0.5f;        // seconds from the start of the roar to its sound

    Engine::Ref<Engine::LineOfSightSensor> VisionSensor;            // without it the T-Rex never sees
    Engine::Ref<Engine::LineOfSightSensor> SecondaryVisionSensor;   // optional: either one seeing counts
    std::string playerTag = "Player";

    AIState CurrentState() const { return currentState; }
    // The values in force: zero until the first frame applies the difficulty.
    float CurrentChaseSpeed() const { return currentChaseSpeed; }
    float CurrentAttackRange() const { return currentAttackRange; }
    float CurrentHuntingRadius() const { return currentHuntingRadius; }
    // The brain's record of the player, open like the record itself.
    PlayerIntel& Intel() { return playerIntel; }

    void PauseAI() override;
    void Respawn() override;

    // Where the legs lead, each on the navigation mesh: a random point within the hunting radius
    // of the player's last known position (or that position when the mesh is not near); a point
    // predictionDistance ahead along the player's last velocity (an approximation point for a
    // player standing still, the last known position when the mesh is not near); and a retreat
    // point, false when the mesh is not near it.
    Engine::Vec3 GetApproximationPoint();
    Engine::Vec3 GetPredictionPoint();
    bool FindRetreatPoint(Engine::Vec3& position);

    void Fields(Engine::FieldVisitor& f) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    static constexpr float PredictionStand = 1.5f;   // seconds of each prediction stand
    static constexpr float ArrivalDistance = 1;      // a leg ends this far along the path from its end

    // False, with one error and the component switched off, when the agent or the animator is missing.
    bool CheckRig();
    // Both are used together or not at all: a T-Rex without one must not walk off with the other.
    Engine::NavMeshAgent* Agent() const { return animator ? navAgent.Get() : nullptr; }
    Engine::Animator* Anim() const { return navAgent ? animator.Get() : nullptr; }
    void SetFlags(bool walk, bool run, bool idle, bool roar);
    bool LogicRunning() const { return logicCoroutine.IsRunning(); }
    void StopLogic();
    void StopLoseSight();
    // Only while the agent stands on the mesh: off it every request would be an error line.
    void MoveTo(const Engine::Vec3& point);
    Engine::Transform* PlayerTransform() const;

    void SetDifficultyParameters();
    void SetParameters(DifficultyManager::Difficulty difficulty);
    void EnterState(AIState newState);
    void HandleVision();
    void CheckForAttack();
    void OnDestinationReached();
    void HandleFootsteps();
    void UpdateAnimator();

    Engine::Routine ChaseRoutine();
    Engine::Routine PlayRoarSoundWithDelay(float delay);
    Engine::Routine PredictingRoutine();
    Engine::Routine LoseSightRoutine();
    Engine::Routine RetreatCooldownRoutine();

    float footstepTimer = 0;
    AIState currentState = AIState::Hunting;
    Engine::Ref<Engine::NavMeshAgent> navAgent;
    Engine::Ref<Engine::Animator> animator;
    bool isPlayerVisible = false;
    Engine::Ref<Engine::GameObject> player;
    float currentChaseSpeed = 0;
    float currentAttackRange = 0;
    float currentHuntingRadius = 0;
    bool isPaused = false;
    PlayerIntel playerIntel;
    Engine::RoutineHandle logicCoroutine;      // the roar, the prediction stand or the retreat rest
    Engine::RoutineHandle loseSightCoroutine;
};
