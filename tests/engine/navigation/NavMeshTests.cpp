// Building the mesh from the agent's limits, and nearest-point sampling.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "TestLevel.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Builds meshes from small sets of boxes and triangles and checks which points end up on them.
// Geometry goes through NavigationSystem::Build, and the result is read back with SamplePosition
// or by planning an agent's path. Sampling tells whether a surface is part of the mesh, while the
// path status tells whether a walk gets there, and the two can differ. Bad geometry and bad sample
// points are refused with a false result and counted log messages. The last test looks at the
// geometry container alone, without a world.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Unlike a fixture with a ready level, this one builds no mesh, so each test can choose its
// geometry and can place agents before any mesh exists.
class NavMeshBuild : public ::testing::Test {
protected:
    Testing::TestWorld t;
    NavigationSystem& nav = t.world.AddSystem<NavigationSystem>();

    NavMeshAgent& AgentAt(const Vec3& at) {
        GameObject& o = t.world.CreateObject("Walker");
        o.GetTransform().SetPosition(at);
        return o.AddComponent<NavMeshAgent>();
    }
};

TEST_F(NavMeshBuild, SurfacesFollowTheAgentsSlopeClimbAndHeight) {
    NavGeometry g = Testing::Floor(20);
    struct Feature {
        const char* name;
        Vec3 center, halfExtents;
        float tiltDegrees;   // about z
        bool walkable;       // its top is part of the mesh
        bool reachable;      // and a walk from the floor gets there
    };
    // The heights put each feature on the floor. The 30 degree ramp is 3 m half-long, so its low
    // end lies 3 * sin 30 = 1.5 m below its centre, at y = 0; at 60 degrees that is 2.6 m. The
    // steps' tops are at 0.3 and 0.8 m. The higher step is mesh on its own, but too high to climb,
    // so it is walkable and not reachable.
    const Feature features[] = {
        {"30 degree ramp", {-10, 1.5f, -10}, {3, 0.1f, 1.5f}, 30, true, true},
        {"60 degree ramp", {10, 2.6f, -10}, {3, 0.1f, 1.5f}, 60, false, false},
        {"0.3 m step", {-10, 0.15f, 10}, {2, 0.15f, 2}, 0, true, true},
        {"0.8 m step", {0, 0.4f, 10}, {2, 0.4f, 2}, 0, true, false},
    };
    for (const Feature& f : features) g.AddBox(f.center, f.halfExtents, Math::Euler(0, 0, f.tiltDegrees));
    // A slab 1.5 m over the floor: too low to stand under.
    g.AddBox({10, 1.6f, 10}, {2.5f, 0.1f, 2.5f});
    ASSERT_TRUE(nav.Build(g));

    NavMeshAgent& agent = AgentAt({0, 0, -2});
    ASSERT_TRUE(agent.IsOnNavMesh());
    for (const Feature& f : features) {
        // The middle of the top face: half the thickness along the box's own up axis, turned by
        // the tilt. For the 0.3 m step that is y = 0.15 + 0.15 = 0.3.
        const Vec3 top = f.center + Math::Euler(0, 0, f.tiltDegrees) * Vec3(0, f.halfExtents.y, 0);
        NavHit hit;
        // The reach of 0.2 m is less than the gap from each top to the floor, so the floor cannot
        // answer in place of the feature.
        EXPECT_EQ(nav.SamplePosition(top, hit, 0.2f), f.walkable) << f.name;
        if (!f.walkable) continue;
        ASSERT_TRUE(agent.SetDestination(top)) << f.name;
        t.Frames(1);
        EXPECT_EQ(agent.PathStatus(), f.reachable ? NavPathStatus::Complete : NavPathStatus::Partial) << f.name;
        // Puts the agent back on the floor without a path, so every feature is judged from the
        // same start.
        agent.Warp({0, 0, -2});
    }
    NavHit hit;
    EXPECT_FALSE(nav.SamplePosition({10, 0, 10}, hit, 0.2f)) << "the floor under the low slab";
    EXPECT_TRUE(nav.SamplePosition({10, 1.7f, 10}, hit, 0.2f)) << "the slab's own top";
}

