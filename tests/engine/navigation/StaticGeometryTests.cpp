// The mesh of a scene built from its physics colliders.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/StaticGeometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

TEST(StaticGeometryTest, SolidStillCollidersShapeTheMeshAndMovingOrTriggerOnesDoNot) {
    Testing::TestWorld t;
    auto& physics = t.world.AddSystem<PhysicsWorld>();
    auto& nav = t.world.AddSystem<NavigationSystem>();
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
    box("Lift", {0, 0.5f, 5}, {2, 1, 2}).Owner().AddComponent<Rigidbody>().SetKinematic(true);

    ASSERT_TRUE(nav.Build(CollectStaticGeometry(physics)));
    struct Case {
        const char* name;
        Vec3 point;
        bool onMesh;
    };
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

}  // namespace
