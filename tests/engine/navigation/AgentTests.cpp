// The navigation agent on a small built level: planning, arrival, stopping, warps, partial paths.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "TestLevel.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Reads the agent from a frame step, where game code reads it.
struct FrameProbe : Component {
    // Must be set before the next frame, since OnFrame uses it without a check.
    NavMeshAgent* agent = nullptr;
    std::vector<bool> pending;
    // Frame steps run before the navigation step of the same frame, so a request made between two
    // frames is still seen as pending here, although it is planned by the time Frames returns.
    void OnFrame() override { pending.push_back(agent->PathPending()); }
};

class Agent : public ::testing::Test {
protected:
    Testing::TestWorld t;
    // Declared after the world because members are initialised in order and this reference comes
    // out of it.
    NavigationSystem& nav = t.world.AddSystem<NavigationSystem>();

    // A fatal failure in SetUp keeps the test body from running, so no test walks on a mesh that
    // was not built.
    void SetUp() override { ASSERT_TRUE(nav.Build(Testing::WalledFloorWithIsland())); }

    // The position is set before the component is added, because an agent on an active object
    // joins the mesh right where it stands. Pass an object to control its state first, such as an
    // inactive one.
    NavMeshAgent& AgentAt(const Vec3& at, GameObject* object = nullptr) {
        GameObject& o = object ? *object : t.world.CreateObject("Walker");
        o.GetTransform().SetPosition(at);
        return o.AddComponent<NavMeshAgent>();
    }
    static Vec3 Position(const NavMeshAgent& a) { return a.GetTransform().Position(); }

    // Steps until the agent has planned and come to rest, at most `seconds`; the time it took.
    float WalkToRest(NavMeshAgent& a, float seconds = 20) {
        float elapsed = 0;
        // Speed alone is not enough to tell rest, since an agent that has just been given a
        // destination stands still until it is planned; hence the pending check. When the limit is
        // reached the result is about `seconds`, so a walk that never ends shows up in the
        // caller's checks.
        do {
            t.Frames(1);
            elapsed += Testing::kFrame;
        } while ((a.PathPending() || glm::length(a.Velocity()) > 0) && elapsed < seconds);
        return elapsed;
    }
};

TEST_F(Agent, PathIsPendingUntilTheNextNavigationStepThenLeadsAroundTheWall) {
    NavMeshAgent& a = AgentAt({-5, 0, 0});
    auto& probe = t.world.CreateObject("Probe").AddComponent<FrameProbe>();
    probe.agent = &a;
    // Lets the world run once before the request, so the probe is already receiving frames when
    // the path is asked for.
    t.Frames(1);
    ASSERT_TRUE(a.SetDestination({5, 0, 0}));
    EXPECT_TRUE(a.PathPending());
    EXPECT_FALSE(a.HasPath());
    t.Frames(1);
    EXPECT_TRUE(probe.pending.back()) << "the frame after the request still sees it pending";
    EXPECT_FALSE(a.PathPending());
    ASSERT_TRUE(a.HasPath());
    EXPECT_EQ(a.PathStatus(), NavPathStatus::Complete);
    // Along the path, through the gap at z > 6: well over the 10 m straight line.
    EXPECT_GT(a.RemainingDistance(), 15);
    // Two straight legs past the wall's end at z = 6 measure 2 * sqrt(5² + 6²) = 15.6 m. Keeping
    // the agent's width clear of the corner adds a little, which the upper bound leaves room for.
    EXPECT_LT(a.RemainingDistance(), 18);
    WalkToRest(a);
    EXPECT_NEAR(glm::distance(Position(a), Vec3(5, 0, 0)), 0, 0.03f) << "and walks it";
}