TEST_F(NavMeshBuild, SamplingHonoursTheStraightLineDistance) {
    ASSERT_TRUE(nav.Build(Testing::Floor()));
    // The mesh's corner nearest to -x -z lies inside the floor's by about the agent's radius,
    // and within half a cell height of the floor's top.
    NavHit corner;
    // The query lies far outside, so the nearest mesh point is the corner itself. The offsets
    // below start from this measured point and thus do not depend on the exact cell size or
    // radius.
    ASSERT_TRUE(nav.SamplePosition({-30, 0, -30}, corner, 100));
    EXPECT_NEAR(corner.position.x, -9.3f, 0.3f);
    EXPECT_NEAR(corner.position.z, -9.3f, 0.3f);
    EXPECT_NEAR(corner.position.y, 0, nav.Settings().cellHeight / 2 + 1e-4f);

    struct Case {
        Vec3 offset;   // from the corner
        float maxDistance;
        bool found;
    };
    // The diagonal rows tell a radius from a box: (-4, -4) is sqrt(32) = 5.66 m away, though each
    // axis is within 5, while (-3, -3) is 4.24 m away and is found. A negative distance finds
    // nothing, even on the mesh itself.
    const Case cases[] = {
        {{-4, 0, -4}, 5, false},   // inside a 5 m search box, 5.66 m away
        {{-4, 0, -4}, 6, true},
        {{-3, 0, -3}, 5, true},
        {{0, 3, 0}, 2.9f, false},  // straight above
        {{0, 3, 0}, 3.1f, true},
        {{2, 0, 2}, 0, true},      // on the mesh: distance 0 is within 0
        {{0, 0, 0}, -1, false},
    };
    for (const Case& c : cases) {
        NavHit hit;
        const Vec3 point = corner.position + c.offset;
        ASSERT_EQ(nav.SamplePosition(point, hit, c.maxDistance), c.found)
            << c.offset.x << "," << c.offset.y << "," << c.offset.z << " within " << c.maxDistance;
        if (!c.found) continue;
        // The reported distance must belong to the returned point, not to a search box or a cell.
        EXPECT_NEAR(hit.distance, glm::distance(point, hit.position), 1e-4f);
        EXPECT_LE(hit.distance, c.maxDistance + 1e-4f);
    }
}

TEST_F(NavMeshBuild, NonFiniteOrFarOutSamplePointIsRefusedWithAWarning) {
    ASSERT_TRUE(nav.Build(Testing::Floor()));
    LogCapture log;
    NavHit hit;
    EXPECT_FALSE(nav.SamplePosition({NaN, 0, 0}, hit, 5));
    EXPECT_FALSE(nav.SamplePosition({0, std::numeric_limits<float>::infinity(), 0}, hit, 5));
    // Finite, but so far out that squared distances overflow.
    EXPECT_FALSE(nav.SamplePosition({1e20f, 0, 0}, hit, std::numeric_limits<float>::infinity()));
    // One warning for each refused call. The last of them is finite, but 1e20 squared is 1e40,
    // above the float maximum of about 3.4e38.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(nav.SamplePosition({0, 0, 0}, hit, std::numeric_limits<float>::infinity()))
        << "an unbounded distance still finds the mesh";
}

