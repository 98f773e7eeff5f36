/*
 * Drives a predator whose state lives in one routine at a time, held in logicCoroutine and swapped
 * only through EnterState. Advancing loops until sight or damage ends it, a chase ends by its
 * timer, a catch or damage, and a retreat hands back to advancing. OnFrame looks for the player,
 * then derives sounds and animation from the agent's speed, while damage arrives separately from
 * the flame's physics steps. isPaused and isDead gate these paths, and Respawn must clear both
 * before it enters a state.
 */
#include "game/ai/DinosaurAI.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/night/DifficultyManager.h"
#include "game/night/GameManager.h"

using namespace Engine;

namespace {

constexpr std::string_view WalkFlag = "Walk";
constexpr std::string_view RunFlag = "Run";
constexpr std::string_view IdleFlag = "Idle";
constexpr std::string_view ScreechFlag = "Screech";
constexpr std::string_view DeathFlag = "Death";

constexpr float AdvanceSpeedFactor = 0.6f;   // of the chase speed
constexpr float RunSpeedFactor = 0.9f;       // a set speed from this share of the chase speed runs
// How far from the drawn point a mesh point may lie; a draw with none in reach is skipped until
// the next one.
constexpr float AdvanceSampleDistance = 5;
constexpr float RetreatSampleDistance = 10;
// The retreat counts as finished this close to its point, so the agent need not hit it exactly.
constexpr float RetreatArrivalDistance = 2;

// Linear mix: t = 0 gives from, t = 1 gives to. It does not clamp t, so the caller must keep it
// between 0 and 1.
Color Blend(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

}  // namespace

void DinosaurAI::Fields(FieldVisitor& f) {
    BaseDinoAI::Fields(f);
    // A stored state does not pick the first one: OnStart enters Advancing whatever was loaded
    // here.
    f.Field("currentState", currentState);
    f.Field("advanceRadius", advanceRadius);
    f.Field("easyChaseDuration", easyChaseDuration);
    f.Field("normalChaseDuration", normalChaseDuration);
    f.Field("hardChaseDuration", hardChaseDuration);
    f.Field("insaneChaseDuration", insaneChaseDuration);
    f.Field("screechCooldown", screechCooldown);
    f.Field("retreatDistance", retreatDistance);
    f.Field("damageHealthLossForRetreat", damageHealthLossForRetreat);
    f.Field("easyChaseSpeed", easyChaseSpeed);
    f.Field("normalChaseSpeed", normalChaseSpeed);
    f.Field("hardChaseSpeed", hardChaseSpeed);
    f.Field("insaneChaseSpeed", insaneChaseSpeed);
    f.Field("retreatSpeedMultiplier", retreatSpeedMultiplier);
    f.Field("easyAttackRange", easyAttackRange);
    f.Field("normalAttackRange", normalAttackRange);
    f.Field("hardAttackRange", hardAttackRange);
    f.Field("insaneAttackRange", insaneAttackRange);
    f.Field("maxHealth", maxHealth);
    f.Field("bodyRenderer", bodyRenderer);
    f.Field("lookAnimator", lookAnimator);
    f.Field("sfxAudioSource", sfxAudioSource);
    f.Field("footstepAudioSource", footstepAudioSource);
    f.Field("VisionSensor", VisionSensor);
    f.Field("SecondaryVisionSensor", SecondaryVisionSensor);
    f.Field("chaseScreams", chaseScreams);
    f.Field("walkFootstepClips", walkFootstepClips);
    f.Field("runFootstepClips", runFootstepClips);
    f.Field("walkFootstepInterval", walkFootstepInterval);
    f.Field("runFootstepInterval", runFootstepInterval);
    f.Field("screechAnimationDuration", screechAnimationDuration);
}

// ---------------------------------------------------------------- life cycle

void DinosaurAI::OnCreate() {
    navAgent = Owner().GetComponent<NavMeshAgent>();
    animator = Owner().GetComponent<Animator>();
    player = GetWorld().FindWithTag("Player");
    currentHealth = maxHealth;
    // Taken before any burn tints the material, because ShowBurn mixes toward this colour and
    // Respawn restores it.
    if (Renderer* body = bodyRenderer.Get())
        if (const Material* material = body->GetMaterial()) originalColor = material->color;
}

void DinosaurAI::OnStart() {
    if (!player) {
        Log::Error("Player not found! AI will be disabled.");
        SetEnabled(false);
        return;
    }
    // Without its eyes the dinosaur still hunts by advancing; it just never sees the player.
    if (!VisionSensor) Log::Error("DinosaurAI on " + Owner().Name() + " has no VisionSensor and will never see the player.");
    // The speeds must be set before the first state, whose routine derives the agent's speed from
    // them.
    SetDifficultyParameters();
    EnterState(AIState::Advancing);
}

void DinosaurAI::OnFrame() {
    if (isPaused || isDead) return;
    // Sight comes first, so the footsteps and animator flags of this frame already fit a chase
    // that began in it.
    HandleVision();
    if (isPaused) return;   // the chase's first step caught the player
    HandleFootsteps();
    UpdateAnimator();
    // The routines hand over to each other by themselves; an empty slot here means that none took
    // over, and without this the dinosaur would have nothing driving it.
    if (!logicCoroutine.IsRunning()) EnterState(AIState::Advancing);
}

void DinosaurAI::PauseAI() {
    isPaused = true;
    if (AgentOnMesh()) navAgent->Stop();
    // This reaches a routine already stored in the slot. A catch in a chase's very first step
    // happens before EnterState has stored the handle, so EnterState stops that routine itself.
    StopRoutine(logicCoroutine);
    logicCoroutine.Clear();
}

void DinosaurAI::Respawn() {
    StopRoutine(logicCoroutine);
    logicCoroutine.Clear();
    // Cleared before EnterState below, which ignores a dead dinosaur.
    isDead = false;
    isPaused = false;
    currentHealth = maxHealth;
    if (Renderer* body = bodyRenderer.Get())
        if (Material* material = body->GetMaterial()) material->color = originalColor;
    animator->SetBool(DeathFlag, false);
    // A screech cut off by the end of a night leaves its flag on, which would freeze the animation.
    animator->SetBool(ScreechFlag, false);
    // The warp precedes Resume and the new state, so the agent starts out from its new place and
    // not from where the last night ended.
    WarpToSpawnPoint();
    if (AgentOnMesh()) navAgent->Resume();
    EnterState(AIState::Advancing);
}

// The night manager placed and turned the dinosaur at a spawn point already; it starts at a point
// of its own choosing and keeps that facing.
void DinosaurAI::WarpToSpawnPoint() {
    const GameManager* manager = GameManager::Instance().Get();
    // Without a manager or any spawn points the dinosaur keeps the place it was given.
    if (!manager || manager->spawnPoints.empty()) return;
    const int index = GetRandom().Range(0, static_cast<int>(manager->spawnPoints.size()));
    const GameObject* point = manager->spawnPoints[static_cast<std::size_t>(index)].Get();
    if (!point) {
        Log::Error("DinosaurAI on " + Owner().Name() + ": spawn point " + FormatNumber(index) + " is empty; it stays where it was placed");
        return;
    }
    navAgent->Warp(point->GetTransform().Position());
}

// Picks speed, chase time and catch range together. It is called from OnStart alone, so a respawn
// keeps the values chosen then.
void DinosaurAI::SetDifficultyParameters() {
    using Difficulty = DifficultyManager::Difficulty;
    Difficulty difficulty = Difficulty::Medium;
    if (const DifficultyManager* manager = DifficultyManager::Instance().Get()) {
        difficulty = manager->GetCurrentDifficulty();
        const int level = static_cast<int>(difficulty);
        // The number is checked before the switch: a stored 7, for example, is logged and played
        // as Medium.
        if (level < 0 || level > 3) {
            // A value stored from outside the game must not leave the dinosaur without speed.
            Log::Warning("Unknown difficulty " + FormatNumber(level) + "; the dinosaur plays Medium.");
            difficulty = Difficulty::Medium;
        }
    }
    // With the default fields Easy gives speed 5, 6 seconds and range 2.5, while Insane gives 8, 9
    // seconds and 1.2: the harder dinosaur is faster and more persistent but has to come closer
    // for a catch.
    switch (difficulty) {
    case Difficulty::Easy:
        currentChaseSpeed = easyChaseSpeed;
        currentChaseDuration = easyChaseDuration;
        currentAttackRange = easyAttackRange;
        break;
    case Difficulty::Hard:
        currentChaseSpeed = hardChaseSpeed;
        currentChaseDuration = hardChaseDuration;
        currentAttackRange = hardAttackRange;
        break;
    case Difficulty::Insane:
        currentChaseSpeed = insaneChaseSpeed;
        currentChaseDuration = insaneChaseDuration;
        currentAttackRange = insaneAttackRange;
        break;
    // Medium reads the fields named normal, and also stands in when there is no difficulty
    // manager.
    case Difficulty::Medium:
    default:
        currentChaseSpeed = normalChaseSpeed;
        currentChaseDuration = normalChaseDuration;
        currentAttackRange = normalAttackRange;
        break;
    }
}

// ---------------------------------------------------------------- states

void DinosaurAI::EnterState(AIState newState) {
    if (isDead) return;
    // Asking for the state that already runs changes nothing, so its timers go on. Retreating is
    // the exception: a hit during a retreat must restart it to get a new point and speed.
    if (newState == currentState && newState != AIState::Retreating && logicCoroutine.IsRunning()) return;
    StopRoutine(logicCoroutine);
    logicCoroutine.Clear();

    // Both branches restart the damage count, but only leaving the retreat drops the speed bonus.
    // Restarted retreats therefore build it up: 1, 2, 3 and so on to the cap.
    if (newState == AIState::Retreating) {
        healthLostSinceLastStateChange = 0;
    } else {
        retreatSpeedBonus = 0;
        healthLostSinceLastStateChange = 0;
    }
    // Set before the routine starts, since its first step may enter another state, and that nested
    // call compares against this value.
    currentState = newState;

    // A routine runs to its first wait inside StartRoutine: the chase may catch the player there,
    // or its first step may itself enter the next state.
    const std::uint64_t entry = ++stateEntries;
    // Read before the start, so that the test below reacts only to a halt that the routine's own
    // first step caused.
    const bool wasHalted = isPaused || isDead;
    RoutineHandle routine = StartRoutine(newState == AIState::Retreating ? RetreatRoutine()
                                         : newState == AIState::Chasing  ? ChaseRoutine()
                                                                         : AdvanceRoutine());
    // Example: a chase with duration 0 and its screech on cooldown enters Retreating inside
    // StartRoutine. The nested call raises the counter from 1 to 2 and stores its handle; this
    // outer call still holds 1 and must not overwrite it.
    if (entry != stateEntries) return;   // the later entry owns the slot; this routine has ended
    if (!wasHalted && (isPaused || isDead)) {
        StopRoutine(routine);   // no routine may run on from a catch or a death
        return;
    }
    logicCoroutine = routine;
}

void DinosaurAI::HandleVision() {
    // Sight matters only while advancing. A running chase does not end when the player slips out
    // of view, only its timer, a catch or damage ends it. Switching the first sensor off blinds
    // the second one too.
    if (!VisionSensor || !VisionSensor->Enabled() || currentState != AIState::Advancing) return;
    const GameObject* target = player.Get();
    if (!target) return;
    const LineOfSightSensor* secondary = SecondaryVisionSensor.Get();
    if (VisionSensor->IsDetected(*target) || (secondary && secondary->IsDetected(*target))) EnterState(AIState::Chasing);
}

void DinosaurAI::CheckForAttack() {
    if (isDead || isPaused) return;
    const GameObject* target = player.Get();
    if (!target) return;
    // Straight-line distance, so a difference in height counts as well; a player exactly at the
    // range is caught.
    if (glm::distance(GetTransform().Position(), target->GetTransform().Position()) > currentAttackRange) return;
    GameManager* manager = GameManager::Instance().Get();
    if (!manager) return;
    manager->StartJumpscare(this);
    // A catch the night manager ignores (between nights) must not freeze the dinosaur for a night.
    if (manager->IsPlayerDead()) PauseAI();
}

void DinosaurAI::SetSensorsEnabled(bool enabled) {
    if (LineOfSightSensor* sensor = VisionSensor.Get()) sensor->SetEnabled(enabled);
    if (LineOfSightSensor* sensor = SecondaryVisionSensor.Get()) sensor->SetEnabled(enabled);
}

void DinosaurAI::SetLookAnimatorEnabled(bool enabled) {
    if (Component* look = lookAnimator.Get()) look->SetEnabled(enabled);
}

// Draws a point in a flat disc at the player's height; the second coordinate of the 2D offset
// becomes z. With the player at (10, 0, 5), radius 10 and a draw of (0.3, -0.4) the result is (13,
// 0, 1). Without a player it returns the dinosaur's own position.
Vec3 DinosaurAI::GetRandomPointAroundPlayer(float radius) {
    const GameObject* target = player.Get();
    if (!target) return GetTransform().Position();
    const Vec2 offset = GetRandom().InsideUnitCircle() * radius;
    const Vec3 at = target->GetTransform().Position();
    return {at.x + offset.x, at.y, at.z + offset.y};
}

// Looks for a mesh point straight away from the player. With the dinosaur at (3, 0, 0), the player
// at the origin, distance 35 and a bonus of 2, it searches around (3 + 39, 0, 0) = (42, 0, 0). On
// false the position is only a filler and must not be used as a destination.
bool DinosaurAI::FindRetreatPoint(Vec3& position) const {
    const Vec3 own = GetTransform().Position();
    const GameObject* target = player.Get();
    if (!target) {
        position = own;
        return false;
    }
    const Vec3 away = own - target->GetTransform().Position();
    const float length = glm::length(away);
    // Both standing on one spot gives no direction; dividing by that length would spoil the
    // vector, so the search then centres on the dinosaur itself.
    const Vec3 direction = length > 0.00001f ? away / length : Vec3(0);
    const float distance = retreatDistance + 2 * retreatSpeedBonus;
    if (NearestMeshPoint(GetWorld(), own + direction * distance, RetreatSampleDistance, position)) return true;
    position = Vec3(0);
    return false;
}

// The test made before the agent is stopped, resumed, sent somewhere or asked for its remaining
// distance, since those calls need an agent placed on the mesh.
bool DinosaurAI::AgentOnMesh() const {
    const NavMeshAgent* agent = navAgent.Get();
    return agent && agent->IsOnNavMesh();
}

Routine DinosaurAI::AdvanceRoutine() {
    // Waiting before any set-up means that an advance replaced within the same frame touches
    // neither the agent nor the eyes.
    co_await Wait::NextFrame();
    SetLookAnimatorEnabled(false);
    // Opens the eyes that the retreat shut; without this no later chase could begin.
    SetSensorsEnabled(true);
    // At a chase speed of 6 this is 3.6, which the animator shows as a walk.
    navAgent->speed = AdvanceSpeedFactor * currentChaseSpeed;
    while (true) {
        Vec3 point;
        // When no mesh point is found the agent keeps its previous destination for another second.
        // The loop has no exit of its own; it ends when the routine is stopped from outside.
        if (NearestMeshPoint(GetWorld(), GetRandomPointAroundPlayer(advanceRadius), AdvanceSampleDistance, point) &&
            AgentOnMesh())
            navAgent->SetDestination(point);
        co_await Wait::Seconds(1);
    }
}

Routine DinosaurAI::ChaseRoutine() {
    SetSensorsEnabled(true);
    // Stands still for the screech; resumed below, or by the retreat if the flame cuts the screech
    // short.
    if (AgentOnMesh()) navAgent->Stop();

    const float now = GetTime().GameTime();
    // lastScreechTime starts at -99, so with a cooldown of 10 even a chase at time 0 screeches (99
    // > 10). The time is taken as the screech begins, so the cooldown includes the screech itself.
    if (now - lastScreechTime > screechCooldown) {
        lastScreechTime = now;
        if (const GameObject* target = player.Get()) {
            const Vec3 toPlayer = target->GetTransform().Position() - GetTransform().Position();
            // A zero vector has no direction to turn to.
            if (glm::length(toPlayer) > 0) GetTransform().SetRotation(Math::LookRotation(toPlayer));
        }
        animator->SetBool(ScreechFlag, true);
        PlayRandomClip(GetRandom(), sfxAudioSource.Get(), chaseScreams);
        // With the screech on cooldown this wait is skipped, and everything down to the first
        // catch test runs inside EnterState. During the wait no catch is tested.
        co_await Wait::Seconds(screechAnimationDuration);
        animator->SetBool(ScreechFlag, false);
    }

    SetLookAnimatorEnabled(true);
    if (AgentOnMesh()) navAgent->Resume();
    navAgent->speed = currentChaseSpeed;
    // Counts from the end of the screech: 7 seconds of chase after a 1.5 second screech make 8.5
    // in all.
    float chaseTimer = 0;
    while (true) {
        if (chaseTimer >= currentChaseDuration) {
            SetLookAnimatorEnabled(false);
            EnterState(AIState::Retreating);
            co_return;
        }
        if (const GameObject* target = player.Get()) {
            // Renewed on each frame, so the dinosaur follows a moving player and not the place of
            // the first sighting.
            if (AgentOnMesh()) navAgent->SetDestination(target->GetTransform().Position());
            CheckForAttack();
        }
        chaseTimer += GetTime().DeltaTime();
        co_await Wait::NextFrame();
    }
}

Routine DinosaurAI::RetreatRoutine() {
    SetLookAnimatorEnabled(false);
    // The eyes stay shut for the whole retreat and the pause after it; the next advance opens
    // them.
    SetSensorsEnabled(false);
    // A retreat forced by the flame may cut a screech short, which stopped the agent and set the
    // flag; a caught dinosaur stays where it stands.
    if (!isPaused) {
        if (AgentOnMesh()) navAgent->Resume();
        animator->SetBool(ScreechFlag, false);
    }
    // At a chase speed of 6 and multiplier 2 the retreat runs at 12, and at 15 with a bonus of 3.
    navAgent->speed = retreatSpeedBonus + retreatSpeedMultiplier * currentChaseSpeed;
    Log::Info("Retreating with speed: " + FormatNumber(navAgent->speed));

    Vec3 point;
    if (!FindRetreatPoint(point)) {
        // With no point to flee to, it waits a little and goes back to advancing without searching
        // again.
        co_await Wait::Seconds(3);
        EnterState(AIState::Advancing);
        co_return;
    }
    if (AgentOnMesh()) navAgent->SetDestination(point);
    // The pending test comes first, because the remaining distance means nothing until the path is
    // worked out. An agent that has left the mesh also ends the loop, which could otherwise wait
    // for an arrival that cannot come.
    while (navAgent->PathPending() || (AgentOnMesh() && navAgent->RemainingDistance() > RetreatArrivalDistance))
        co_await Wait::NextFrame();
    co_await Wait::Seconds(2);
    EnterState(AIState::Advancing);
}

// ---------------------------------------------------------------- damage

void DinosaurAI::ApplyDamageTriggerEffect(float deltaTime, float damagePerSecond) { TakeDamage(deltaTime * damagePerSecond); }

// Applies one hit: health and tint first, then death, and only then a possible retreat, because a
// dead dinosaur enters no state. At 4 damage per second a single collider in the flame needs 5
// seconds within one state to reach the default limit of 20.
void DinosaurAI::TakeDamage(float amount) {
    if (isDead) return;
    currentHealth = Math::Clamp(currentHealth - amount, 0, maxHealth);
    healthLostSinceLastStateChange += amount;
    Log::Info("Dinosaur health: " + FormatNumber(currentHealth) + " / " + FormatNumber(maxHealth));
    ShowBurn();
    if (currentHealth <= 0) {
        Die();
        return;
    }
    if (currentState == AIState::Retreating) {
        Log::Info("Attacked while retreating! Finding a new, faster escape route.");
        // While retreating each hit counts, whatever its size. The bonus must rise before
        // EnterState, because the restarted routine reads it at once. With defaults on Medium six
        // hits take the speed from 12 to 18 and the distance from 35 to 47; further hits only
        // choose a new point.
        retreatSpeedBonus = std::min(retreatSpeedBonus + 1, MaxRetreatSpeedBonus);
        EnterState(AIState::Retreating);
    } else if (healthLostSinceLastStateChange >= damageHealthLossForRetreat) {
        Log::Info("Took significant damage! Forcing a retreat.");
        EnterState(AIState::Retreating);
    }
}

void DinosaurAI::ShowBurn() {
    Renderer* body = bodyRenderer.Get();
    if (!body) return;
    Material* material = body->GetMaterial();
    if (!material) return;
    // The share of health left: 1 shows the original colour, 0 the full burn. A body with red 1 at
    // half health gets 0.725 + 0.275 x 0.5 = 0.8625. A maxHealth of 0 counts as fully burnt and
    // avoids the division.
    const float t = maxHealth > 0 ? Math::Clamp01(currentHealth / maxHealth) : 0;
    material->color = Blend(burnColor, originalColor, t);
}

void DinosaurAI::Die() {
    if (isDead) return;
    Log::Info("Dinosaur has died.");
    // Set before the clean-up; from here on hits, state entries and frame steps are ignored until
    // Respawn.
    isDead = true;
    StopRoutine(logicCoroutine);
    logicCoroutine.Clear();
    if (AgentOnMesh()) {
        navAgent->Stop();
        // Stopping alone can let an agent glide to a halt, and the body should drop where it is.
        navAgent->SetVelocity(Vec3(0));
    }
    // The other poses are cleared first, so that the death flag stands alone.
    for (std::string_view flag : {WalkFlag, RunFlag, IdleFlag, ScreechFlag}) animator->SetBool(flag, false);
    animator->SetBool(DeathFlag, true);
    SetSensorsEnabled(false);
}

// ---------------------------------------------------------------- presentation

void DinosaurAI::HandleFootsteps() {
    if (isDead || !AgentOnMesh()) return;
    // Standing does not reset the timer; the part of the interval already walked counts toward the
    // next step.
    if (glm::length(navAgent->Velocity()) < 0.2f) return;
    // Goes by the speed that was set, not the actual velocity. At a chase speed of 6 the limit is
    // 5.4: advancing at 3.6 walks, the chase at 6 and the retreat at 12 run, even while the agent
    // is still gathering speed.
    const bool running = navAgent->speed >= RunSpeedFactor * currentChaseSpeed;
    footstepTimer += GetTime().DeltaTime();
    if (footstepTimer < (running ? runFootstepInterval : walkFootstepInterval)) return;
    PlayRandomClip(GetRandom(), footstepAudioSource.Get(), running ? runFootstepClips : walkFootstepClips);
    footstepTimer = 0;
}

void DinosaurAI::UpdateAnimator() {
    if (isDead) return;
    const bool still = !AgentOnMesh() || glm::length(navAgent->Velocity()) <= 0.1f;
    // The flag set by ChaseRoutine is read back here; while it is on, idle, walk and run are all
    // held off so that the screech can play.
    const bool screeching = animator->GetBool(ScreechFlag);
    animator->SetBool(IdleFlag, !screeching && still);
    const bool moving = !screeching && !still;
    const bool running = navAgent->speed >= RunSpeedFactor * currentChaseSpeed;
    animator->SetBool(WalkFlag, moving && !running);
    animator->SetBool(RunFlag, moving && running);
}