TEST_F(Agent, RemainingDistanceShrinksToWithinTheStoppingDistance) {
    for (const float stopping : {0.0f, 1.5f}) {
        NavMeshAgent& a = AgentAt({-5, 0, -5});
        a.stoppingDistance = stopping;
        ASSERT_TRUE(a.SetDestination({-5, 0, 5}));
        // This frame both plans and starts the walk, so the loop below finds a speed above zero
        // and the distance is still close to 10 m.
        t.Frames(1);
        float previous = a.RemainingDistance();
        EXPECT_NEAR(previous, 10, 0.1f);
        bool shrinking = true;
        for (int i = 0; i < 600 && glm::length(a.Velocity()) > 0; ++i) {
            t.Frames(1);
            shrinking = shrinking && a.RemainingDistance() <= previous + 1e-4f;
            previous = a.RemainingDistance();
        }
        EXPECT_TRUE(shrinking) << stopping;
        // Compared exactly: an agent at rest has a velocity of zero and not a tiny remainder,
        // which WalkToRest relies on as well.
        EXPECT_EQ(glm::length(a.Velocity()), 0) << stopping;
        EXPECT_LE(a.RemainingDistance(), stopping + 1e-3f) << stopping;
        // With 1.5 m to keep, rest must lie between 1.45 and 1.501 m, so neither overshooting nor
        // stopping early passes.
        EXPECT_GE(a.RemainingDistance(), stopping - 0.05f) << "it brakes to rest at the stopping distance";
        EXPECT_TRUE(a.HasPath());
        // Destroy takes effect with the following frame, so the next round's agent does not share
        // the spot with this one.
        t.world.Destroy(a.Owner());
        t.Frames(1);
    }
}

TEST_F(Agent, MovesAtItsSpeedAndTurnsAtItsAngularSpeed) {
    NavMeshAgent& a = AgentAt({-8, 0, -5});
    a.speed = 2;
    ASSERT_TRUE(a.SetDestination({-2, 0, -5}));
    t.Frames(15);
    // Facing +x needs a 90 degree turn, which takes 0.75 s at this rate, so after 15 frames it is
    // still turning and the angle shows the rate itself.
    EXPECT_NEAR(a.GetTransform().EulerAngles().y, 30, 1) << "a quarter second at 120 degrees/s toward +x";
    // WalkToRest counts only its own frames, so the 15 already run are added. Reaching 2 m/s at 8
    // m/s² takes 0.25 s and loses half of that against full speed; braking loses the other half.
    const float took = 0.25f + WalkToRest(a);
    EXPECT_NEAR(Position(a).x, -2, 0.01f);
    // 6 m at 2 m/s, plus what speeding up and braking at 8 m/s² cost (0.25 s).
    EXPECT_NEAR(took, 3.25f, 0.1f);
    EXPECT_NEAR(glm::dot(a.GetTransform().Forward(), Vec3(1, 0, 0)), 1, 1e-3f);
}

TEST_F(Agent, StoppedAgentBrakesKeepsItsPathAndResumesIt) {
    NavMeshAgent& a = AgentAt({-8, 0, -8});
    ASSERT_TRUE(a.SetDestination({-8, 0, 8}));
    t.Frames(60);
    const float speedBefore = glm::length(a.Velocity());
    EXPECT_NEAR(speedBefore, a.speed, 1e-3f);
    a.Stop();
    EXPECT_TRUE(a.IsStopped());
    t.Frames(1);
    EXPECT_NEAR(glm::length(a.Velocity()), speedBefore - a.acceleration * Testing::kFrame, 1e-3f)
        << "slows at its acceleration";
    // One braking frame has already passed above, so the measured time is about a frame short of
    // speed / acceleration; the tolerance of two frames covers that and the rounding to whole
    // frames.
    const float braking = WalkToRest(a);
    EXPECT_NEAR(braking, speedBefore / a.acceleration, 2 * Testing::kFrame);
    const Vec3 rest = Position(a);
    const float remaining = a.RemainingDistance();
    t.Frames(30);
    EXPECT_EQ(Position(a), rest);
    EXPECT_TRUE(a.HasPath());
    EXPECT_FLOAT_EQ(a.RemainingDistance(), remaining);

    // No new destination is given: the walk goes on along the path kept while stopped.
    a.Resume();
    WalkToRest(a);
    EXPECT_NEAR(Position(a).z, 8, 0.01f);
    EXPECT_NEAR(a.RemainingDistance(), 0, 1e-3f);
}

