/*
 * Hunts the player by estimate until its eyes find them, then roars and gives chase. Each OnFrame
 * refreshes the player intel, tests sight, updates sound and animation, steers a chase and finally
 * handles arrival. Hunting and retreating are just a destination, and OnDestinationReached picks
 * what follows; the prediction stand, the roar and the retreat's cooldown are routines held in
 * logicCoroutine, which blocks arrival handling while it runs. The countdown after losing sight
 * has its own handle, so it can run beside the chase.
 */
#include "game/ai/TrexAI.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/night/GameManager.h"

using namespace Engine;
using Difficulty = DifficultyManager::Difficulty;

namespace {

// Legs are walked at half the chase speed, retreats run a little faster than the chase.
constexpr float HuntSpeedFactor = 0.5f;
constexpr float RetreatSpeedFactor = 1.2f;
// Above this share of the chase speed the T-Rex runs whatever its state.
constexpr float RunSpeedFactor = 0.75f;
// Slower than this the feet make no sound, and below this squared speed the T-Rex stands.
constexpr float FootstepSpeed = 0.2f;
// Compared with the squared velocity, so the actual limit is a speed of about 0.32.
constexpr float MovingSpeedSquared = 0.1f;
constexpr float TremorSyncDelay = 0.1f;   // the shake lands a moment after the footstep sound
// A player slower than this has no usable direction, so no prediction is made.
constexpr float StandingStillSpeed = 0.1f;
constexpr float PredictionSnap = 5;       // how far from the prediction a mesh point may lie
constexpr float RetreatSnap = 10;

}  // namespace

void TrexAI::Fields(FieldVisitor& f) {
    // The base class lists the jumpscare reference, which would be left out without this call.
    BaseDinoAI::Fields(f);
    f.Field("easyChaseSpeed", easyChaseSpeed);
    f.Field("normalChaseSpeed", normalChaseSpeed);
    f.Field("hardChaseSpeed", hardChaseSpeed);
    f.Field("insaneChaseSpeed", insaneChaseSpeed);
    f.Field("easyAttackRange", easyAttackRange);
    f.Field("normalAttackRange", normalAttackRange);
    f.Field("hardAttackRange", hardAttackRange);
    f.Field("insaneAttackRange", insaneAttackRange);
    f.Field("predictionDistance", predictionDistance);
    f.Field("retreatDistance", retreatDistance);
    f.Field("attackCooldown", attackCooldown);
    f.Field("timeToLosePlayer", timeToLosePlayer);
    f.Field("currentState", currentState);
    f.Field("lookAnimator", lookAnimator);
    f.Field("sfxAudioSource", sfxAudioSource);
    f.Field("footstepAudioSource", footstepAudioSource);
    f.Field("dinosaurTremor", dinosaurTremor);
    f.Field("chaseRoars", chaseRoars);
    f.Field("walkFootstepClips", walkFootstepClips);
    f.Field("runFootstepClips", runFootstepClips);
    f.Field("walkFootstepInterval", walkFootstepInterval);
    f.Field("runFootstepInterval", runFootstepInterval);
    f.Field("roarAnimationDuration", roarAnimationDuration);
    f.Field("initialRoarDelay", initialRoarDelay);
    f.Field("VisionSensor", VisionSensor);
    f.Field("SecondaryVisionSensor", SecondaryVisionSensor);
    f.Field("playerTag", playerTag);
}

// ---------------------------------------------------------------- lifetime

void TrexAI::OnCreate() {
    navAgent = Owner().GetComponent<NavMeshAgent>();
    animator = Owner().GetComponent<Animator>();
    player = GetWorld().FindWithTag(playerTag);
}

void TrexAI::OnStart() {
    // The component check comes first, since the states below steer the agent.
    if (!CheckRig()) return;
    if (!player) {
        SetEnabled(false);
        return;
    }
    SetDifficultyParameters();
    EnterState(AIState::Hunting);
}

// Called at the start and again on each frame, because OnFrame dereferences the agent directly. A
// failure switches the component off, so the message does not repeat every frame.
bool TrexAI::CheckRig() {
    if (navAgent && animator) return true;
    Log::Error("TrexAI on " + Owner().Name() + " needs a NavMeshAgent and an Animator on its object; it switches itself off");
    SetEnabled(false);
    return false;
}

void TrexAI::PauseAI() {
    isPaused = true;
    if (NavMeshAgent* agent = Agent()) {
        agent->Stop();
        agent->SetVelocity(Vec3(0));
    }
    // OnFrame skips UpdateAnimator while paused, so the idle pose has to be set here or the last
    // walk, run or roar would play on.
    SetFlags(false, false, true, false);
    StopLogic();
    StopLoseSight();
}

