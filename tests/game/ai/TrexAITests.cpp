// The T-Rex brain on a small level without a night manager: the first activation, the difficulty
// it applies, its state transitions and what each asks of the agent, losing and regaining sight,
// its animator flags and footsteps, the points its legs lead to, and a rig it cannot work with.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "TrexRig.h"
#include "engine/core/Log.h"

using namespace Engine;
using Testing::TrexRig;

namespace {

// Steps the T-Rex brain through real frames on the rig's walled floor and compares its state,
// agent, animator and sounds with tables of expected values. The Into helpers build on one
// another: activation, one frame, sight of the player, then time or loss of sight, so a change in
// an early one moves every state reached through it. Each case gets a fresh rig, since the brain
// carries timers and its player record from frame to frame. A fatal assertion inside a helper
// leaves just that helper, which is why the table loops ask HasFatalFailure before going on.
// Distances here ignore height, because mesh points may lie slightly off the floor.
float Horizontal(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// Ways into each state, through the events that lead there.
void IntoHunting(TrexRig& r) {
    r.Activate();
    // The difficulty and the first hunting leg come with this frame; before it the agent's speed
    // is still 0.
    r.Frames(1);
}
// Gets there by walking the whole first leg, so where the T-Rex stands afterwards varies with the
// hunting point drawn.
void IntoPredicting(TrexRig& r) {
    IntoHunting(r);
    ASSERT_TRUE(r.RunUntilState(AIState::Predicting, 20));
}
void IntoRoar(TrexRig& r) {
    IntoHunting(r);
    r.Show();
    // One frame is enough for the eyes to report the player; the state is then Chasing, with the
    // agent stopped for the roar.
    r.Frames(1);
}
void IntoChase(TrexRig& r) {
    IntoRoar(r);
    // Outlasts the roar, which is over within 1.55 s, so the agent is running when this returns.
    r.Seconds(1.6f);
}
// Sight lost during the roar, so the T-Rex still stands where it saw the player.
void IntoRetreat(TrexRig& r) {
    IntoRoar(r);
    r.Hide();
    // The rig sets timeToLosePlayer to 1 s, so 2 s leaves room for the countdown.
    ASSERT_TRUE(r.RunUntilState(AIState::Retreating, 2));
}
void IntoRest(TrexRig& r) {
    IntoRetreat(r);
    // Resting has no state of its own: it is Retreating with the agent stopped, so the stop is
    // what to wait for.
    ASSERT_TRUE(r.RunUntil([&] { return r.agent->IsStopped(); }, 10));
}

TEST(TrexAITest, FirstActivationRespawnsBeforeTheDifficultyAndHuntsAroundItselfAtTheFirstFrame) {
    TrexRig r;
    LogCapture log;
    r.Activate();
    EXPECT_EQ(log.CountContaining("Trex has respawned."), 1u);
    EXPECT_EQ(r.brain->CurrentState(), AIState::Hunting);
    EXPECT_EQ(r.agent->speed, 0) << "no difficulty applied yet";
    EXPECT_EQ(r.brain->Intel().lastKnownPosition, r.Position());

    r.Frames(1);
    EXPECT_EQ(r.brain->CurrentChaseSpeed(), 6);
    EXPECT_EQ(r.agent->speed, 3) << "legs are walked at half the chase speed";
    // The Medium radius of 10 plus half a metre of slack. The record still holds the T-Rex's own
    // position, as no sample has been taken yet.
    EXPECT_LE(Horizontal(r.agent->Destination(), TrexRig::Spawn), 10.5f) << "around its own position";
    EXPECT_GT(Horizontal(r.agent->Destination(), TrexRig::Spawn), 0.5f) << "a real hunting point this time";

    r.Seconds(0.25f);
    EXPECT_EQ(r.brain->Intel().lastKnownPosition, r.player.GetTransform().Position()) << "the first sample";
}

TEST(TrexAITest, APausedTrexSwitchedOffMidRoutineStartsAfreshAtItsNextActivation) {
    TrexRig r;
    IntoPredicting(r);
    r.brain->PauseAI();
    EXPECT_TRUE(r.agent->IsStopped());
    EXPECT_EQ(r.AnimatorFlags(), (TrexRig::Flags{false, false, true, false}));
    const Vec3 frozen = r.Position();
    // Longer than the stand lasts, so a stand still running would have turned the state to Hunting
    // by now.
    r.Seconds(2);
    EXPECT_EQ(r.brain->CurrentState(), AIState::Predicting) << "the stand was stopped, not finished";
    EXPECT_EQ(r.Position(), frozen);

    r.trex.SetActive(false);   // the end of the night
    r.Activate({5, 0, -5});    // the next one
    EXPECT_EQ(r.brain->CurrentState(), AIState::Hunting);
    EXPECT_FALSE(r.agent->IsStopped());
    // Checked before any frame runs: at the first activation the speed was 0 at this point.
    EXPECT_EQ(r.agent->speed, 3) << "the difficulty of the first frame holds for the scene";
    ASSERT_TRUE(r.RunUntil([&] { return glm::length(r.agent->Velocity()) > 1; }, 2)) << "it walks its new leg";
    EXPECT_EQ(r.brain->CurrentState(), AIState::Hunting);
}

TEST(TrexAITest, DifficultySetsSpeedKillDistanceAndHuntingRadius) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        float chase, range, radius;
        const char* log = nullptr;
    };
    const Case cases[] = {
        {"Easy", 0, 5, 2.5f, 15},
        {"Medium", 1, 6, 2, 10},
        {"Hard", 2, 7, 1.5f, 5},
        {"Insane", 3, 8, 1.2f, 3},
        {"a stored value out of range", 7, 6, 2, 10, "the stored difficulty 7 is not one of 0 to 3; Medium is used"},
        {"no difficulty manager", std::nullopt, 6, 2, 10, "DifficultyManager not found! AI will default to Normal."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrexRig r(c.stored);
        // Must exist before the first frame, where the difficulty is read and a fallback logged.
        LogCapture log;
        IntoHunting(r);
        EXPECT_EQ(r.brain->CurrentChaseSpeed(), c.chase);
        EXPECT_EQ(r.brain->CurrentAttackRange(), c.range);
        EXPECT_EQ(r.brain->CurrentHuntingRadius(), c.radius);
        // Counts warnings and errors together, so a normal level must log neither and a fallback
        // exactly one.
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), c.log ? 1u : 0u);
        if (c.log) {
            EXPECT_TRUE(log.Contains(c.log));
        }
    }
}