TEST_F(Agent, ZeroVelocityOnAStoppedAgentHaltsItAtOnce) {
    NavMeshAgent& a = AgentAt({-8, 0, -8});
    ASSERT_TRUE(a.SetDestination({-8, 0, 8}));
    t.Frames(30);
    a.Stop();
    // Stop alone would let the agent glide on while it brakes. Clearing the velocity as well
    // removes that glide, so the position read next is already the final one.
    a.SetVelocity(Vec3(0));
    const Vec3 at = Position(a);
    t.Frames(5);
    EXPECT_EQ(Position(a), at);
    EXPECT_EQ(a.Velocity(), Vec3(0));
}

TEST_F(Agent, WarpClearsThePath) {
    NavMeshAgent& a = AgentAt({-8, 0, -8});
    ASSERT_TRUE(a.SetDestination({-8, 0, 8}));
    t.Frames(20);
    ASSERT_GT(a.RemainingDistance(), 0);
    // The target is 1 m above the floor; the agent is put on the nearest mesh point, at height 0.
    EXPECT_TRUE(a.Warp({-3, 1, 2}));
    EXPECT_FALSE(a.HasPath());
    EXPECT_FALSE(a.PathPending());
    EXPECT_EQ(a.RemainingDistance(), 0);
    EXPECT_EQ(a.Velocity(), Vec3(0));
    EXPECT_NEAR(glm::distance(Position(a), Vec3(-3, 0, 2)), 0, 0.03f) << "placed on the mesh";
    // The destination follows the warp, so nothing pulls the agent back toward the old goal at z =
    // 8.
    EXPECT_EQ(a.Destination(), Position(a));
    t.Frames(10);
    EXPECT_NEAR(glm::distance(Position(a), Vec3(-3, 0, 2)), 0, 0.03f) << "and stays there";

    LogCapture log;
    EXPECT_FALSE(a.Warp({std::numeric_limits<float>::quiet_NaN(), 0, 0}));
    // Counted before the next call, so the warning belongs to the NaN position alone.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_FALSE(a.Warp({40, 0, 40})) << "no mesh near";
    EXPECT_FALSE(a.IsOnNavMesh());
    // An agent that has ended up off the mesh comes back through a good warp, without being
    // disabled and enabled.
    EXPECT_TRUE(a.Warp({-3, 0, 2}));
    EXPECT_TRUE(a.IsOnNavMesh());
}

TEST_F(Agent, WarpOnAnInactiveObjectJoinsTheMeshThereWhenActivated) {
    GameObject& dino = t.world.CreateObject("Dino");
    dino.SetActive(false);
    NavMeshAgent& a = AgentAt({-8, 0, -8}, &dino);
    EXPECT_FALSE(a.IsOnNavMesh());
    // Succeeds although the agent is not on the mesh yet: the object is moved now, and activation
    // joins it at the new place instead of at the start.
    EXPECT_TRUE(a.Warp({4, 0.5f, -4}));
    EXPECT_NEAR(glm::distance(Position(a), Vec3(4, 0, -4)), 0, 0.03f);
    dino.SetActive(true);
    EXPECT_TRUE(a.IsOnNavMesh());
    EXPECT_EQ(a.RemainingDistance(), 0);
    ASSERT_TRUE(a.SetDestination({4, 0, 4}));
    WalkToRest(a);
    EXPECT_NEAR(glm::distance(Position(a), Vec3(4, 0, 4)), 0, 0.03f);
}

TEST_F(Agent, UnreachableIslandGivesAPartialPathToTheNearestReachablePoint) {
    NavMeshAgent& a = AgentAt({5, 0, 0});
    ASSERT_TRUE(a.SetDestination({16, 0, 0})) << "the island is on the mesh";
    t.Frames(1);
    EXPECT_EQ(a.PathStatus(), NavPathStatus::Partial);
    // Planning replaces the requested (16, 0, 0) by the end of the partial path. The floor ends at
    // x = 10 and the mesh stays short of that by the agent's radius. RemainingDistance counts to
    // this point, so it still reaches 0 and code waiting for arrival is not left hanging.
    EXPECT_NEAR(a.Destination().x, 9.5f, 0.2f) << "the floor's edge facing the island";
    EXPECT_NEAR(a.Destination().z, 0, 0.2f);
    WalkToRest(a);
    EXPECT_NEAR(glm::distance(Position(a), a.Destination()), 0, 0.01f);
    EXPECT_NEAR(a.RemainingDistance(), 0, 1e-3f);
}