void TrexAI::Respawn() {
    // Old routines go first: one left running could make EnterState ignore a request for the same
    // state, or change the state later on.
    StopLogic();
    StopLoseSight();
    isPaused = false;
    isPlayerVisible = false;
    // Must happen before EnterState, which draws the first hunting point around the intel's last
    // known position.
    playerIntel.Reset(GetTransform());
    if (DinosaurTremor* tremor = dinosaurTremor.Get()) tremor->ResetTremorCount();
    // A roar cut short does not reach the line that clears its flag.
    if (Animator* anim = Anim()) anim->SetBool("Roar", false);
    if (NavMeshAgent* agent = Agent()) {
        agent->Resume();
        agent->SetVelocity(Vec3(0));
    }
    EnterState(AIState::Hunting);
    Log::Info(Owner().Name() + " has respawned.");
}

void TrexAI::StopLogic() {
    StopRoutine(logicCoroutine);
    logicCoroutine.Clear();
}

void TrexAI::StopLoseSight() {
    StopRoutine(loseSightCoroutine);
    loseSightCoroutine.Clear();
}

// ---------------------------------------------------------------- difficulty

void TrexAI::SetDifficultyParameters() {
    if (const DifficultyManager* difficulty = DifficultyManager::Instance().Get()) {
        SetParameters(difficulty->GetCurrentDifficulty());
        return;
    }
    Log::Error("DifficultyManager not found! AI will default to Normal.");
    SetParameters(Difficulty::Medium);
}

// Sets chase speed, catch range and hunting radius together. The radius shrinks from 15 on Easy to
// 3 on Insane, so harder hunts search closer to the player's last known position.
void TrexAI::SetParameters(Difficulty difficulty) {
    switch (difficulty) {
    case Difficulty::Easy:
        currentChaseSpeed = easyChaseSpeed;
        currentAttackRange = easyAttackRange;
        currentHuntingRadius = 15;
        break;
    case Difficulty::Medium:
        currentChaseSpeed = normalChaseSpeed;
        currentAttackRange = normalAttackRange;
        currentHuntingRadius = 10;
        break;
    case Difficulty::Hard:
        currentChaseSpeed = hardChaseSpeed;
        currentAttackRange = hardAttackRange;
        currentHuntingRadius = 5;
        break;
    case Difficulty::Insane:
        currentChaseSpeed = insaneChaseSpeed;
        currentAttackRange = insaneAttackRange;
        currentHuntingRadius = 3;
        break;
    default:
        // Left as they were, a fresh T-Rex would neither move nor catch anyone.
        Log::Warning("TrexAI on " + Owner().Name() + ": the stored difficulty " +
                     FormatNumber(static_cast<int>(difficulty)) + " is not one of 0 to 3; Medium is used");
        // Calls itself once at most, as Medium has its own case.
        SetParameters(Difficulty::Medium);
        break;
    }
}

// ---------------------------------------------------------------- states

void TrexAI::EnterState(AIState newState) {
    // A request for the current state is ignored only while its routine runs. With no routine
    // running the state is entered afresh, so a new hunt draws a new point.
    if (LogicRunning()) {
        if (newState == currentState) return;
        StopLogic();
    }
    // Off for each new state; ChaseRoutine turns it on again once the roar is over.
    if (HeadLook* look = lookAnimator.Get()) look->SetEnabled(false);
    NavMeshAgent* agent = Agent();
    // Resumed for whichever state comes next; the prediction stand and the roar stop the agent
    // again themselves.
    if (agent) agent->Resume();

    currentState = newState;
    // The first footsteps of a new hunt or retreat shake strongly again; a chase carries the count
    // on.
    if (newState == AIState::Hunting || newState == AIState::Retreating)
        if (DinosaurTremor* tremor = dinosaurTremor.Get()) tremor->ResetTremorCount();

    switch (newState) {
    case AIState::Hunting:
        if (agent) agent->speed = HuntSpeedFactor * currentChaseSpeed;
        // Faster than the chase itself: a chase speed of 10 would retreat at 12.
        MoveTo(GetApproximationPoint());
        break;
    case AIState::Predicting:
        if (agent) agent->Stop();
        logicCoroutine = StartRoutine(PredictingRoutine());
        break;
    case AIState::Chasing:
        logicCoroutine = StartRoutine(ChaseRoutine());
        break;
    case AIState::Retreating: {
        if (agent) agent->speed = RetreatSpeedFactor * currentChaseSpeed;
        Vec3 point;
        // With no mesh point to flee to, it goes straight back to hunting and skips the cooldown.
        if (FindRetreatPoint(point)) MoveTo(point);
        else EnterState(AIState::Hunting);
        break;
    }
    case AIState::Flanking:
        break;
    }
}

