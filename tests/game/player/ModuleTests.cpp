// The camera bob, pick-up and push modules.
#include <gtest/gtest.h>


#include "PlayerRig.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Modules/BobModule.h"
#include "game/player/Modules/PickUpModule.h"
#include "game/player/Modules/RigidbodyPushModule.h"

using namespace Engine;
using Strider::Modules::BobModule;
using Strider::Modules::PickUpModule;
using Strider::Modules::RigidbodyPushModule;
using Testing::kFrame;
using Testing::PlayerRig;

namespace {

// ---------------------------------------------------------------- bob

struct BobRig : PlayerRig {
    // Added while the rig is constructed, so the module is present when the first frame runs
    // start.
    BobModule& bob = object.AddComponent<BobModule>();
    // The player's own head bob is switched off, so an offset of the camera comes from the module
    // alone.
    explicit BobRig(Vec3 start = {0, 0.1f, 0}) : PlayerRig(start) { player.HeadBob().SetEnable(false); }
    // Where the bob moved the camera from the place the Player gave it.
    Vec3 Offset() const { return camera.GetTransform().LocalPosition() - Vec3(0, player.CurrentCameraHeight(), 0); }
};

TEST(BobModule, TheCurvesSwayTheCameraInProportionToTheSpeedUpToTheSprintSpeed) {
    struct Case {
        const char* what;
        float stick;
        bool sprint, flat;
        float fraction;
    };
    for (const Case c : {Case{"standing still", 0, false, false, 0}, Case{"walking: half", 1, false, false, 0.5f},
                         Case{"sprinting: full", 1, true, false, 1}, Case{"flat curves move nothing", 1, true, true, 0}}) {
        BobRig rig;
        // Constant curves take the phase out of the measurement: the offset is the same wherever
        // the bob is in its cycle. The flat row keeps the curves the module comes with.
        if (!c.flat) {
            rig.bob.BobX = Curve{{0, 1}, {1, 1}};
            rig.bob.BobY = Curve{{0, 0.5f}, {1, 0.5f}};
        }
        rig.Stick(0, c.stick);
        if (c.sprint) rig.Hold("Sprint");
        rig.Frames(150);
        const Vec3 offset = rig.Offset();
        // A curve value of 1 gives 0.1 at full strength and 0.5 gives 0.05. Walking at 3.5 is half
        // the sprint speed of 7, so the offsets halve to 0.05 and 0.025.
        EXPECT_NEAR(offset.x, 0.1f * c.fraction, 1e-4) << c.what;
        EXPECT_NEAR(offset.y, 0.05f * c.fraction, 1e-4) << c.what;
        EXPECT_NEAR(offset.z, 0, 1e-6) << c.what;
    }
}

TEST(BobModule, LeavingTheGroundFadesTheBobOut) {
    BobRig rig;
    rig.bob.BobY = Curve{{0, 1}, {1, 1}};
    rig.Stick(0, 1);
    rig.Hold("Sprint");
    rig.Frames(150);
    const float grounded = rig.Offset().y;
    // Five metres up, so the player cannot land again during the 31 airborne frames that follow.
    rig.player.TeleportTo(rig.Position() + Vec3(0, 5, 0), false);
    rig.Frames(1);
    EXPECT_NEAR(rig.Offset().y / grounded, 1 - 10 * kFrame, 0.02f) << "a sixth of the way out in the first frame";
    // If each frame keeps five sixths, 31 of them leave about 0.0035 of the offset, which is below
    // the hundredth allowed.
    rig.Frames(30);
    EXPECT_LT(rig.Offset().y, 0.01f * grounded);
}

TEST(BobModule, AHardLandingNodsTheViewDownAndItRecoversInHalfASecond) {
    struct Case {
        float dropHeight;
        bool nods;
    };
    for (const Case c : {Case{0.02f, false}, Case{1.5f, true}}) {
        BobRig rig({0, 0.08f + c.dropHeight, 0});
        // -1 stands for not yet, as game time does not go below 0.
        float peak = 0, landedAt = -1, lastNod = -1;
        for (int i = 0; i < 120; ++i) {
            rig.Frames(1);
            // The angle reads back between 0 and 360, and DeltaAngle makes it signed. Otherwise a
            // view slightly above level, such as 359, would count as a huge nod.
            const float pitch = Math::DeltaAngle(0, rig.camera.GetTransform().LocalEulerAngles().x);
            if (rig.player.JustLanded() && landedAt < 0) {
                landedAt = rig.t.world.GetTime().GameTime();
                if (c.nods) {
                    // The target is 5 degrees and the view closes 5 times the frame time of the
                    // gap, so the landing frame shows 5 * 5 / 60, about 0.42 degrees.
                    EXPECT_NEAR(pitch, 5 * 5 * kFrame, 1e-3) << "the view follows the nod at rate 5";
                }
            }
            peak = std::max(peak, pitch);
            if (pitch > 0.01f) lastNod = rig.t.world.GetTime().GameTime();
        }
        ASSERT_GE(landedAt, 0) << c.dropHeight;
        if (!c.nods) {
            EXPECT_NEAR(peak, 0, 1e-3) << "a landing at 1 m/s or slower";
            continue;
        }
        EXPECT_GT(peak, 1);
        // The view chases a target that is itself on its way back to 0, so it does not get as far
        // as the full 5 degrees.
        EXPECT_LT(peak, 5);
        EXPECT_GT(lastNod - landedAt, 0.5f) << "the view still follows the target after it reached 0";
        EXPECT_LT(lastNod - landedAt, 1.5f);
    }
}

// ---------------------------------------------------------------- pick-up

struct PickUpRig : PlayerRig {
    PickUpModule& pickUp = object.AddComponent<PickUpModule>();
    GameObject& crate;
    Rigidbody& body;

