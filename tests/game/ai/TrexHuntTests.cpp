// The T-Rex under the real night manager: a catch during the roar, and a whole hunt on the small
// level, from the first leg to the catch at the kill distance.
#include <gtest/gtest.h>

#include <vector>

#include "TrexRig.h"
#include "game/night/GameManager.h"

using namespace Engine;
using Testing::TrexRig;

namespace {

// The night manager with the T-Rex as its one predator and one spawn point; the T-Rex is placed
// and switched on at the manager's first frame.
GameManager& NightManager(TrexRig& r, const Vec3& spawn = TrexRig::Spawn) {
    GameObject& point = r.t.world.CreateObject("SpawnPoint");
    point.GetTransform().SetPosition(spawn);
    GameObject& night = r.t.world.CreateObject("Night");
    auto& manager = night.AddComponent<GameManager>();
    manager.sceneEnemies = {r.brain};
    manager.spawnPoints = {point};
    return manager;
}

TEST(TrexHuntTest, APlayerCloseEnoughIsCaughtDuringTheRoarAndTheTrexStaysFrozen) {
    TrexRig r;
    GameManager& manager = NightManager(r);
    r.Frames(2);
    ASSERT_TRUE(r.trex.ActiveSelf()) << "the night manager switched it on";
    ASSERT_FALSE(manager.IsPlayerDead());

    r.Show(1.9f);   // within the Medium kill distance of 2
    r.Frames(1);
    EXPECT_TRUE(manager.IsPlayerDead()) << "caught in the frame it saw the player";
    EXPECT_EQ(r.brain->CurrentState(), AIState::Chasing) << "the catch leaves the state as it was";
    EXPECT_EQ(r.AnimatorFlags(), (TrexRig::Flags{false, false, true, false})) << "the roar is cut off";

    const Vec3 at = r.Position();
    r.Seconds(0.6f);
    EXPECT_EQ(r.Played("roar"), 1u) << "the delayed roar still sounds";
    r.Seconds(3);
    EXPECT_EQ(r.Position(), at);
    EXPECT_TRUE(r.agent->IsStopped());
    EXPECT_EQ(r.Played("walk") + r.Played("run"), 0u);
}

TEST(TrexHuntTest, HuntsPredictsSeesRoarsChasesAndCatchesAWalkingPlayer) {
    TrexRig r;
    // Far enough from the wall that its first leg, drawn around itself, stays on its own side.
    GameManager& manager = NightManager(r, {0, 0, -20});
    std::vector<AIState> visited;
    bool roared = false;
    float caughtAt = -1;
    float x = 0, direction = 1;
    for (float time = 0; time < 120 && caughtAt < 0; time += Testing::kFrame) {
        // Behind the wall, pacing along it at 1 m/s.
        x += direction * Testing::kFrame;
        if (std::abs(x) > 4) direction = -direction;
        if (!manager.IsPlayerDead()) r.PlacePlayer({x, 0, 8});
        r.Frames(1);
        if (visited.empty() || visited.back() != r.brain->CurrentState()) visited.push_back(r.brain->CurrentState());
        roared = roared || r.animator->GetBool("Roar");
        if (manager.IsPlayerDead()) caughtAt = time;
    }
    ASSERT_GE(caughtAt, 0) << "no catch in two minutes";
    ASSERT_GE(visited.size(), 4u);
    EXPECT_EQ(visited[0], AIState::Hunting);
    EXPECT_EQ(visited[1], AIState::Predicting);
    EXPECT_EQ(visited[2], AIState::Hunting) << "the leg toward the prediction";
    EXPECT_EQ(visited.back(), AIState::Chasing);
    EXPECT_TRUE(roared);
    EXPECT_LE(glm::distance(r.Position(), r.player.GetTransform().Position()), r.brain->CurrentAttackRange());
    EXPECT_GE(r.Played("roar"), 1u);
    EXPECT_GE(r.Played("walk"), 1u) << "walked the hunting legs";
    EXPECT_GE(r.Played("run"), 1u) << "ran the chase";
}

}  // namespace