void TrexAI::OnFrame() {
    if (isPaused || !CheckRig()) return;
    Transform* target = PlayerTransform();
    // Refreshed before anything below can enter a state, since hunting and prediction points are
    // computed from this intel.
    playerIntel.Analyze(target, &GetTransform(), GetTime().DeltaTime());
    HandleVision();
    HandleFootsteps();
    UpdateAnimator();
    // Steering happens here and not in ChaseRoutine, so a catch is possible during the roar as
    // well. Once sight is lost the destination is no longer renewed and the T-Rex heads for the
    // last place it saw the player.
    if (currentState == AIState::Chasing && isPlayerVisible && target) {
        MoveTo(target->Position());
        CheckForAttack();
        if (isPaused) return;   // caught: the night manager has frozen us
    }
    const NavMeshAgent& agent = *navAgent;
    // A pending path has no meaningful remaining distance and could look like an arrival.
    if (!agent.PathPending() && agent.RemainingDistance() < ArrivalDistance) OnDestinationReached();
}

void TrexAI::HandleVision() {
    // A retreat ignores the player, so it cannot flip back into a chase halfway.
    if (currentState == AIState::Retreating || !VisionSensor || !player) return;
    const GameObject& target = *player;
    const bool seen = VisionSensor->IsDetected(target) || (SecondaryVisionSensor && SecondaryVisionSensor->IsDetected(target));
    if (seen) {
        // Acts only on the change from unseen to seen; otherwise each frame of sight would repeat
        // the steps below.
        if (isPlayerVisible) return;
        isPlayerVisible = true;
        // Seeing the player again in time cancels the countdown, and a chase still under way
        // simply goes on.
        StopLoseSight();
        if (currentState != AIState::Chasing) EnterState(AIState::Chasing);
    } else if (isPlayerVisible) {
        isPlayerVisible = false;
        // The chase is not dropped at once: only when timeToLosePlayer passes without a new
        // sighting does the retreat begin.
        if (currentState == AIState::Chasing) loseSightCoroutine = StartRoutine(LoseSightRoutine());
    }
}

void TrexAI::CheckForAttack() {
    const Transform* target = PlayerTransform();
    if (!target || glm::distance(GetTransform().Position(), target->Position()) > currentAttackRange) return;
    if (GameManager* manager = GameManager::Instance().Get()) manager->StartJumpscare(this);
}

void TrexAI::OnDestinationReached() {
    // Arrival is reported on each frame spent near the point; this keeps a running stand or
    // cooldown from being started over. A chase has no follow-up here.
    if (LogicRunning()) return;
    if (currentState == AIState::Hunting) EnterState(AIState::Predicting);
    else if (currentState == AIState::Retreating) logicCoroutine = StartRoutine(RetreatCooldownRoutine());
}

// ---------------------------------------------------------------- routines

Routine TrexAI::ChaseRoutine() {
    // EnterState has just resumed the agent; it has to stand still for the roar.
    if (NavMeshAgent* agent = Agent()) agent->Stop();
    SetFlags(false, false, false, true);
    if (const Transform* target = PlayerTransform()) {
        // A player straight above or below gives no direction to turn to.
        Vec3 toPlayer = target->Position() - GetTransform().Position();
        toPlayer.y = 0;
        if (Math::Magnitude(toPlayer) > 1e-5f) GetTransform().SetRotation(Math::LookRotation(toPlayer));
    }
    // Started beside this routine, so the sound's delay runs within the animation time and does
    // not lengthen it.
    StartRoutine(PlayRoarSoundWithDelay(initialRoarDelay));
    co_await Wait::Seconds(roarAnimationDuration);

    if (Animator* anim = Anim()) anim->SetBool("Roar", false);
    // An empty slot marks the end of the roar: from now on UpdateAnimator sets the flags again.
    logicCoroutine.Clear();
    if (NavMeshAgent* agent = Agent()) {
        agent->Resume();
        agent->speed = currentChaseSpeed;
    }
    if (HeadLook* look = lookAnimator.Get()) look->SetEnabled(true);
}

Routine TrexAI::PlayRoarSoundWithDelay(float delay) {
    co_await Wait::Seconds(delay);
    PlayRandomClip(GetRandom(), sfxAudioSource.Get(), chaseRoars);
}

Routine TrexAI::PredictingRoutine() {
    co_await Wait::Seconds(PredictionStand);
    EnterState(AIState::Hunting);
    // EnterState has already sent the agent to a random point; this replaces it with the predicted
    // one, so the order matters.
    MoveTo(GetPredictionPoint());
}

Routine TrexAI::LoseSightRoutine() {
    co_await Wait::Seconds(timeToLosePlayer);
    Log::Info("Player lost for " + FormatNumber(timeToLosePlayer) + " seconds. Retreating.");
    // If the roar is still playing, EnterState stops its routine as well.
    EnterState(AIState::Retreating);
    loseSightCoroutine.Clear();
}