TEST_F(Agent, DestinationsAreRefusedOffTheMeshOrWhenNotFinite) {
    NavMeshAgent& a = AgentAt({-5, 0, 0});
    const Vec3 start = Position(a);
    LogCapture log;
    EXPECT_FALSE(a.SetDestination({40, 0, 40})) << "no mesh point near";
    EXPECT_FALSE(a.SetDestination({0, std::numeric_limits<float>::infinity(), 0}));
    EXPECT_FALSE(a.PathPending());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    t.Frames(10);
    EXPECT_EQ(Position(a), start);
}

TEST_F(Agent, TimeScaleZeroFreezesTheAgent) {
    NavMeshAgent& a = AgentAt({-8, 0, -8});
    ASSERT_TRUE(a.SetDestination({-8, 0, 8}));
    t.Frames(30);
    const Vec3 at = Position(a);
    t.world.GetTime().SetTimeScale(0);
    // Accepted while time stands still, but only queued, as frames go on without navigation steps.
    // Once time runs again this newer goal at z = 0 wins over the first one at z = 8.
    ASSERT_TRUE(a.SetDestination({-8, 0, 0}));
    t.Frames(30);
    EXPECT_EQ(Position(a), at);
    EXPECT_TRUE(a.PathPending()) << "no navigation step has run";
    t.world.GetTime().SetTimeScale(1);
    WalkToRest(a);
    EXPECT_NEAR(Position(a).z, 0, 0.01f);
}

TEST_F(Agent, MovedObjectRejoinsAndKeepsItsDestination) {
    NavMeshAgent& a = AgentAt({-8, 0, -8});
    ASSERT_TRUE(a.SetDestination({-8, 0, 8}));
    t.Frames(10);
    // Moving the transform directly differs from Warp: the agent notices in the next frame, joins
    // the mesh at the new place and plans again to its old destination.
    a.GetTransform().SetPosition({-4, 0, 4});
    t.Frames(1);
    EXPECT_TRUE(a.IsOnNavMesh());
    WalkToRest(a);
    EXPECT_NEAR(glm::distance(Position(a), Vec3(-8, 0, 8)), 0, 0.03f);
}

TEST_F(Agent, DisabledAgentLeavesTheMeshAndDropsItsPath) {
    NavMeshAgent& a = AgentAt({-8, 0, -8});
    ASSERT_TRUE(a.SetDestination({-8, 0, 8}));
    t.Frames(10);
    a.SetEnabled(false);
    EXPECT_FALSE(a.IsOnNavMesh());
    EXPECT_FALSE(a.HasPath());
    const Vec3 at = Position(a);
    t.Frames(10);
    EXPECT_EQ(Position(a), at);
    a.SetEnabled(true);
    EXPECT_TRUE(a.IsOnNavMesh());
    // Enabling joins the mesh again but does not bring back the dropped path, so the caller has to
    // set the destination anew.
    EXPECT_FALSE(a.HasPath());
}

TEST(AgentWithoutSystem, StaysOffTheMeshWithAnError) {
    Testing::TestWorld t;
    LogCapture log;
    NavMeshAgent& a = t.world.CreateObject("Lonely").AddComponent<NavMeshAgent>();
    EXPECT_EQ(log.CountContaining("no navigation system"), 1u);
    EXPECT_FALSE(a.IsOnNavMesh());
    EXPECT_FALSE(a.SetDestination({1, 0, 1}));
    // Frames must also pass without trouble for an agent that has no system to serve it.
    t.Frames(2);
}

}  // namespace