    // A floating crate straight ahead of the camera, its centre `distance` away.
    explicit PickUpRig(float distance = 1, float mass = 1, float yaw = 30)
        : crate(Box("Crate", {0, 1.58f, distance}, {0.3f, 0.3f, 0.3f}, {0, yaw, 0})), body(crate.AddComponent<Rigidbody>()) {
        // Without gravity the crate stays where it was put, and a speed measured later has to come
        // from the carry.
        body.SetUseGravity(false);
        body.SetMass(mass);
        Frames(2);
    }
    void Press() {
        // The button is down for one frame and then released, so a second Press counts as a new
        // press.
        Hold("Pick Up");
        Frames(1);
        Hold("Pick Up", false);
    }
    Vec3 CarryPoint() const {
        const Transform& c = camera.GetTransform();
        // The module pulls the body toward this point at its maximum reach, not toward the
        // distance at which it was picked up.
        return c.Position() + c.Forward() * pickUp.MaxPickupDistance;
    }
};

TEST(PickUpModule, PicksUpOnlyFreeBodiesUpToTheMassLimit) {
    struct Case {
        const char* what;
        float mass;
        bool kinematic, withBody, picked;
    };
    for (const Case c : {Case{"exactly the limit", 5, false, true, true}, Case{"just over it", 5.01f, false, true, false},
                         Case{"a kinematic body", 1, true, true, false}, Case{"a collider without a body", 1, false, false, false}}) {
        PickUpRig rig(1, c.mass);
        rig.body.SetKinematic(c.kinematic);
        // A disabled body stands in for a collider that has none.
        if (!c.withBody) rig.body.SetEnabled(false);
        rig.Press();
        // The crate is at rest before the press, so its speed after one frame tells whether it was
        // taken.
        const bool carried = glm::length(rig.body.Velocity()) > 1;
        EXPECT_EQ(carried, c.picked) << c.what;
    }
}

TEST(PickUpModule, CarriesTowardThePointAheadAndTurnsWithTheView) {
    struct Case {
        float yaw;     // of the crate when picked up
        // In radians per second. A turn of -60 degrees gives about -4.71. At yaw 100 the doubled
        // difference is -200, and the shorter way round is +160, so the spin changes sign. Yaw 1
        // leaves only 2 degrees, which is treated as no turn.
        float spinY;
    };
    // What is left to turn is the camera's rotation against the crate's, twice: yaw 30 leaves -60.
    // Yaw 0 leaves nothing to turn at all (an axis that is not finite): the crate is still carried.
    for (const Case c : {Case{30, -60 * 0.015707962f * 5}, Case{100, 160 * 0.015707962f * 5}, Case{1, 0}, Case{0, 0}}) {
        PickUpRig rig(1, 1, c.yaw);
        rig.body.SetVelocity({0, 0.25f, 0});
        rig.Press();
        const Vec3 v = rig.body.Velocity();
        const Vec3 w = rig.body.AngularVelocity();
        EXPECT_TRUE(Math::IsFinite(v) && Math::IsFinite(w)) << c.yaw;
        EXPECT_NEAR(v.z, 5, 0.05f) << "1 m short of the carrying point at 5 m/s; yaw " << c.yaw;
        // The velocity is five times the remaining gap and nothing else, so the 0.25 upward from
        // before the press is replaced and not added to.
        EXPECT_NEAR(glm::length(v - 5.0f * (rig.CarryPoint() - rig.crate.GetTransform().Position())), 0, 1e-4) << c.yaw;
        EXPECT_NEAR(w.y, c.spinY, 1e-3) << c.yaw << (c.spinY == 0 ? ": too slow a turn, or none, is none" : "");
        EXPECT_NEAR(w.x, 0, 1e-5) << c.yaw;
    }
}

TEST(PickUpModule, PressingAgainDropsTheBodyWithTheVelocitiesItHas) {
    PickUpRig rig;
    rig.Press();
    rig.Frames(10);
    ASSERT_GT(glm::length(rig.body.Velocity()), 0.1f) << "carried";
    rig.Press();
    // A carry that was still running would overwrite this velocity in the next frames; without
    // gravity a free body keeps it.
    rig.body.SetVelocity({1, 0, 0});
    rig.Frames(5);
    EXPECT_NEAR(glm::length(rig.body.Velocity() - Vec3(1, 0, 0)), 0, 1e-3) << "left to itself";

    rig.player.Controls().SetControlsEnabled(false);
    rig.crate.GetTransform().SetPosition({0, 1.58f, 1});
    rig.Frames(1);
    rig.Press();
    EXPECT_GT(glm::length(rig.body.Velocity() - Vec3(1, 0, 0)), 0.1f) << "the button works with the controls off";
}

TEST(PickUpModule, ADestroyedBodyEndsTheCarry) {
    PickUpRig rig;
    rig.Press();
    rig.t.world.Destroy(rig.crate);
    rig.Frames(2);
    GameObject& other = rig.Box("Other", {0, 1.58f, 1.2f}, {0.3f, 0.3f, 0.3f}, {0, 30, 0});
    Rigidbody& next = other.AddComponent<Rigidbody>();
    next.SetUseGravity(false);
    rig.Frames(1);
    // One press must be enough. If the module still thought it was carrying the destroyed body,
    // this press would only drop it and the new crate would stay at rest.
    rig.Press();
    EXPECT_GT(glm::length(next.Velocity()), 1) << "the next press picks up anew";
}

// ---------------------------------------------------------------- push

TEST(RigidbodyPushModule, PushesAlongTheMotionByTheHorizontalSpeedAtTheContactPoint) {
    struct Case {
        const char* what;
        Vec3 finalMovement, moveDirection;
        float push;   // expected force along the direction
        bool kinematic = false, enabled = true;
    };
    // The force is ten times the horizontal speed: 3.5 gives 35 with the downward 1 ignored, and
    // (3, 0, 4) has speed 5 and gives 50. A straight fall has no horizontal speed and so no push.
    for (const Case c : {Case{"walking into it", {3.5f, -1, 0}, {1, 0, 0}, 35},
                         Case{"falling onto it", {0, -5, 0}, {0, -1, 0}, 0},
                         Case{"a direction given unnormalised", {3, 0, 4}, {0, 0, 2}, 50},
                         Case{"a kinematic body", {3.5f, 0, 0}, {1, 0, 0}, 0, true},
                         Case{"the module switched off", {3.5f, 0, 0}, {1, 0, 0}, 0, false, false}}) {
        PlayerRig rig;
        auto& push = rig.object.AddComponent<RigidbodyPushModule>();
        // The crate floats far from the player, so no real contact can add to the one made by hand
        // below.
        GameObject& crate = rig.Box("Crate", {10, 1, 10}, {1, 1, 1});
        Rigidbody& body = crate.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetMass(2);
        body.SetKinematic(c.kinematic);
        rig.Frames(1);
        // Set after the first frame, so start has already run when the module is switched off.
        push.SetEnabled(c.enabled);

        ControllerHit hit;
        hit.collider = crate.GetComponent<Collider>();
        hit.rigidbody = &body;
        hit.gameObject = &crate;
        hit.point = Vec3(10, 1.5f, 10);   // its top: the push also turns it
        hit.moveDirection = c.moveDirection;
        rig.player.SetFinalMovement(c.finalMovement);
        // Raises the player's event directly. The module takes the speed from the final movement
        // set just before and the direction from the hit.
        rig.player.CollisionDetected.Invoke(hit);
        rig.t.world.Step(rig.physics.StepLength());   // one physics step

        // The body was at rest and one step has passed, so the force follows from its velocity
        // times its mass over the step length.
        const Vec3 force = body.Velocity() * body.Mass() / rig.physics.StepLength();
        const Vec3 expected = Math::Normalized(c.moveDirection) * c.push;
        EXPECT_NEAR(glm::length(force - expected), 0, 0.05f) << c.what;
        if (c.push > 0) {
            // The lever from the centre to the contact is 0.5 upward. With 35 along x the torque
            // points along -z; a push at the centre would give no spin.
            const Vec3 turn = glm::cross(hit.point - Vec3(10, 1, 10), expected);
            EXPECT_GT(glm::dot(body.AngularVelocity(), turn), 0) << c.what << ": applied at the contact point";
        }
    }
}

// The complete path, with no hit made by hand: the player's own movement meets the crate, raises
// the event, and the module pushes.
TEST(RigidbodyPushModule, WalkingIntoACrateMovesIt) {
    PlayerRig rig;
    rig.object.AddComponent<RigidbodyPushModule>();
    GameObject& crate = rig.Box("Crate", {0, 0.3f, 1.5f}, {0.6f, 0.6f, 0.6f});
    crate.AddComponent<Rigidbody>().SetMass(2);
    rig.Frames(10);
    const float start = crate.GetTransform().Position().z;
    rig.Stick(0, 1);
    rig.Frames(90);
    EXPECT_GT(crate.GetTransform().Position().z - start, 0.3f);
}

}  // namespace
