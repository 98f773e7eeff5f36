// Head-look: turning toward a target at the turn speed, within the limit, and back to rest.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/perception/HeadLook.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// A body facing +z with a head 2 m up; the head-look sits on the body and turns the head.
struct Dino {
    Testing::TestWorld t;
    GameObject& body = t.world.CreateObject("Dino");
    GameObject& headObject = t.world.CreateObject("Head", &body);
    GameObject& prey = t.world.CreateObject("Prey");
    // Members are built in declaration order, so the body, head and prey already exist when this
    // initialiser calls Attach. Moving it above them would bind the component to references that
    // are not yet set.
    HeadLook& look = Attach();

    HeadLook& Attach() {
        headObject.GetTransform().SetLocalPosition({0, 2, 0});
        auto& h = body.AddComponent<HeadLook>();
        h.head = &headObject;
        h.target = &prey;
        return h;
    }
    // Brings the Euler angle into a signed range, so a head turned left reads as -40 and not 320.
    float HeadYaw() const { return Math::DeltaAngle(0, headObject.GetTransform().LocalEulerAngles().y); }
};

TEST(HeadLookTest, TurnsAtItsSpeedUpToItsLimitAndBackWhenSwitchedOff) {
    Dino d;
    // Same height as the head, so the turn is pure yaw.
    d.prey.GetTransform().SetPosition({8, 2, 0});   // 90 degrees to the right
    d.t.Frames(10);
    // The 90 degree turn is still unfinished here, so the yaw shows the speed of 180 degrees a
    // second and not the limit.
    EXPECT_NEAR(d.HeadYaw(), 10 * 180 * Testing::kFrame, 0.1f);
    d.t.Frames(60);
    EXPECT_NEAR(d.HeadYaw(), d.look.maxAngle, 0.1f) << "no further than the limit";

    // Two left and six ahead is a yaw of about -18.4 degrees.
    d.prey.GetTransform().SetPosition({-2, 2, 6});
    d.t.Frames(120);
    EXPECT_NEAR(d.HeadYaw(), Math::Rad2Deg * std::atan2(-2.0f, 6.0f), 0.1f) << "a target within the limit is looked at";

    // The first check after this runs before another frame, so switching off must itself put the
    // head back at rest.
    d.look.SetEnabled(false);
    EXPECT_NEAR(Math::Angle(d.headObject.GetTransform().LocalRotation(), Math::Identity()), 0, 0.01f);
    d.t.Frames(5);
    EXPECT_NEAR(Math::Angle(d.headObject.GetTransform().LocalRotation(), Math::Identity()), 0, 0.01f);
}

TEST(HeadLookTest, FollowsTheBodyAndRestsWithoutATarget) {
    Dino d;
    d.prey.GetTransform().SetPosition({0, 2, 10});
    d.body.GetTransform().SetEulerAngles({0, 40, 0});
    d.t.Frames(30);
    // The yaw is local to the body: the prey stays at world yaw 0, and a body at 40 leaves -40 for
    // the head.
    EXPECT_NEAR(d.HeadYaw(), -40, 0.1f) << "the head keeps looking at the prey while the body turns away";
    d.look.target.Reset();
    d.t.Frames(30);
    EXPECT_NEAR(d.HeadYaw(), 0, 0.1f);
}

TEST(HeadLookTest, StandsStillAtTimeScaleZeroAndSkipsAHeadThatIsGone) {
    Dino d;
    d.prey.GetTransform().SetPosition({8, 2, 0});
    d.t.world.GetTime().SetTimeScale(0);
    d.t.Frames(10);
    EXPECT_NEAR(d.HeadYaw(), 0, 1e-4f);
    d.t.world.GetTime().SetTimeScale(1);
    d.t.world.DestroyImmediate(d.headObject);
    d.t.Frames(5);
    EXPECT_EQ(d.body.GetTransform().Rotation(), Math::Identity()) << "the body is not turned in the head's place";
}

}  // namespace
