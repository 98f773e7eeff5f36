// The mesh of a scene built from its physics colliders.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/StaticGeometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Registration.h"
#include "engine/scene/SceneBuilder.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Turns the colliders of a physics world into navigation geometry, builds the mesh and checks what
// it covers. The first test creates colliders in code; the others load them from scene data
// through DataLevel, which sets up physics, navigation and the component types. Colliders have to
// exist before CollectStaticGeometry runs, as the mesh is built from what it gathers at that
// moment. The loading tests also cover refusals: ground too large for the grid, and colliders with
// negative sizes, which never reach the geometry.
TEST(StaticGeometryTest, SolidStillCollidersShapeTheMeshAndMovingOrTriggerOnesDoNot) {
    Testing::TestWorld t;
    auto& physics = t.world.AddSystem<PhysicsWorld>();
    auto& nav = t.world.AddSystem<NavigationSystem>();
    // Returns the collider so a call can go on to make it a trigger or give its owner a body. The
    // size is the full extent, so the ground, 1 m thick and centred at -0.5, has its top at y = 0.
    const auto box = [&](const char* name, const Vec3& at, const Vec3& size) -> BoxCollider& {
        GameObject& o = t.world.CreateObject(name);
        o.GetTransform().SetPosition(at);
        auto& b = o.AddComponent<BoxCollider>();
        b.SetSize(size);
        return b;
    };
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    box("Pillar", {-6, 1.5f, 0}, {4, 3, 4});
    box("Trigger", {0, 1.5f, 0}, {2, 3, 2}).SetTrigger(true);
    box("Crate", {5, 0.5f, 0}, {2, 1, 2}).Owner().AddComponent<Rigidbody>();
    // A kinematic body moves only when told to and counts as solid here, so the floor under the
    // lift is cut out. The dynamic crate is left out, and the floor under it stays walkable.
    box("Lift", {0, 0.5f, 5}, {2, 1, 2}).Owner().AddComponent<Rigidbody>().SetKinematic(true);

    ASSERT_TRUE(nav.Build(CollectStaticGeometry(physics)));
    struct Case {
        const char* name;
        Vec3 point;
        bool onMesh;
    };
    // The pillar spans x from -8 to -4, so (-4, 0, 0) touches its wall, where the agent's radius
    // keeps the mesh away. Its top at 1.5 + 1.5 = 3 m is a mesh of its own.
    const Case cases[] = {
        {"open ground", {5, 0, -5}, true},
        {"at the pillar's wall", {-4, 0, 0}, false},
        {"the pillar's top", {-6, 3, 0}, true},
        {"under the trigger volume", {0, 0, 0}, true},
        {"under the dynamic crate", {5, 0, 0}, true},
        {"under the kinematic lift", {0, 0, 5}, false},
    };
    for (const Case& c : cases) {
        NavHit hit;
        EXPECT_EQ(nav.SamplePosition(c.point, hit, 0.1f), c.onMesh) << c.name;
    }
}

// Colliders from scene data, as a level is loaded: the world with physics, navigation and the
// physics types.
struct DataLevel {
    // Members are initialised in the order they are declared, so the world comes first and the two
    // systems are taken from it. The registration needs both the registry and the asset database,
    // so it waits for the body.
    DataLevel() : physics(t.world.AddSystem<PhysicsWorld>()), nav(t.world.AddSystem<NavigationSystem>()), assets(t.folder.Path()) {
        RegisterPhysics(components, assets);
    }
    // The objects returned by BuildScene are awakened here, so the level is running when the
    // caller collects its colliders.
    void Build(const char* objects) {
        const ProjectSettings project;
        for (GameObject* o : SceneBuilder(t.world, components, assets, project, "Level.json").BuildScene(Data::Parse(objects, "Level.json")))
            t.world.Awaken(*o);
    }
    Testing::TestWorld t;
    PhysicsWorld& physics;
    NavigationSystem& nav;
    AssetDatabase assets;
    ComponentRegistry components;
};

