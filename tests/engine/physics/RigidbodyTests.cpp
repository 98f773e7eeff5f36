// Rigid bodies: falling and landing, forces by mode, forces at a point, scripted moves of kinematic
// and dynamic bodies, transforms synced both ways, compound shapes, bad input.
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/core/Transform.h"

using namespace Engine;
using Testing::PhysicsScene;

namespace {

// Drives rigid bodies through fixed steps and checks velocities and poses against values worked
// out by hand. The frame length equals the physics step, so a frame is one step and n steps last n
// * 0.02 s. Forces and scripted moves are requests that the next step carries out, which is why
// tests call Steps between asking and reading. Results are read from the body, from its object's
// transform and by ray casts, since the three must agree.
constexpr float Step = 0.02f;

class Bodies : public ::testing::Test {
protected:
    // A 1 m cube with a body, gravity off unless asked, away from everything.
    Rigidbody& Cube(const Vec3& at, bool gravity = false) {
        auto& box = s.Box(at, Vec3(1), {}, "Cube");
        auto& body = box.Owner().AddComponent<Rigidbody>();
        body.SetUseGravity(gravity);
        // Without angular drag, and with gravity off by default, a velocity changes only through
        // what the test itself does.
        body.SetAngularDrag(0);
        return body;
    }
    void Steps(int n) { s.t.Frames(n, Step); }