TEST_F(NavMeshBuild, NoWalkableGeometryBuildsNoMeshAndSaysSoOnce) {
    // Placed before any mesh exists; it stays off the mesh through both failed builds and joins by
    // itself when a build succeeds.
    NavMeshAgent& agent = AgentAt({0, 0, 0});
    NavGeometry wallOnly;
    // The box has a level top but is marked blocked, and the triangle stands upright, so there is
    // geometry but nothing to walk on. That must end the same way as no geometry at all.
    wallOnly.AddBox({0, 0, 0}, {0.1f, 0.1f, 0.1f}, Math::Identity(), NavAreaBlocked);
    wallOnly.AddTriangle({0, 0, 0}, {0, 3, 0}, {0, 0, 3});   // vertical
    for (const NavGeometry& g : {NavGeometry{}, wallOnly}) {
        LogCapture log;
        EXPECT_FALSE(nav.Build(g));
        t.Frames(3);
        EXPECT_FALSE(nav.HasMesh());
        EXPECT_FALSE(agent.IsOnNavMesh());
        NavHit hit;
        EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, hit, 100));
        EXPECT_EQ(log.CountContaining("no walkable geometry"), 1u);
        // The only entry after three frames: neither the steps nor the waiting agent repeat the
        // message.
        EXPECT_EQ(log.Entries().size(), 1u);
    }
    LogCapture log;
    EXPECT_FALSE(agent.SetDestination({1, 0, 1}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "a destination off the mesh is an error, not a crash";

    // A mesh built later takes in the agents that are already there.
    ASSERT_TRUE(nav.Build(Testing::Floor()));
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.SetDestination({1, 0, 1}));
}

TEST_F(NavMeshBuild, MalformedGeometryIsRefusedWithAnError) {
    struct Case {
        const char* name;
        NavGeometry geometry;
    };
    // Each case breaks one rule of a floor that is good otherwise, so the refusal can only come
    // from that rule. The last one gives two area marks for twelve triangles.
    NavGeometry strayIndex = Testing::Floor();
    strayIndex.indices.back() = 999;
    NavGeometry partTriangle = Testing::Floor();
    partTriangle.indices.pop_back();
    NavGeometry nanVertex = Testing::Floor();
    nanVertex.vertices[0].x = NaN;
    NavGeometry shortAreas = Testing::Floor();
    shortAreas.areas = {1, 1};
    const Case cases[] = {{"index out of range", strayIndex}, {"partial triangle", partTriangle},
                          {"vertex not finite", nanVertex}, {"areas per triangle", shortAreas}};
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(nav.Build(c.geometry)) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.name;
    }
}

TEST(NavGeometryTest, BoxesFaceOutAndMirroringKeepsThem) {
    // Every triangle of a box faces away from its centre, also after a mirroring transform.
    NavGeometry box;
    box.AddBox({1, 2, 3}, {1, 2, 3}, Math::Euler(10, 20, 30));
    NavGeometry mirrored;
    // Mirroring one axis reverses the winding of every triangle. Append has to turn them back, or
    // the normals would point inward and floors would face down.
    mirrored.Append(box, glm::scale(glm::mat4(1), Vec3(-1, 1, 1)));
    for (const NavGeometry* g : {&box, &mirrored}) {
        ASSERT_EQ(g->TriangleCount(), 12u);
        Vec3 centre(0);
        // The average of the vertices is the box's centre wherever it was moved, turned or
        // mirrored.
        for (const Vec3& v : g->vertices) centre += v / static_cast<float>(g->vertices.size());
        for (std::size_t i = 0; i < g->TriangleCount(); ++i) {
            const Vec3 a = g->vertices[g->indices[3 * i]], b = g->vertices[g->indices[3 * i + 1]];
            const Vec3 c = g->vertices[g->indices[3 * i + 2]];
            // The cross product gives the normal from the winding; a positive product with the
            // direction from the centre to the triangle means it faces out.
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0) << i;
        }
    }
    // Area marks stay one per triangle once any triangle is not plainly walkable.
    NavGeometry marked = Testing::Floor();
    marked.AddTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, NavAreaBlocked);
    marked.Append(Testing::Floor());
    ASSERT_EQ(marked.areas.size(), marked.TriangleCount());
    // The first floor takes triangles 0 to 11, the blocked one is 12 and the appended floor starts
    // at 13. The walkable ones must have marks too, or the indices would no longer match.
    EXPECT_EQ(marked.AreaOf(12), NavAreaBlocked);
    EXPECT_EQ(marked.AreaOf(13), NavAreaWalkable);
}

}  // namespace
