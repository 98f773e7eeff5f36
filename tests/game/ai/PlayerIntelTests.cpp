// The T-Rex's record of the player: when it samples, the mean velocity it keeps, whether the player
// faces the T-Rex, and what a reset forgets.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/ai/AICommon.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Feeds the player record hand-picked time steps and transforms, then checks what it stores,
// without a T-Rex brain. Each test builds its own scene and calls Analyze directly, so the steps
// passed in are the whole clock and no world frame runs. The T-Rex stands at z = 20, away from the
// origin, so a position left by a reset can be told from one sampled off the player.
struct IntelScene {
    Testing::TestWorld t;
    Transform& player = t.world.CreateObject("Player").GetTransform();
    Transform& trex = t.world.CreateObject("Trex").GetTransform();
    PlayerIntel intel;

    IntelScene() { trex.SetPosition({0, 0, 20}); }
};

TEST(PlayerIntelTest, SamplesOnceTheTimerReachesAQuarterSecondAndAveragesOverIt) {
    struct Case {
        const char* name;
        std::vector<float> steps;   // frame time steps; the player walks 1 m along x per step
        int samples;
        float lastInterval;         // the timer value the last sample divided by
    };
    const Case cases[] = {
        {"below the interval", {0.2f}, 0, 0},
        {"at the interval", {0.25f}, 1, 0.25f},
        {"one frame from 0.2 to 0.45", {0.2f, 0.25f}, 1, 0.45f},
        {"a paused game never samples", {0, 0, 0, 0}, 0, 0},
        {"the timer starts over after a sample", {0.3f, 0.1f, 0.1f}, 1, 0.3f},
        {"two samples", {0.3f, 0.1f, 0.15f}, 2, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntelScene s;
        s.intel.Reset(s.trex);
        s.player.SetPosition({0, 0, 0});
        int samples = 0;
        // Reset has just stored the T-Rex's position here, so the first sample's distance counts
        // from z = 20, not from where the player stood.
        Vec3 previous = s.intel.lastKnownPosition, sampledFrom = previous;
        float x = 0, sinceSample = 0, lastInterval = 0;
        for (float dt : c.steps) {
            x += 1;
            sinceSample += dt;
            s.player.SetPosition({x, 0, 0});
            s.intel.Analyze(&s.player, &s.trex, dt);
            // A sample is recognised by the stored position changing, which works because the
            // player moves 1 m every step. With steps 0.3, 0.1, 0.15 it changes at the first and
            // third, and the second mean is 2 m / 0.25 s = 8.
            if (s.intel.lastKnownPosition != previous) {
                ++samples;
                lastInterval = sinceSample;
                EXPECT_EQ(s.intel.lastKnownPosition, Vec3(x, 0, 0));
                const Vec3 expected = (Vec3(x, 0, 0) - sampledFrom) / sinceSample;
                EXPECT_NEAR(s.intel.lastKnownVelocity.x, expected.x, 1e-4f);
                sampledFrom = previous = s.intel.lastKnownPosition;
                sinceSample = 0;
            }
        }
        EXPECT_EQ(samples, c.samples);
        EXPECT_NEAR(lastInterval, c.lastInterval, 1e-6f);
    }
}

TEST(PlayerIntelTest, TheFirstSampleMeasuresFromWhereTheResetLeftIt) {
    IntelScene s;
    s.intel.Reset(s.trex);
    s.player.SetPosition({0, 0, 15});
    s.intel.Analyze(&s.player, &s.trex, 0.25f);
    EXPECT_EQ(s.intel.lastKnownVelocity, Vec3(0, 0, -20)) << "from the T-Rex's own position, 5 m in 0.25 s";
}

// Yaw 0 faces +z, straight at the T-Rex, so the yaw is the angle off target. On the same spot
// there is no direction to compare, and the answer is false.
TEST(PlayerIntelTest, LookingTowardsTheTrexMeansWithinSixtyDegrees) {
    struct Case {
        const char* name;
        float playerYaw;
        Vec3 playerAt;
        bool looking;
    };
    const Case cases[] = {
        {"straight at it", 0, {0, 0, 0}, true},
        {"59 degrees off", 59, {0, 0, 0}, true},
        {"61 degrees off", 61, {0, 0, 0}, false},
        {"away from it", 180, {0, 0, 0}, false},
        {"standing where it stands", 0, {0, 0, 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntelScene s;
        s.player.SetPosition(c.playerAt);
        s.player.SetEulerAngles({0, c.playerYaw, 0});
        s.intel.Analyze(&s.player, &s.trex, 0.25f);
        EXPECT_EQ(s.intel.isLookingTowardsAI, c.looking);
    }
}

TEST(PlayerIntelTest, MissingTransformsChangeNothingAndResetForgetsThePlayer) {
    IntelScene s;
    s.player.SetPosition({3, 0, 4});
    // One second is four times the interval: had either call run the timer, the 0.1 s step below
    // would sample at once.
    s.intel.Analyze(nullptr, &s.trex, 1);
    s.intel.Analyze(&s.player, nullptr, 1);
    EXPECT_EQ(s.intel.lastKnownPosition, Vec3(0)) << "and the timer did not run either";
    s.intel.Analyze(&s.player, &s.trex, 0.1f);
    EXPECT_EQ(s.intel.lastKnownPosition, Vec3(0));

    s.intel.Analyze(&s.player, &s.trex, 0.2f);
    // 0.1 + 0.2 = 0.3 s gives a sample. Asserted, because the checks after the reset prove nothing
    // unless position and facing were set first.
    ASSERT_EQ(s.intel.lastKnownPosition, Vec3(3, 0, 4));
    ASSERT_TRUE(s.intel.isLookingTowardsAI);
    s.intel.Analyze(&s.player, &s.trex, 0.2f);   // part of an interval the reset drops

    s.intel.Reset(s.trex);
    EXPECT_EQ(s.intel.lastKnownPosition, Vec3(0, 0, 20));
    EXPECT_EQ(s.intel.lastKnownVelocity, Vec3(0));
    EXPECT_FALSE(s.intel.isLookingTowardsAI);
    // With the dropped 0.2 s still counted this would reach 0.4 s and store the player's position.
    s.intel.Analyze(&s.player, &s.trex, 0.2f);
    EXPECT_EQ(s.intel.lastKnownPosition, Vec3(0, 0, 20)) << "the timer started over";
}

}  // namespace