Routine TrexAI::RetreatCooldownRoutine() {
    // Rests at the retreat point for attackCooldown seconds; entering Hunting resumes the agent.
    if (NavMeshAgent* agent = Agent()) agent->Stop();
    co_await Wait::Seconds(attackCooldown);
    EnterState(AIState::Hunting);
}

// ---------------------------------------------------------------- presentation

void TrexAI::HandleFootsteps() {
    const NavMeshAgent* agent = Agent();
    if (!agent || Math::Magnitude(agent->Velocity()) < FootstepSpeed) return;
    // Judged by state: a chase or retreat uses the running interval and clips whatever the current
    // speed.
    const bool running = currentState == AIState::Chasing || currentState == AIState::Retreating;
    footstepTimer += GetTime().DeltaTime();
    if (footstepTimer < (running ? runFootstepInterval : walkFootstepInterval)) return;
    PlayRandomClip(GetRandom(), footstepAudioSource.Get(), running ? runFootstepClips : walkFootstepClips);
    footstepTimer = 0;
    // Requested with each footstep; the tremor itself drops it when the player is outside or a
    // shake is still running.
    if (DinosaurTremor* tremor = dinosaurTremor.Get()) tremor->TriggerTremor(TremorSyncDelay);
}

void TrexAI::UpdateAnimator() {
    const NavMeshAgent* agent = Agent();
    if (!agent || (currentState == AIState::Chasing && LogicRunning())) return;   // the roar's flags stand
    const Vec3 velocity = agent->Velocity();
    // A stopped agent counts as standing even while some velocity remains.
    const bool moving = !agent->IsStopped() && glm::dot(velocity, velocity) >= MovingSpeedSquared;
    // Exactly one flag is on in each case. Hunting at 0.5 of the chase speed walks; the chase at
    // 1.0 and the retreat at 1.2 pass the 0.75 limit and run.
    if (!moving) SetFlags(false, false, true, false);
    else if (agent->speed > RunSpeedFactor * currentChaseSpeed) SetFlags(false, true, false, false);
    else {
        const bool run = currentState == AIState::Retreating;
        SetFlags(!run, run, false, false);
    }
}

void TrexAI::SetFlags(bool walk, bool run, bool idle, bool roar) {
    Animator* anim = Anim();
    if (!anim) return;
    anim->SetBool("Walk", walk);
    anim->SetBool("Run", run);
    anim->SetBool("Idle", idle);
    anim->SetBool("Roar", roar);
}

// ---------------------------------------------------------------- target points

Vec3 TrexAI::GetApproximationPoint() {
    // The radius serves twice, for the random offset and for the search around it, so with 10 the
    // chosen point may lie up to 20 from the last known position. If nothing is found, that
    // position itself is the target.
    const float radius = currentHuntingRadius;
    const Vec2 offset = GetRandom().InsideUnitCircle() * radius;
    const Vec3 candidate = playerIntel.lastKnownPosition + Vec3(offset.x, 0, offset.y);
    Vec3 found;
    return NearestMeshPoint(GetWorld(), candidate, radius, found) ? found : playerIntel.lastKnownPosition;
}

// Guesses where the player is heading. Only the direction counts, not the speed: from (4, 0, 0),
// moving along +x with a predictionDistance of 10, the search centres on (14, 0, 0). A standing
// player gives a random hunting point instead.
Vec3 TrexAI::GetPredictionPoint() {
    const Vec3 velocity = playerIntel.lastKnownVelocity;
    if (Math::Magnitude(velocity) < StandingStillSpeed) return GetApproximationPoint();
    const Vec3 candidate = playerIntel.lastKnownPosition + Math::Normalized(velocity) * predictionDistance;
    Vec3 found;
    return NearestMeshPoint(GetWorld(), candidate, PredictionSnap, found) ? found : playerIntel.lastKnownPosition;
}

// Searches retreatDistance away from the player, or around its own position when there is no
// player. The position is usable only when this returns true.
bool TrexAI::FindRetreatPoint(Vec3& position) {
    const Vec3 own = GetTransform().Position();
    const Transform* target = PlayerTransform();
    const Vec3 away = target ? Math::Normalized(own - target->Position()) : Vec3(0);
    if (NearestMeshPoint(GetWorld(), own + away * retreatDistance, RetreatSnap, position)) return true;
    position = Vec3(0);
    return false;
}

// Off the mesh the request is dropped and the agent keeps whatever destination it had.
void TrexAI::MoveTo(const Vec3& point) {
    NavMeshAgent* agent = Agent();
    if (agent && agent->IsOnNavMesh()) agent->SetDestination(point);
}

// Null when the player object is gone, so callers have to test the result.
Transform* TrexAI::PlayerTransform() const {
    GameObject* target = player.Get();
    return target ? &target->GetTransform() : nullptr;
}