    PhysicsScene s;
};

// The cube's half size is 0.5, so at rest its centre is at 0.5 and its top at 1. The ray checks
// the top to show that the collider moved with the transform.
TEST_F(Bodies, AFallingBodyLandsOnTheGroundAndItsObjectFollows) {
    s.Ground();
    Rigidbody& body = Cube(Vec3(0, 3, 0), true);
    Steps(5);
    EXPECT_LT(body.Velocity().y, -0.5f);
    EXPECT_LT(body.GetTransform().Position().y, 3.0f);
    Steps(150);
    EXPECT_NEAR(body.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(body.Velocity().y, 0, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(s.physics.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.rigidbody.Get(), &body);
    EXPECT_NEAR(hit.point.y, 1, 0.02f) << "its collider came along";
}

// A sleeping body is not simulated, so taking its support away has to wake it or it would hang in
// the air. The 250 steps are 5 s, beyond Bullet's default 2 s of stillness before sleep.
TEST_F(Bodies, ABodyAsleepOnAShelfFallsWhenTheShelfGoes) {
    auto& shelf = s.Box(Vec3(0, -0.5f, 0), Vec3(4, 1, 4), {}, "Shelf");
    s.Box(Vec3(0, -10.5f, 0), Vec3(4, 1, 4), {}, "Floor");
    Rigidbody& body = Cube(Vec3(0, 0.6f, 0), true);
    Steps(250);   // long enough to fall asleep
    ASSERT_NEAR(body.GetTransform().Position().y, 0.5f, 0.02f);
    shelf.SetEnabled(false);
    Steps(60);
    EXPECT_LT(body.GetTransform().Position().y, -3.0f);
}

TEST_F(Bodies, GravityIsTheSettingAndCanBeRead) {
    Rigidbody& body = Cube(Vec3(0), true);
    s.physics.SetGravity(Vec3(0, -2, 0));
    EXPECT_EQ(s.physics.Gravity(), Vec3(0, -2, 0));
    EXPECT_FLOAT_EQ(s.physics.StepLength(), 0.02f);
    Steps(10);
    // Ten steps at -2 m/s² make -2 * 0.2 = -0.4 m/s.
    EXPECT_NEAR(body.Velocity().y, -2 * 10 * Step, 1e-4f);
    LogCapture log;
    s.physics.SetGravity(Vec3(0, NAN, 0));
    EXPECT_EQ(s.physics.Gravity(), Vec3(0, -2, 0));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(Bodies, EachForceModeChangesTheVelocityByItsRule) {
    struct Case {
        ForceMode mode;
        float expected;   // m/s after one step, for 4 units on a 2 kg body
    };
    // For 4 units, 2 kg and 0.02 s: Force gives 4 * 0.02 / 2 = 0.04, Acceleration ignores the mass
    // and gives 0.08, Impulse ignores the time and gives 2, VelocityChange ignores both and gives
    // 4.
    for (const Case c : {Case{ForceMode::Force, 4 * Step / 2}, Case{ForceMode::Acceleration, 4 * Step},
                         Case{ForceMode::Impulse, 4.0f / 2}, Case{ForceMode::VelocityChange, 4}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        PhysicsScene scene;
        auto& box = scene.Box(Vec3(0), Vec3(1));
        auto& body = box.Owner().AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetMass(2);
        body.AddForce(Vec3(4, 0, 0), c.mode);
        EXPECT_EQ(body.Velocity(), Vec3(0)) << "nothing happens before the step";
        scene.t.Frames(1, Step);
        EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f);
        // A force left in place would add the same amount again here.
        scene.t.Frames(1, Step);
        EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f) << "used once";
    }
}

TEST_F(Bodies, AForceOffTheCentreTurnsTheBodyAndPointVelocityShowsTheSpin) {
    Rigidbody& body = Cube(Vec3(0));
    // The point is in world space and may lie outside the cube. The lever (1, 0, 0) crossed with
    // the push (0, 0, 1) gives (0, -1, 0), hence the spin about -y.
    body.AddForceAtPosition(Vec3(0, 0, 1), Vec3(1, 0, 0), ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(body.Velocity().z, 1, 1e-4f);
    const Vec3 spin = body.AngularVelocity();
    EXPECT_LT(spin.y, -0.1f) << "a push on +x toward +z turns it about -y";
    const Vec3 centre = body.WorldCenterOfMass();
    const Vec3 at = centre + Vec3(0.5f, 0, 0);
    // The velocity of a point is the centre's plus spin cross offset. The centre is read after the
    // step, because the push has already moved the body.
    const Vec3 expected = body.Velocity() + glm::cross(spin, at - centre);
    EXPECT_NEAR(glm::length(body.GetPointVelocity(at) - expected), 0, 1e-5f);
    EXPECT_GT(body.GetPointVelocity(at).z, body.GetPointVelocity(centre).z);
}

// A kinematic body's velocity is derived from its scripted move: 0.1 m in one step of 0.02 s is 5
// m/s, and 1 degree is 50 degrees per second, about 0.87 rad/s. A step without a new move must
// bring both back to zero.
TEST_F(Bodies, KinematicScriptedMovesImplyVelocitiesReadableAfterTheStep) {
    Rigidbody& body = Cube(Vec3(0));
    body.SetKinematic(true);
    body.MovePosition(Vec3(0.1f, 0, 0));
    body.MoveRotation(Math::AngleAxis(1, Vec3(0, 1, 0)));
    EXPECT_EQ(body.GetTransform().Position(), Vec3(0)) << "reached at the next step";
    Steps(1);
    EXPECT_NEAR(body.GetTransform().Position().x, 0.1f, 1e-6f);
    EXPECT_NEAR(body.Velocity().x, 0.1f / Step, 1e-3f);
    EXPECT_NEAR(body.AngularVelocity().y, 1 * Math::Deg2Rad / Step, 1e-3f);
    Steps(1);
    EXPECT_NEAR(glm::length(body.Velocity()), 0, 1e-6f) << "no move in the step: still";
    EXPECT_NEAR(glm::length(body.AngularVelocity()), 0, 1e-6f);
    body.AddForce(Vec3(100, 0, 0));
    Steps(1);
    EXPECT_EQ(body.GetTransform().Position().x, 0.1f) << "forces do not move a kinematic body";
}

TEST_F(Bodies, AKinematicBodyPushesADynamicOne) {
    Rigidbody& pusher = Cube(Vec3(0));
    pusher.SetKinematic(true);
    Rigidbody& pushed = Cube(Vec3(1.2f, 0, 0));
    for (int i = 0; i < 20; ++i) {
        // The next target starts from the position reached, so each move needs its own step. The
        // gap of 0.2 closes after four moves, and 20 moves of 0.05 bring the pusher's face to 1.5,
        // with the other cube's centre pushed beyond that.
        pusher.MovePosition(pusher.GetTransform().Position() + Vec3(0.05f, 0, 0));
        Steps(1);
    }
    EXPECT_GT(pushed.GetTransform().Position().x, 1.5f);
}

// The new place is taken first and the step then runs from there, so the body ends one step of its
// velocity further on: 5 + 1 * 0.02 = 5.02.
TEST_F(Bodies, ADynamicBodyIsPlacedByMovePositionAndByItsTransform) {
    Rigidbody& body = Cube(Vec3(0));
    body.SetVelocity(Vec3(1, 0, 0));
    body.MovePosition(Vec3(5, 0, 0));
    Steps(1);
    EXPECT_NEAR(body.GetTransform().Position().x, 5 + Step, 1e-4f) << "placed, and its velocity kept";
    body.GetTransform().SetPosition(Vec3(-5, 0, 0));
    Steps(1);
    EXPECT_NEAR(body.GetTransform().Position().x, -5 + Step, 1e-4f);
}

TEST_F(Bodies, ConstraintsHoldAxes) {
    Rigidbody& body = Cube(Vec3(0), true);
    body.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    // Pushed at a corner edge with gravity on, the cube would both fall and spin if the
    // constraints did not hold. Along x it stays free and covers about 0.2 m in ten steps.
    body.AddForceAtPosition(Vec3(1, 0, 1), Vec3(0.5f, 0.5f, 0), ForceMode::Impulse);
    Steps(10);
    EXPECT_NEAR(body.GetTransform().Position().y, 0, 1e-6f);
    EXPECT_GT(body.GetTransform().Position().x, 0.1f);
    EXPECT_NEAR(glm::length(body.AngularVelocity()), 0, 1e-6f);
}

TEST_F(Bodies, ChildCollidersJoinTheBodyAndLeaveItWhenItGoes) {
    Rigidbody& body = Cube(Vec3(0));
    auto& arm = s.World().CreateObject("Arm", &body.Owner());
    arm.GetTransform().SetLocalPosition(Vec3(2, 0, 0));
    auto& armBox = arm.AddComponent<BoxCollider>();
    // The collider joins the body above it as soon as it is added, without a step.
    EXPECT_EQ(armBox.AttachedRigidbody(), &body);
    body.SetVelocity(Vec3(0, 0, 1));
    Steps(5);
    RaycastHit hit;
    ASSERT_TRUE(s.physics.Raycast(Vec3(2, 5, 5 * Step), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider.Get(), &armBox) << "the child moved with the body";
    EXPECT_EQ(hit.rigidbody.Get(), &body);
    body.SetEnabled(false);
    EXPECT_EQ(armBox.AttachedRigidbody(), nullptr);
    // Disabling the body detaches the child's collider but does not remove it: the ray still hits
    // it at the place the body carried it to, now with no body in the record.
    ASSERT_TRUE(s.physics.Raycast(Vec3(2, 5, 5 * Step), Vec3(0, -1, 0), hit));
    EXPECT_FALSE(hit.rigidbody);
}

TEST_F(Bodies, BadNumbersAreRefused) {
    Rigidbody& body = Cube(Vec3(0));
    // Six bad calls, six errors. A refused value leaves the old one in place, so the mass is still
    // 1 and the step that follows works with finite numbers only.
    LogCapture log;
    body.SetMass(NAN);
    body.SetMass(0);
    body.SetDrag(-1);
    body.SetVelocity(Vec3(INFINITY, 0, 0));
    body.AddForce(Vec3(NAN, 0, 0));
    body.MovePosition(Vec3(NAN));
    EXPECT_EQ(log.Count(LogLevel::Error), 6u);
    EXPECT_EQ(body.Mass(), 1.0f);
    Steps(1);
    EXPECT_TRUE(Math::IsFinite(body.GetTransform().Position()));
    EXPECT_EQ(body.Velocity(), Vec3(0));
}

// Uses a bare TestWorld without a PhysicsWorld. Four components miss it, yet one error is logged
// for all of them. They stay unregistered, a move reports no contact, and frames must still run.
TEST(PhysicsWorldMissing, CollidersAndBodiesSayOnceThatNoWorldExists) {
    Testing::TestWorld t;
    LogCapture log;
    auto& o = t.world.CreateObject("Lonely");
    auto& box = o.AddComponent<BoxCollider>();
    o.AddComponent<SphereCollider>();
    o.AddComponent<Rigidbody>();
    auto& mover = t.world.CreateObject("Walker").AddComponent<CharacterMover>();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_FALSE(box.IsRegistered());
    EXPECT_EQ(mover.Move(Vec3(1, 0, 0)), CollisionFlags::None);
    t.Frames(3);
}

}  // namespace