TEST(StaticGeometryTest, GridPastTheLimitIsRefusedNamingItsSizeAndWidestObjectsAndTheGameRunsOn) {
    struct Case {
        const char* ground;   // the size of a box named Ground
        const char* error;
    };
    // The error shows cells of 10000 / 50000 = 0.2 m. That makes 2.5 billion cells against a limit
    // of about 16.8 million. At 1e9 m a side would have 5e9 cells, more than 32 bits hold, so this
    // row covers sizes whose cell count does not fit an ordinary int.
    const Case cases[] = {
        {"[10000, 1, 10000]", "the geometry spans 10000 x 10000 m, a grid of 50000 x 50000 cells, above the limit of "
                              "16777216 cells; the widest objects: Level/Ground (10000 m), Level/Pillar (2 m)"},
        {"[1e9, 1e9, 1e9]", "the geometry spans 1e+09 x 1e+09 m"},
    };
    for (const Case& c : cases) {
        DataLevel level;
        // Pillar comes before Ground in the data, yet the message names Ground first, so the list
        // goes by width and not by scene order. The joined string is a temporary that lives until
        // Build returns, which keeps c_str() valid.
        level.Build((std::string(R"({"objects": [{"name": "Level", "children": [
            {"name": "Pillar", "transform": {"position": [3, 1, 0]}, "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}]},
            {"name": "Ground", "components": [{"type": "BoxCollider", "fields": {"size": )") + c.ground + "}}]}]}]}").c_str());
        // Added before the capture opens, so whatever it logs for want of a mesh stays out of the
        // count.
        NavMeshAgent& agent = level.t.world.CreateObject("Agent").AddComponent<NavMeshAgent>();
        LogCapture log;
        EXPECT_FALSE(level.nav.Build(CollectStaticGeometry(level.physics)));
        // Fatal on a mismatch, because the next check reads the first entry and there has to be
        // one.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << c.ground;
        EXPECT_TRUE(log.Contains(c.error)) << log.Entries()[0].text;
        level.t.Frames(2);
        EXPECT_FALSE(level.nav.HasMesh());
        EXPECT_FALSE(agent.IsOnNavMesh());
    }
}

TEST(StaticGeometryTest, NegativeColliderSizesFromDataAreRefusedNamingTheObject) {
    struct Case {
        const char* component;
        const char* error;
    };
    const Case cases[] = {
        {R"({"type": "BoxCollider", "fields": {"size": [1, -1, 1]}})", "Crate (BoxCollider): box size has a negative side"},
        {R"({"type": "SphereCollider", "fields": {"radius": -1}})", "Crate (SphereCollider): sphere radius -1 is not a positive number"},
        {R"({"type": "CapsuleCollider", "fields": {"height": -2}})", "Crate (CapsuleCollider): capsule radius and height must be"},
        {R"({"type": "CapsuleCollider", "fields": {"radius": -0.5}})", "Crate (CapsuleCollider): capsule radius and height must be"},
    };
    for (const Case& c : cases) {
        DataLevel level;
        // Opened before the level is built, as the sizes are refused while the scene is being
        // loaded.
        LogCapture log;
        level.Build((std::string(R"({"objects": [{"name": "Crate", "components": [)") + c.component + "]}]}").c_str());
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << c.component;
        EXPECT_TRUE(log.Contains(c.error)) << log.Entries()[0].text;
        EXPECT_TRUE(CollectStaticGeometry(level.physics).Empty()) << "a refused collider is not in the world";
    }
    Testing::TestWorld t;
    t.world.AddSystem<PhysicsWorld>();
    auto& box = t.world.CreateObject("Crate").AddComponent<BoxCollider>();
    LogCapture log;
    // The setter differs from loading: a bad size from data keeps the collider out of the world,
    // while here the existing box keeps its former size of 1 m a side.
    box.SetSize({1, -1, 1});
    EXPECT_EQ(box.Size(), Vec3(1));
    EXPECT_TRUE(log.Contains("Crate (BoxCollider): size refused: a side is negative"));
}

}  // namespace