TEST(TrexAITest, TransitionsAndWhatTheyAskOfTheAgent) {
    struct Case {
        const char* name;
        void (*into)(TrexRig&);
        AIState from;
        // A std::function rather than a plain pointer like the field above, because the lambdas
        // made by wait capture their duration.
        std::function<void(TrexRig&)> event;
        AIState to;
        bool stopped;
        float speed;   // Medium: legs at 3, the chase at 6, retreats at 7.2
        bool roaring = false;
    };
    const auto wait = [](float seconds) { return [seconds](TrexRig& r) { r.Seconds(seconds); }; };
    const auto seen = [](TrexRig& r) {
        r.Show();
        r.Frames(1);
    };
    const Case cases[] = {
        {"the hunting point is reached", IntoHunting, AIState::Hunting,
         [](TrexRig& r) { ASSERT_TRUE(r.RunUntilState(AIState::Predicting, 20)); }, AIState::Predicting, true, 3},
        {"the stand ends", IntoPredicting, AIState::Predicting, wait(1.55f), AIState::Hunting, false, 3},
        {"seen while hunting", IntoHunting, AIState::Hunting, seen, AIState::Chasing, true, 3, true},
        {"seen while predicting", IntoPredicting, AIState::Predicting, seen, AIState::Chasing, true, 3, true},
        {"the roar ends", IntoRoar, AIState::Chasing, wait(1.55f), AIState::Chasing, false, 6},
        {"the stand cut short by sight does not end the chase", IntoPredicting, AIState::Predicting,
         [](TrexRig& r) {
             r.Show();
             // Long enough for the interrupted stand to have ended as well; had its end still
             // taken effect, the state would be Hunting.
             r.Seconds(1.6f);
         },
         AIState::Chasing, false, 6},
        {"unseen for timeToLosePlayer", IntoChase, AIState::Chasing,
         [](TrexRig& r) {
             r.Hide();
             // Just past the 1 s of timeToLosePlayer. The retreat speed that follows is 1.2 times
             // the chase speed: 6 * 1.2 = 7.2.
             r.Seconds(1.05f);
         },
         AIState::Retreating, false, 7.2f},
        {"seen while retreating", IntoRetreat, AIState::Retreating, seen, AIState::Retreating, false, 7.2f},
        {"the retreat point is reached", IntoRetreat, AIState::Retreating,
         [](TrexRig& r) { ASSERT_TRUE(r.RunUntil([&] { return r.agent->IsStopped(); }, 10)); }, AIState::Retreating, true,
         7.2f},
        {"seen while resting", IntoRest, AIState::Retreating, seen, AIState::Retreating, true, 7.2f},
        {"the rest ends", IntoRest, AIState::Retreating, wait(1.05f), AIState::Hunting, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrexRig r;
        c.into(r);
        if (::testing::Test::HasFatalFailure()) continue;
        // Guards the starting point: several cases end in the state they began in and would pass
        // even if the helper had gone astray.
        ASSERT_EQ(r.brain->CurrentState(), c.from);
        c.event(r);
        EXPECT_EQ(r.brain->CurrentState(), c.to);
        EXPECT_EQ(r.agent->IsStopped(), c.stopped);
        EXPECT_FLOAT_EQ(r.agent->speed, c.speed);
        EXPECT_EQ(r.animator->GetBool("Roar"), c.roaring);
    }
}

TEST(TrexAITest, ARetreatWithNoMeshBehindItGoesStraightBackToHunting) {
    TrexRig r;
    r.Activate({0, 0, -22});   // backing off 20 m from the player ends 12 m beyond the floor's end
    r.Frames(1);
    r.Show();
    r.Frames(1);
    r.Hide();
    // Stops at the first state that is not Chasing, so a frame spent in Retreating would fail the
    // next check.
    ASSERT_TRUE(r.RunUntil([&] { return r.brain->CurrentState() != AIState::Chasing; }, 2));
    EXPECT_EQ(r.brain->CurrentState(), AIState::Hunting);
    EXPECT_FLOAT_EQ(r.agent->speed, 3);
}

TEST(TrexAITest, SightRegainedCancelsTheCountdownWhichStartsAfreshAtTheNextLoss) {
    TrexRig r;
    r.Activate({15, 0, -5});   // clear of the wall, so the player can be shown ahead wherever the chase ends
    r.Frames(1);
    r.Show();
    r.Seconds(1.6f);
    ASSERT_EQ(r.brain->CurrentState(), AIState::Chasing);
    LogCapture log;
    r.Hide();
    r.Seconds(0.7f);
    r.Show();
    r.Frames(1);
    r.Hide();
    // Had the first countdown survived, it would have run out 0.3 s into this wait. The 0.25 s
    // further down brings the second one to 1.05 s, just past its limit.
    r.Seconds(0.8f);
    EXPECT_EQ(r.brain->CurrentState(), AIState::Chasing) << "1.5 s after the first loss, 0.8 s after the second";
    r.Seconds(0.25f);
    EXPECT_EQ(r.brain->CurrentState(), AIState::Retreating);
    EXPECT_EQ(log.CountContaining("Player lost for 1 seconds. Retreating."), 1u);
}

TEST(TrexAITest, APlayerSeenThroughoutIsChasedWithOneRoar) {
    TrexRig r;
    IntoRoar(r);
    for (int i = 0; i < 180; ++i) {
        // Moved every frame to stay 4 m ahead, so the T-Rex can't catch up. The 180 frames are 3
        // s, about twice the roar, which leaves time for a second one to show.
        r.Show(4);
        r.Frames(1);
    }
    EXPECT_EQ(r.brain->CurrentState(), AIState::Chasing);
    EXPECT_EQ(r.Played("roar"), 1u);
    EXPECT_FALSE(r.animator->GetBool("Roar"));
}

TEST(TrexAITest, TheSecondEyesAloneAreEnough) {
    TrexRig r;
    GameObject& back = r.t.world.CreateObject("BackEyes", &r.trex);
    back.GetTransform().SetLocalPosition({0, 2, -0.5f});
    // Turned to face backwards. The rig's own eyes stay on but look ahead, so a player behind the
    // T-Rex is left to this sensor.
    back.GetTransform().SetLocalEulerAngles({0, 180, 0});
    auto& second = back.AddComponent<LineOfSightSensor>();
    r.brain->SecondaryVisionSensor = &second;
    IntoHunting(r);
    r.PlacePlayer(r.Position() - r.trex.GetTransform().Forward() * 3.0f);   // behind it
    r.Frames(1);
    EXPECT_EQ(r.brain->CurrentState(), AIState::Chasing);
}

TEST(TrexAITest, AnimatorFlagsFollowTheAgent) {
    using Flags = TrexRig::Flags;
    constexpr Flags Walk{true, false, false, false}, Run{false, true, false, false}, Idle{false, false, true, false},
        Roar{false, false, false, true};
    struct Case {
        const char* name;
        void (*into)(TrexRig&);
        // The agent's speed setting, as opposed to velocity, its actual motion. Run while hunting
        // depends on the setting: three quarters of 6 is 4.5, so 4.6 runs and 3 walks.
        float speed;
        bool stopped;
        float velocity;
        Flags flags;
    };
    const Case cases[] = {
        {"a hunting leg", IntoHunting, 3, false, 3, Walk},
        {"hunting faster than three quarters of the chase speed", IntoHunting, 4.6f, false, 3, Run},
        {"a stopped agent still sliding", IntoHunting, 3, true, 3, Idle},
        {"barely moving", IntoHunting, 3, false, 0.3f, Idle},
        {"retreating slowly still runs", IntoRetreat, 3, false, 3, Run},
        {"the chase", IntoChase, 6, false, 6, Run},
        {"the roar stands whatever the agent does", IntoRoar, 6, false, 6, Roar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrexRig r;
        c.into(r);
        if (::testing::Test::HasFatalFailure()) continue;
        r.agent->speed = c.speed;
        if (c.stopped) r.agent->Stop();
        else r.agent->Resume();
        r.agent->SetVelocity({0, 0, c.velocity});
        r.Frames(1);
        EXPECT_EQ(r.AnimatorFlags(), c.flags);
    }
}

TEST(TrexAITest, FootstepsWalkOrRunByStateAtTheirIntervals) {
    struct Case {
        const char* name;
        void (*into)(TrexRig&);
        float velocity;
        std::size_t walks, runs;
    };
    const Case cases[] = {
        {"hunting: every 0.8 s", IntoHunting, 1, 2, 0},
        {"chasing: every 0.4 s", IntoChase, 1, 0, 5},
        {"retreating: every 0.4 s", IntoRetreat, 1, 0, 5},
        {"slower than 0.2: silent", IntoHunting, 0.19f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrexRig r;
        c.into(r);
        if (::testing::Test::HasFatalFailure()) continue;
        // Reaching the state may already have sounded steps, so the counts below are differences.
        const std::size_t walks = r.Played("walk"), runs = r.Played("run");
        // 2.1 s fits two intervals of 0.8 s or five of 0.4 s, with a margin so that a frame more
        // or less of carried time changes nothing.
        for (int frame = 0; frame < 126; ++frame) {   // 2.1 s
            // Set again before each frame to hold the pace steady, whatever the agent's own
            // steering does to it.
            r.agent->SetVelocity({0, 0, c.velocity});
            r.Frames(1);
        }
        EXPECT_EQ(r.Played("walk") - walks, c.walks);
        EXPECT_EQ(r.Played("run") - runs, c.runs);
    }
}

TEST(TrexAITest, StandingKeepsTheFootstepTimerAndEachStepShakesTheCamera) {
    TrexRig r;
    // A child of the player, so its local position is zero at rest and any offset comes from the
    // shake.
    GameObject& camera = r.t.world.CreateObject("Camera", &r.player);
    GameObject& area = r.t.world.CreateObject("Tremor", &r.trex);
    auto& tremor = area.AddComponent<DinosaurTremor>();
    area.GetComponent<SphereCollider>()->SetRadius(6);
    tremor.playerCamera = camera;
    r.brain->dinosaurTremor = &tremor;
    IntoHunting(r);
    r.PlacePlayer(r.Position() + Vec3(0, 0, -3));
    // Close enough for the tremor's radius of 6, yet the T-Rex must not see the player, or a chase
    // would replace the walking steps.
    r.Hide();

    const auto walk = [&](int frames, float speed) {
        for (int i = 0; i < frames; ++i) {
            r.agent->SetVelocity({0, 0, speed});
            r.Frames(1);
        }
    };
    walk(36, 1);   // 0.6 s toward a step
    walk(60, 0);   // standing: the timer holds
    EXPECT_EQ(r.Played("walk"), 0u);
    // 36 + 11 = 47 frames make 0.78 s, just short of a step; the two after that make 0.82 s. A
    // timer that ran on while standing, or restarted, would miss this window.
    walk(11, 1);
    EXPECT_EQ(r.Played("walk"), 0u);
    walk(2, 1);
    EXPECT_EQ(r.Played("walk"), 1u) << "0.8 s of walking in all";
    EXPECT_EQ(camera.GetTransform().LocalPosition(), Vec3(0)) << "the shake waits 0.1 s";
    bool shook = false;
    for (int i = 0; i < 10; ++i) {
        walk(1, 1);
        // Latched, since one displaced frame is enough and the camera may be back at zero in a
        // later one.
        shook = shook || camera.GetTransform().LocalPosition() != Vec3(0);
    }
    EXPECT_TRUE(shook);
}

TEST(TrexAITest, PredictionAndRetreatPointsSnapToTheMeshOrFallBack) {
    struct Case {
        const char* name;
        Vec3 lastKnown, velocity;
        Vec3 expected;   // where the prediction lands, within the mesh's half cell height
    };
    // The prediction lies 15 m ahead here. From x = 6 that is 21, near enough to snap to the
    // mesh's edge at 19.3; from x = 10 it is 25, 5.7 m past the edge, so the last known position
    // is used.
    const Case cases[] = {
        {"ahead on the floor", {0, 0, -5}, {2, 0, 0}, {15, 0, -5}},
        {"past the edge, snapped back onto it", {6, 0, -5}, {2, 0, 0}, {19.3f, 0, -5}},
        {"more than 5 past the edge: the last known position", {10, 0, -5}, {2, 0, 0}, {10, 0, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrexRig r;
        IntoHunting(r);
        // Written straight into the record; no frame runs before the query, so no sample can
        // overwrite it.
        r.brain->Intel().lastKnownPosition = c.lastKnown;
        r.brain->Intel().lastKnownVelocity = c.velocity;
        const Vec3 point = r.brain->GetPredictionPoint();
        EXPECT_NEAR(point.x, c.expected.x, 0.25f);
        EXPECT_NEAR(point.z, c.expected.z, 0.25f);
        EXPECT_NEAR(point.y, c.expected.y, 0.1f);
    }

    struct Retreat {
        const char* name;
        Vec3 trex, fromPlayer;   // the player stands at the T-Rex's position minus fromPlayer
        bool found;
        Vec3 expected;
    };
    // The candidate lies 20 m from the T-Rex, directly away from the player: from z = -12 it is
    // -32, which snaps to -29.3, while from -22 it is -42, too far out to snap.
    const Retreat retreats[] = {
        {"away from the player", {0, 0, -5}, {0, 0, -3}, true, {0, 0, -25}},
        {"past the end, snapped back onto it", {0, 0, -12}, {0, 0, -3}, true, {0, 0, -29.3f}},
        {"a candidate 12.5 off the mesh", {0, 0, -22}, {0, 0, -3}, false, {0, 0, 0}},
        {"a player where it stands: no direction, its own place", {5, 0, -5}, {0, 0, 0}, true, {5, 0, -5}},
    };
    for (const Retreat& c : retreats) {
        SCOPED_TRACE(c.name);
        TrexRig r;
        r.Activate(c.trex);
        r.PlacePlayer(r.Position() - c.fromPlayer);
        // Starts at a value no case expects, so the failed search is shown to write zero rather
        // than leave the point alone.
        Vec3 point{99};
        EXPECT_EQ(r.brain->FindRetreatPoint(point), c.found);
        EXPECT_NEAR(glm::distance(point, c.expected), 0, 0.3f);
    }
}

TEST(TrexAITest, HuntingPointsLieWithinTheRadiusAndAStillPlayerGetsOne) {
    TrexRig r(3);   // Insane: a radius of 3
    IntoHunting(r);
    const Vec3 around{-8, 0, -8};
    r.brain->Intel().lastKnownPosition = around;
    float farthest = 0;
    for (int i = 0; i < 200; ++i) {
        const float d = Horizontal(r.brain->GetApproximationPoint(), around);
        EXPECT_LE(d, 3.01f);
        farthest = std::max(farthest, d);
    }
    EXPECT_GT(farthest, 2) << "drawn over the whole circle";

    // About 0.07 m/s counts as standing still, so the point is drawn around the player instead of
    // far ahead along so slight a motion.
    r.brain->Intel().lastKnownVelocity = {0.05f, 0, 0.05f};
    EXPECT_LE(Horizontal(r.brain->GetPredictionPoint(), around), 3.01f) << "a player standing still";

    // No draw within 3 m of here comes near the mesh, so the last known position itself is
    // returned, off the mesh as it is.
    r.brain->Intel().lastKnownPosition = {0, 0, 40};   // 20 m beyond the floor
    EXPECT_EQ(r.brain->GetApproximationPoint(), Vec3(0, 0, 40));
}

TEST(TrexAITest, WithoutAnAgentOrAnAnimatorItSaysSoOnceAndSwitchesOff) {
    struct Case {
        const char* name;
        bool agent, animator;
    };
    const Case cases[] = {{"no agent", false, true}, {"no animator", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrexRig r(1, c.agent, c.animator);
        LogCapture log;
        r.Activate();
        // Calls from outside still arrive after the brain has switched itself off; they must
        // neither log again nor touch the missing component.
        r.brain->PauseAI();
        r.brain->Respawn();
        r.Frames(30);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains("needs a NavMeshAgent and an Animator"));
        EXPECT_FALSE(r.brain->Enabled());
        // Holds in the "no animator" case, where an agent exists and must not have been given a
        // path.
        if (r.agent) {
            EXPECT_FALSE(r.agent->HasPath() || r.agent->PathPending()) << "the agent was left alone";
        }
    }
}

TEST(TrexAITest, WithoutAPlayerItSwitchesOffSilently) {
    TrexRig r;
    // Removed before Activate, so the brain finds no object tagged as the player when it starts.
    r.player.SetTag("Untagged");
    LogCapture log;
    r.Activate();
    r.Frames(2);
    EXPECT_FALSE(r.brain->Enabled());
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
}

}  // namespace
