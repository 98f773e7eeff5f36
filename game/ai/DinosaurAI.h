#pragma once
// The burnable dinosaur. It cycles through three states: advancing on the player's real position
// (a fresh random point of the mesh near the player every second), chasing for a fixed time once
// either of its eyes sees the player (screeching first, at most once per cooldown), then retreating
// far away with its eyes shut before it advances again. Flame damage (DamageTrigger) lowers its
// health, tints its body toward a burnt colour, forces a retreat after enough damage in one state,
// and makes a retreat under fire faster and longer; at zero health it lies dead until its respawn.
// The night manager drives it through the enemy contract like every predator.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/perception/LineOfSightSensor.h"
#include "engine/render/Renderer.h"
#include "game/ai/AICommon.h"
#include "game/ai/BaseDinoAI.h"

class DinosaurAI : public BaseDinoAI {
public:
    using RequiredComponents = Engine::Requires<Engine::NavMeshAgent, Engine::Animator>;
    static constexpr std::string_view TypeNameText = "DinosaurAI";

    // Stored in scene data by number.
    enum class AIState : std::int32_t { Advancing = 0, Chasing = 1, Retreating = 2 };

    AIState CurrentState() const { return currentState; }

    void PauseAI() override;
    void Respawn() override;
    // The flame's way in: deltaTime x damagePerSecond of damage.
    void ApplyDamageTriggerEffect(float deltaTime, float damagePerSecond);

    float CurrentHealth() const { return currentHealth; }
    bool IsDead() const { return isDead; }
    bool IsPaused() const { return isPaused; }

    void Fields(Engine::FieldVisitor& f) override;

private:
    AIState currentState = AIState::Advancing;

public:
    float advanceRadius = 10;   // advancing points are drawn this far around the player
    float easyChaseDuration = 6;
    float normalChaseDuration = 7;
    float hardChaseDuration = 8;
    float insaneChaseDuration = 9;
    float screechCooldown = 10;              // game seconds after a screech before the next one
    float retreatDistance = 35;              // base distance of the retreat point
    float damageHealthLossForRetreat = 20;   // health lost within one state that forces a retreat
    float easyChaseSpeed = 5;
    float normalChaseSpeed = 6;
    float hardChaseSpeed = 7;
    float insaneChaseSpeed = 8;
    float retreatSpeedMultiplier = 2;   // retreat speed = this x chase speed + the retreat bonus
    float easyAttackRange = 2.5f;
    float normalAttackRange = 2;
    float hardAttackRange = 1.5f;
    float insaneAttackRange = 1.2f;
    float maxHealth = 100;
    Engine::Ref<Engine::Renderer> bodyRenderer;   // optional: its material shows the burn
    Engine::Ref<Engine::Component> lookAnimator;  // optional head-look, only switched on and off
    Engine::Ref<Engine::AudioSource> sfxAudioSource;
    Engine::Ref<Engine::AudioSource> footstepAudioSource;
    Engine::Ref<Engine::LineOfSightSensor> VisionSensor;            // required; its switch gates sight
    Engine::Ref<Engine::LineOfSightSensor> SecondaryVisionSensor;   // optional second eyes
    std::vector<Engine::AssetRef<Engine::AudioClip>> chaseScreams;
    std::vector<Engine::AssetRef<Engine::AudioClip>> walkFootstepClips;
    std::vector<Engine::AssetRef<Engine::AudioClip>> runFootstepClips;
    float walkFootstepInterval = 0.8f;
    float runFootstepInterval = 0.4f;
    float screechAnimationDuration = 1.5f;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    static constexpr float MaxRetreatSpeedBonus = 6;
    static constexpr Engine::Color burnColor{0.725f, 0.29f, 0, 1};

    void WarpToSpawnPoint();
    void SetDifficultyParameters();
    void EnterState(AIState newState);
    void HandleVision();
    void CheckForAttack();
    void SetSensorsEnabled(bool enabled);
    void SetLookAnimatorEnabled(bool enabled);
    Engine::Vec3 GetRandomPointAroundPlayer(float radius);
    bool FindRetreatPoint(Engine::Vec3& position) const;
    bool AgentOnMesh() const;
    Engine::Routine AdvanceRoutine();
    Engine::Routine ChaseRoutine();
    Engine::Routine RetreatRoutine();

    void TakeDamage(float amount);
    void Die();
    void ShowBurn();

    void HandleFootsteps();
    void UpdateAnimator();

    Engine::Ref<Engine::NavMeshAgent> navAgent;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::GameObject> player;
    Engine::RoutineHandle logicCoroutine;
    // Counts state entries, so an entry can tell that its routine's first step made another one.
    std::uint64_t stateEntries = 0;
    float currentChaseSpeed = 0;
    float currentChaseDuration = 0;
    float currentAttackRange = 0;
    float currentHealth = 100;
    float healthLostSinceLastStateChange = 0;
    bool isDead = false;
    float lastScreechTime = -99;
    bool isPaused = false;
    Engine::Color originalColor;
    float footstepTimer = 0;
    float retreatSpeedBonus = 0;
};
