// The line-of-sight sensor over a small physics scene: range, view angles, layers, obstruction,
// when it looks, and switching it off.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/perception/LineOfSightSensor.h"
#include "engine/physics/Mesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Eyes at (0, 1, 0) looking along +z (or turned by a yaw), 10 m range, 90 by 60 degrees of view.
struct SensorScene {
    Testing::TestWorld t;
    PhysicsWorld& physics = t.world.AddSystem<PhysicsWorld>();
    // Declared after the physics system because Eyes runs during construction and needs the world
    // in place.
    LineOfSightSensor& sensor = Eyes();

    LineOfSightSensor& Eyes() {
        GameObject& o = t.world.CreateObject("Eyes");
        o.GetTransform().SetPosition({0, 1, 0});
        return o.AddComponent<LineOfSightSensor>();
    }
    BoxCollider& Box(const char* name, const Vec3& at, const Vec3& size, int layer = 0) {
        GameObject& o = t.world.CreateObject(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition(at);
        // Turns the box to face the eyes, so its front is square to the line of sight wherever it
        // stands. The position must differ from the sensor's, or there is no direction to face.
        o.GetTransform().SetRotation(Math::LookRotation(at - sensor.GetTransform().Position()));
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    GameObject& Target(const Vec3& at, int layer = 0) { return Box("Target", at, Vec3(0.6f), layer).Owner(); }
};

// Yaw 0 is +z and yaw 90 is +x. The default height is that of the eyes, so the vertical angle
// stays zero.
Vec3 AtYaw(float degrees, float distance, float height = 1) {
    return {std::sin(degrees * Math::Deg2Rad) * distance, height, std::cos(degrees * Math::Deg2Rad) * distance};
}

TEST(LineOfSightSensorTest, DetectsWhatIsInRangeInViewAndUnobstructed) {
    constexpr int Unseen = 9, Hidden = 10;
    struct Case {
        const char* name;
        Vec3 target;
        bool detected;
        // The defaults from here on let a case name just the fields up to the last one it changes.
        int targetLayer = 0;
        bool targetIsTrigger = false;
        bool blocker = false;   // a wall halfway to the target
        int blockerLayer = 0;
        bool blockerIsTrigger = false;
        float sensorYaw = 0;
    };
    // The view reaches half its angle to each side: 44 and 46 degrees straddle 45, and 28 and 32
    // straddle 30. The target at 10.2 m has its near face at 9.9 m, so it also shows that reaching
    // into the range is not enough.
    const Case cases[] = {
        {"in range and view", {0, 1, 6}, true},
        {"behind a wall", {0, 1, 6}, false, 0, false, true},
        {"behind a trigger volume", {0, 1, 6}, true, 0, false, true, 0, true},
        {"behind a wall the sensor sees through", {0, 1, 6}, true, 0, false, true, Unseen},
        {"just inside the horizontal angle", AtYaw(44, 6), true},
        {"just outside the horizontal angle", AtYaw(46, 6), false},
        {"above the vertical angle", {0, 1 + 6 * std::tan(32 * Math::Deg2Rad), 6}, false},
        {"just inside the vertical angle", {0, 1 - 6 * std::tan(28 * Math::Deg2Rad), 6}, true},
        {"behind the sensor", {0, 1, -6}, false},
        {"beyond the range", {0, 1, 10.2f}, false},
        {"on a layer not detected", {0, 1, 6}, false, Hidden},
        {"a trigger volume", {0, 1, 6}, false, 0, true},
        {"ahead of a turned sensor", {6, 1, 0}, true, 0, false, false, 0, false, 90},
        {"where a turned sensor no longer looks", {0, 1, 6}, false, 0, false, false, 0, false, 90},
    };
    for (const Case& c : cases) {
        SensorScene s;
        s.sensor.GetTransform().SetEulerAngles({0, c.sensorYaw, 0});
        s.sensor.detectionLayers = ~LayerMask::Of(Hidden);
        // The Hidden layer is removed from detection and Unseen from obstruction, so each mask is
        // tested by itself.
        s.sensor.obstructionLayers = PhysicsSettings::DefaultRaycastLayers & ~LayerMask::Of(Unseen);
        GameObject& target = s.Target(c.target, c.targetLayer);
        target.GetComponent<BoxCollider>()->SetTrigger(c.targetIsTrigger);
        // The midpoint between the target and the eyes: a target at (0, 1, 6) puts the wall at (0,
        // 1, 3). The wall may be detected too, but the check asks about the target alone.
        if (c.blocker) s.Box("Wall", 0.5f * (c.target + Vec3(0, 1, 0)), {2, 2, 0.2f}, c.blockerLayer).SetTrigger(c.blockerIsTrigger);
        s.t.Frames(1);
        EXPECT_EQ(s.sensor.IsDetected(target), c.detected) << c.name;
    }
}

TEST(LineOfSightSensorTest, TheEdgesOfTheViewAndViewsOfEveryWidth) {
    struct Case {
        const char* name;
        float horizontalAngle, verticalAngle;
        Vec3 target;
        bool detected;
    };
    // At 6 m a hundredth of a degree is about 1 mm, so these cases leave little room for rounding
    // in the angle test. A view of zero width still holds what is dead ahead, which makes the edge
    // itself part of the view, while a negative width holds nothing. Angles beyond a full or half
    // turn must act as an unrestricted view and not wrap round.
    const Case cases[] = {
        {"a hair inside the side edge", 90, 60, AtYaw(44.99f, 6), true},
        {"a hair outside the side edge", 90, 60, AtYaw(45.01f, 6), false},
        {"a hair inside the top edge", 90, 60, {0, 1 + 6 * std::tan(29.99f * Math::Deg2Rad), 6}, true},
        {"a hair outside the top edge", 90, 60, {0, 1 + 6 * std::tan(30.01f * Math::Deg2Rad), 6}, false},
        {"dead ahead of a view of no width", 0, 0, {0, 1, 6}, true},
        {"beside it", 0, 0, AtYaw(1, 6), false},
        {"behind, in a view wider than a full turn", 400, 60, {0, 1, -6}, true},
        {"ahead, in a view of negative width", -10, 60, {0, 1, 6}, false},
        {"straight above, in a view taller than a half turn", 90, 200, {0, 7, 0}, true},
        {"straight above, in a view a half turn tall", 90, 180, {0, 7, 0}, true},
    };
    for (const Case& c : cases) {
        SensorScene s;
        s.sensor.horizontalAngle = c.horizontalAngle;
        s.sensor.verticalAngle = c.verticalAngle;
        GameObject& target = s.Target(c.target);
        s.t.Frames(1);
        EXPECT_EQ(s.sensor.IsDetected(target), c.detected) << c.name;
    }
}

// A closed cube of triangles, half size h, around its object's origin.
std::shared_ptr<Mesh> CubeMesh(float h) {
    auto mesh = std::make_shared<Mesh>();
    // The three low bits of i choose the signs of x, y and z: corner 5 is binary 101, giving (h,
    // -h, h).
    for (int i = 0; i < 8; ++i) mesh->vertices.push_back({i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h});
    // Two triangles a face, in the order -z, +z, -y, +y, -x, +x. Each is wound so that its
    // right-hand normal points out of the cube; keep that when editing the list.
    mesh->indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return mesh;
}

// Where the shape and its centre disagree: the centre decides range and view, and the shape must
// still reach into the range sphere.
TEST(LineOfSightSensorTest, TheCentreMustBeInRangeAndTheShapeMustReachIntoIt) {
    enum class Shape { Box, Ball, Room };
    struct Case {
        const char* name;
        Shape shape;
        Vec3 at;
        float size;   // box edge, ball radius, room half size
        bool detected;
    };
    // The first wall has its near face at 9.5 m but its centre at 11.5 m. The ball at 10.2 m
    // likewise reaches in to 9.7 m. The large room is the opposite case: its centre is 2 m away,
    // yet its nearest wall is at z = -12, 12 m from the eyes. The small room has its near wall at
    // 3 m.
    const Case cases[] = {
        {"a wall whose face is in range and whose centre is not", Shape::Box, {0, 1, 11.5f}, 4, false},
        {"a box whose centre is just inside the range", Shape::Box, {0, 1, 9.9f}, 1, true},
        {"a ball whose centre is just inside the range", Shape::Ball, {0, 1, 9.9f}, 0.3f, true},
        {"a ball reaching into the range from beyond it", Shape::Ball, {0, 1, 10.2f}, 0.5f, false},
        {"a room of triangles whose centre is in range and whose walls are all beyond it", Shape::Room, {0, 1, 2}, 14, false},
        {"a room of triangles whose centre and near wall are in range", Shape::Room, {0, 1, 5}, 2, true},
    };
    for (const Case& c : cases) {
        SensorScene s;
        GameObject& target = s.t.world.CreateObject("Target");
        // Placed without the turn toward the sensor that Box gives, so the sizes in the table lie
        // along the world axes.
        target.GetTransform().SetPosition(c.at);
        switch (c.shape) {
        case Shape::Box: target.AddComponent<BoxCollider>().SetSize(Vec3(c.size)); break;
        case Shape::Ball: target.AddComponent<SphereCollider>().SetRadius(c.size); break;
        case Shape::Room: target.AddComponent<MeshCollider>().SetMesh(CubeMesh(c.size)); break;
        }
        s.t.Frames(1);
        EXPECT_EQ(s.sensor.IsDetected(target), c.detected) << c.name;
    }
}

TEST(LineOfSightSensorTest, ListsEachObjectOnceNearestFirst) {
    SensorScene s;
    // Created before the nearer one, so a list in creation order would fail the checks below.
    GameObject& far = s.Target({0, 1, 8});
    // About 3.2 m away and 18 degrees to the side, which keeps it clear of the straight line to
    // the far target.
    GameObject& near = s.Target({1, 1, 3});
    near.AddComponent<SphereCollider>();   // a second collider on the same object
    s.t.Frames(1);
    const auto& seen = s.sensor.Detected();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Get(), &near);
    EXPECT_EQ(seen[1].Get(), &far);
}

TEST(LineOfSightSensorTest, SwitchedOffItsSetIsEmpty) {
    SensorScene s;
    GameObject& target = s.Target({0, 1, 5});
    s.t.Frames(1);
    ASSERT_TRUE(s.sensor.IsDetected(target));
    s.sensor.SetEnabled(false);
    // No frame runs between switching off and this read, so the answer given earlier in the frame
    // must be dropped at once.
    EXPECT_FALSE(s.sensor.IsDetected(target));
    EXPECT_TRUE(s.sensor.Detected().empty());
    s.t.Frames(1);
    EXPECT_TRUE(s.sensor.Detected().empty()) << "and it stays empty while off";
    s.sensor.SetEnabled(true);
    EXPECT_TRUE(s.sensor.IsDetected(target)) << "switched on, it looks again at the next read";
    s.sensor.Owner().SetActive(false);
    EXPECT_TRUE(s.sensor.Detected().empty()) << "an inactive object's sensor is off too";
}

// Reads the sensor in its frame step, as a predator's brain does.
struct Reader : Component {
    // Both pointers must be set before the first frame, since the frame step dereferences them
    // unchecked.
    LineOfSightSensor* sensor = nullptr;
    GameObject* target = nullptr;
    std::vector<bool> seen;
    void OnFrame() override { seen.push_back(sensor->IsDetected(*target)); }
};

TEST(LineOfSightSensorTest, EveryFrameStepSeesThatFrame) {
    SensorScene s;
    GameObject& target = s.Target({0, 1, 5});
    auto& reader = s.t.world.CreateObject("Brain").AddComponent<Reader>();
    reader.sensor = &s.sensor;
    reader.target = &target;
    s.t.Frames(1);
    // Out of view for the next frame, whose physics step brings its collider along.
    target.GetTransform().SetPosition({0, 1, -5});
    s.t.Frames(1);
    // Back in view with the time stopped: no physics step, yet the frame still looks.
    s.t.world.GetTime().SetTimeScale(0);
    target.GetTransform().SetPosition({0, 1, 5});
    // With no physics step to do it, the collider has to be brought to the new position by hand
    // before the frame looks.
    s.physics.SyncTransforms();
    s.t.Frames(1);
    // One entry for each frame: in view, behind the sensor, in view again. A stale answer from an
    // earlier frame would repeat its neighbour.
    EXPECT_EQ(reader.seen, (std::vector<bool>{true, false, true}));
}

// A read looks only at what it asks about; whatever a frame has answered stands for the frame, the
// whole list included, until the sensor is told to look again.
TEST(LineOfSightSensorTest, AnswersGivenInAFrameStandForIt) {
    SensorScene s;
    GameObject& near = s.Target({0, 1, 4});
    // The line to this target passes x = 0.57 at z = 4, outside the near box's half width of 0.3,
    // so before the wall appears nothing covers it.
    GameObject& far = s.Target({1, 1, 7});
    s.t.Frames(1);
    // Asks about the near target alone, which leaves the far one unanswered when the wall goes up.
    ASSERT_TRUE(s.sensor.IsDetected(near));
    // A wall comes between the sensor and both targets within the frame.
    GameObject& wall = s.Box("Wall", {0, 1, 2}, {6, 4, 0.2f}).Owner();
    // Makes the new wall visible to physics queries within the same frame. Without it the far
    // target would still be seen.
    s.physics.SyncTransforms();
    EXPECT_TRUE(s.sensor.IsDetected(near)) << "answered already this frame";
    const auto& seen = s.sensor.Detected();
    ASSERT_EQ(seen.size(), 2u) << "the far one is looked at now, behind the wall";
    // The wall is itself a detectable object, and at 2 m it comes before the near target, whose
    // earlier answer keeps it in the list.
    EXPECT_EQ(seen[0].Get(), &wall);
    EXPECT_EQ(seen[1].Get(), &near);
    EXPECT_FALSE(s.sensor.IsDetected(far));
    // Drops the frame's answers, so the near target is now tested against the wall and the wall
    // alone remains in the list.
    s.sensor.Pulse();
    EXPECT_FALSE(s.sensor.IsDetected(near)) << "told to look again";
    ASSERT_EQ(s.sensor.Detected().size(), 1u);
    s.t.Frames(1);
    EXPECT_FALSE(s.sensor.IsDetected(near));
    EXPECT_FALSE(s.sensor.IsDetected(s.sensor.Owner())) << "an object without colliders";
}

TEST(LineOfSightSensorTest, WithoutPhysicsItDetectsNothingAndSaysSoOnce) {
    // A world without a PhysicsWorld, unlike the scene the other tests use.
    Testing::TestWorld t;
    auto& sensor = t.world.CreateObject("Eyes").AddComponent<LineOfSightSensor>();
    // Must be in place before the first frame, or the single error could be missed.
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        t.Frames(1);
        EXPECT_TRUE(sensor.Detected().empty());
    }
    // Three frames with a read in each, one error in all.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
