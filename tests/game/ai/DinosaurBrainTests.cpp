// The dinosaur's brain without fire: its speeds and retreat distances, the chase length and speed
// per difficulty, the screech cooldown, sight through either sensor, its animator flags and
// footsteps, and what it does without a player or without eyes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DinosaurRig.h"
#include "engine/core/Log.h"

using namespace Engine;
using State = DinosaurAI::AIState;
using Testing::DinosaurRig;
using Testing::DinosaurRigSettings;

namespace {

// Waits for the state, at most `seconds`; true when it came.
bool WaitForState(DinosaurRig& rig, State state, float seconds) {
    return rig.FramesUntil([&] { return rig.dinosaur.CurrentState() == state; }, seconds) >= 0;
}

TEST(DinosaurBrain, SpeedsAndRetreatDistanceOnMedium) {
    DinosaurRig rig;
    rig.Frames(3);
    EXPECT_EQ(rig.dinosaur.CurrentState(), State::Advancing);
    EXPECT_FLOAT_EQ(rig.agent.speed, 3.6f);

    rig.ShowPlayer();
    ASSERT_TRUE(WaitForState(rig, State::Chasing, 1));
    EXPECT_TRUE(rig.animator.GetBool("Screech"));
    rig.Frames(100);   // past the screech
    EXPECT_FALSE(rig.animator.GetBool("Screech"));
    EXPECT_FLOAT_EQ(rig.agent.speed, 6);

    // A player far off, so that the chase ends with the dinosaur between the two.
    rig.player.GetTransform().SetPosition(rig.Position() + Vec3(0, 0, 70));
    LogCapture log;
    ASSERT_TRUE(WaitForState(rig, State::Retreating, 8));
    EXPECT_FLOAT_EQ(rig.agent.speed, 12);
    EXPECT_TRUE(log.Contains("Retreating with speed: 12"));
    EXPECT_NEAR(glm::distance(rig.agent.Destination(), rig.Position()), 35, 0.1f);
    EXPECT_LT(rig.agent.Destination().z, rig.Position().z) << "away from the player";

    // Every burn during the retreat restarts it one step faster and two metres farther, up to 6.
    const float expected[] = {13, 14, 15, 16, 17, 18, 18, 18};
    for (float speed : expected) {
        rig.dinosaur.ApplyDamageTriggerEffect(0.02f, 4);
        EXPECT_FLOAT_EQ(rig.agent.speed, speed);
        EXPECT_NEAR(glm::distance(rig.agent.Destination(), rig.Position()), 35 + 2 * (speed - 12), 0.1f);
    }
    EXPECT_TRUE(log.Contains("Retreating with speed: 18"));
    EXPECT_EQ(log.CountContaining("Attacked while retreating! Finding a new, faster escape route."), 8u);
}

TEST(DinosaurBrain, ChaseLengthAndSpeedFollowTheDifficulty) {
    struct Case {
        int difficulty;   // -1: no difficulty manager
        float chaseSeconds;
        float chaseSpeed;
        bool warns;
    };
    const Case cases[] = {
        {0, 6, 5, false}, {1, 7, 6, false}, {2, 8, 7, false}, {3, 9, 8, false},
        {-1, 7, 6, false}, {7, 7, 6, true},   // a value stored from outside plays Medium
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        LogCapture log;
        DinosaurRigSettings settings;
        settings.difficulty = c.difficulty;
        DinosaurRig rig(settings);
        rig.ShowPlayer();
        ASSERT_TRUE(WaitForState(rig, State::Chasing, 1));
        rig.Frames(100);
        EXPECT_FLOAT_EQ(rig.agent.speed, c.chaseSpeed);
        // The whole chase: the first screech, then the pursuit.
        const float lasted = rig.FramesUntil([&] { return rig.dinosaur.CurrentState() == State::Retreating; }, 12);
        EXPECT_NEAR(100 * Testing::kFrame + lasted, 1.5f + c.chaseSeconds, 3 * Testing::kFrame);
        EXPECT_EQ(log.Count(LogLevel::Warning) > 0, c.warns);
    }
}

TEST(DinosaurBrain, ScreechesOnlyOnceTheCooldownHasPassed) {
    // A small floor keeps the retreats short.
    DinosaurRigSettings settings;
    settings.floorHalf = 12;
    DinosaurRig rig(settings);
    float lastScreech = -99;
    for (int chase = 0; chase < 5; ++chase) {
        SCOPED_TRACE(chase);
        ASSERT_TRUE(WaitForState(rig, State::Advancing, 12));
        rig.ShowPlayer();
        ASSERT_TRUE(WaitForState(rig, State::Chasing, 0.5f));
        const float now = rig.t.world.GetTime().GameTime();
        const bool screeched = rig.animator.GetBool("Screech");
        EXPECT_EQ(screeched, now - lastScreech > 10);
        EXPECT_EQ(rig.agent.IsStopped(), screeched) << "the pursuit starts at once without a screech";
        if (screeched) lastScreech = now;
        if (chase == 4) break;
        rig.dinosaur.ApplyDamageTriggerEffect(1, 20);   // enough to force a retreat
        ASSERT_EQ(rig.dinosaur.CurrentState(), State::Retreating);
    }
    EXPECT_GT(lastScreech, 10) << "the run reached a second screech";
}

TEST(DinosaurBrain, EitherSensorSeesButOnlyWhileThePrimaryIsOn) {
    DinosaurRig rig;
    auto& back = rig.t.world.CreateObject("BackEyes", &rig.dinosaurObject).AddComponent<LineOfSightSensor>();
    back.GetTransform().SetLocalPosition({0, 1.5f, -0.8f});
    back.GetTransform().SetLocalEulerAngles({0, 180, 0});
    rig.dinosaur.SecondaryVisionSensor = back;
    rig.Frames(2);   // the advance has switched both sensors on

    rig.eyes.SetEnabled(false);
    rig.player.GetTransform().SetPosition({0, 0, -6});   // behind the dinosaur
    rig.Frames(5);
    EXPECT_EQ(rig.dinosaur.CurrentState(), State::Advancing) << "the primary's switch gates all sight";
    rig.eyes.SetEnabled(true);
    EXPECT_TRUE(WaitForState(rig, State::Chasing, 0.2f));
}

TEST(DinosaurBrain, AnimatorFlagsFollowTheAgentAndTheScreechReadBack) {
    struct Case {
        const char* name;
        float speed;   // the agent's set speed; the chase speed is 6
        bool moving;
        bool screech;  // set from outside, as the screech sets it
        bool walk, run, idle;
    };
    const Case cases[] = {
        {"walking", 3.6f, true, false, true, false, false},
        {"running", 5.5f, true, false, false, true, false},
        {"moving while screeching", 5.5f, true, true, false, false, false},
        {"still", 3.6f, false, false, false, false, true},
        {"still while screeching", 3.6f, false, true, false, false, false},
    };
    DinosaurRig rig;
    rig.Frames(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.agent.speed = c.speed;
        if (c.moving) {
            rig.agent.Resume();
            rig.agent.SetDestination({0, 0, 60});
            rig.Frames(20);
        } else {
            rig.agent.Stop();
            rig.agent.SetVelocity(Vec3(0));
        }
        rig.animator.SetBool("Screech", c.screech);
        rig.Frames(1);
        EXPECT_EQ(rig.animator.GetBool("Walk"), c.walk);
        EXPECT_EQ(rig.animator.GetBool("Run"), c.run);
        EXPECT_EQ(rig.animator.GetBool("Idle"), c.idle);
    }
}

TEST(DinosaurBrain, SwitchedOffMidScreechItWalksAgainAfterItsRespawn) {
    DinosaurRig rig;
    rig.ShowPlayer();
    rig.Frames(20);
    ASSERT_TRUE(rig.animator.GetBool("Screech"));

    rig.dinosaurObject.SetActive(false);   // the night ends during the screech
    rig.player.GetTransform().SetPosition({0, 0, -30});
    rig.dinosaurObject.SetActive(true);    // the next night
    rig.dinosaur.Respawn();
    rig.Frames(30);
    EXPECT_EQ(rig.dinosaur.CurrentState(), State::Advancing);
    EXPECT_FALSE(rig.animator.GetBool("Screech"));
    EXPECT_TRUE(rig.animator.GetBool("Walk")) << "it advances on its feet, not frozen in the screech";
}

TEST(DinosaurBrain, FootstepsWalkWhileAdvancingAndRunWhileChasing) {
    DinosaurRig rig;
    rig.Frames(30);   // under way
    const std::size_t walksBefore = rig.Played("walk");
    rig.Frames(240);
    EXPECT_NEAR(static_cast<float>(rig.Played("walk") - walksBefore), 4 / 0.8f, 1);
    EXPECT_EQ(rig.Played("run"), 0u);

    rig.ShowPlayer();
    ASSERT_TRUE(WaitForState(rig, State::Chasing, 1));
    rig.player.GetTransform().SetPosition(rig.Position() + Vec3(0, 0, 70));
    rig.Frames(120);   // the screech, standing still, then the pursuit under way
    EXPECT_EQ(rig.Played("screech"), 1u);
    const std::size_t runsBefore = rig.Played("run");
    rig.Frames(240);
    EXPECT_NEAR(static_cast<float>(rig.Played("run") - runsBefore), 4 / 0.4f, 1);
}

TEST(DinosaurBrain, WithoutAPlayerItSwitchesItselfOff) {
    DinosaurRigSettings settings;
    settings.playerTagged = false;
    LogCapture log;
    DinosaurRig rig(settings);
    rig.Frames(3);
    EXPECT_EQ(log.CountContaining("Player not found! AI will be disabled."), 1u);
    EXPECT_FALSE(rig.dinosaur.Enabled());
}

TEST(DinosaurBrain, WithoutItsEyesItNeverSeesThePlayer) {
    DinosaurRigSettings settings;
    settings.eyes = false;
    LogCapture log;
    DinosaurRig rig(settings);
    rig.ShowPlayer();
    rig.Frames(120);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(rig.dinosaur.CurrentState(), State::Advancing);
    EXPECT_GT(glm::length(rig.agent.Velocity()), 0.2f) << "it still advances";
}

}  // namespace
