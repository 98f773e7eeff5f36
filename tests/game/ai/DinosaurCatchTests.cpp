// The dinosaur under the night manager: where a respawn puts it, the catch at its kill distance,
// a catch in the chase's very first step, and a catch the night manager ignores.
#include <gtest/gtest.h>

#include <vector>

#include "DinosaurRig.h"
#include "engine/core/Log.h"

using namespace Engine;
using State = DinosaurAI::AIState;
using Testing::DinosaurRig;
using Testing::DinosaurRigSettings;

namespace {

// One spawn point is enough to make the rig create the night manager. With none, rig.manager stays
// null and the tests here could not dereference it. A negative difficulty leaves the difficulty
// manager out.
DinosaurRigSettings Managed(int difficulty = -1) {
    DinosaurRigSettings s;
    s.spawnPoints = {{0, 0, 0}};
    s.difficulty = difficulty;
    return s;
}

// A state that already holds counts at once, since FramesUntil then returns 0; only its -1 on
// timeout gives false.
bool WaitForState(DinosaurRig& rig, State state, float seconds) {
    return rig.FramesUntil([&] { return rig.dinosaur.CurrentState() == state; }, seconds) >= 0;
}

TEST(DinosaurCatch, RespawnPicksItsOwnSpawnPointAndKeepsTheFacingItWasGiven) {
    const std::vector<Vec3> points = {{-20, 0, 0}, {0, 0, 20}, {20, 0, 0}};
    const std::vector<float> yaws = {0, 90, 180};
    // Position and facing may agree for a single seed, so only the total over the twelve seeds is
    // checked.
    int movedOn = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        DinosaurRigSettings s;
        s.seed = seed;
        s.spawnPoints = points;
        s.spawnYaws = yaws;
        DinosaurRig rig(s);
        rig.Frames(1);
        ASSERT_TRUE(rig.dinosaurObject.ActiveSelf()) << "the night manager switched it on";
        int at = -1, facing = -1;
        for (int i = 0; i < 3; ++i) {
            // The points lie at least 28 m apart and the yaws 90 degrees, so these tolerances let
            // at most one index match, while leaving room for the frame already run.
            if (glm::distance(rig.Position(), points[static_cast<std::size_t>(i)]) < 0.1f) at = i;
            const Vec3 forward = Math::Euler(0, yaws[static_cast<std::size_t>(i)], 0) * Vec3(0, 0, 1);
            if (Math::AngleBetween(rig.dinosaurObject.GetTransform().Forward(), forward) < 5) facing = i;
        }
        ASSERT_GE(at, 0);
        ASSERT_GE(facing, 0);
        movedOn += at != facing;
    }
    EXPECT_GT(movedOn, 0) << "some respawns end at another point than the one that gave the facing";
}

TEST(DinosaurCatch, CatchesAtItsKillDistanceAndStaysPaused) {
    struct Case {
        int difficulty;
        float range;
    };
    for (const Case& c : {Case{0, 2.5f}, Case{1, 2}, Case{3, 1.2f}}) {
        SCOPED_TRACE(c.difficulty);
        DinosaurRig rig(Managed(c.difficulty));
        rig.Frames(2);
        rig.ShowPlayer();
        ASSERT_TRUE(WaitForState(rig, State::Chasing, 1));
        float before = 0;
        // The catch is tested against the positions of the frame before.
        const float took = rig.FramesUntil(
            [&] {
                if (rig.dinosaur.IsPaused()) return true;
                // Written only while unpaused, so once the catch shows, it still holds the
                // distance from the check before it.
                before = glm::distance(rig.Position(), rig.player.GetTransform().Position());
                return false;
            },
            6);
        ASSERT_GE(took, 0);
        EXPECT_TRUE(rig.manager->IsPlayerDead());
        EXPECT_LE(before, c.range);
        // At difficulty 0 the distance must lie above 2.25 and at most 2.5. The upper bound rules
        // out an early catch, the lower one a dinosaur that runs on inside its range before
        // catching.
        EXPECT_GT(before, c.range - 0.25f);
        EXPECT_TRUE(rig.agent.IsStopped());

        rig.Frames(60);   // it brakes
        const Vec3 caughtAt = rig.Position();
        rig.Frames(600);
        EXPECT_EQ(rig.dinosaur.CurrentState(), State::Chasing);
        EXPECT_LT(glm::distance(rig.Position(), caughtAt), 1e-3f);
    }
}

TEST(DinosaurCatch, ACatchInTheChasesFirstStepLeavesNoChaseRunning) {
    DinosaurRig rig(Managed());
    rig.Frames(2);
    rig.ShowPlayer();
    ASSERT_TRUE(WaitForState(rig, State::Chasing, 1));
    // Losing 20 health forces a retreat, so the next wait is for that retreat to end.
    rig.dinosaur.ApplyDamageTriggerEffect(1, 20);   // cut the screech short; its cooldown runs on
    ASSERT_TRUE(WaitForState(rig, State::Advancing, 8));
    // Guards the premise below: if this took longer, the cooldown might be over and a new screech
    // could come before the catch.
    ASSERT_LT(rig.t.world.GetTime().GameTime(), 9);

    // Seen within the kill distance with no screech due: the chase's first step catches.
    rig.ShowPlayer(1);   // 1.8 m from its centre
    ASSERT_TRUE(WaitForState(rig, State::Chasing, 0.2f));
    ASSERT_TRUE(rig.manager->IsPlayerDead());
    EXPECT_TRUE(rig.dinosaur.IsPaused());
    // Opened only after the catch, so the retreat forced earlier cannot satisfy or spoil the check
    // below.
    LogCapture log;
    rig.Frames(600);   // longer than a chase
    EXPECT_EQ(rig.dinosaur.CurrentState(), State::Chasing);
    EXPECT_FALSE(log.Contains("Retreating with speed")) << "a chase ran on and ended in a retreat";
}

TEST(DinosaurCatch, ACatchTheNightManagerIgnoresLeavesTheDinosaurHunting) {
    DinosaurRig rig(Managed());
    rig.Frames(2);
    rig.ShowPlayer();
    ASSERT_TRUE(WaitForState(rig, State::Chasing, 1));
    // Far enough that no catch happens before the night is won, yet still on the floor, which
    // reaches 80 m from the origin.
    rig.player.GetTransform().SetPosition(rig.Position() + Vec3(0, 0, 70));
    rig.Frames(100);   // pursuing
    for (int i = 0; i < 50; ++i) rig.manager->Collect();   // the night is won: catches are ignored

    // Half a metre is well inside even the shortest kill distance tested above, 1.2 m. It must
    // come after the collecting, or the catch would count.
    rig.player.GetTransform().SetPosition(rig.Position() + rig.dinosaurObject.GetTransform().Forward() * 0.5f);
    rig.Frames(3);
    EXPECT_FALSE(rig.manager->IsPlayerDead());
    EXPECT_FALSE(rig.dinosaur.IsPaused());
    EXPECT_FALSE(rig.agent.IsStopped());
    EXPECT_EQ(rig.dinosaur.CurrentState(), State::Chasing);
}

}  // namespace
