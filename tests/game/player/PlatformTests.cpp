// The swinging, spinning platform.
#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/player/Platform.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Drives a platform through its swing and spin, alone and with a player on board. The fixture adds
// the physics system before the object, and the collider before the platform, using comma
// expressions because references must be bound in the initializer list. Members are initialised in
// declaration order, so the world exists first. Movement and Rotation are set before the first
// frame, so the motion starts from the origin.
struct PlatformWorld {
    Testing::TestWorld t;
    GameObject& object;
    Strider::Platform& platform;
    PlatformWorld()
        : object((t.world.AddSystem<PhysicsWorld>(), t.world.CreateObject("Platform"))),
          platform((object.AddComponent<BoxCollider>(), object.AddComponent<Strider::Platform>())) {
        object.GetComponent<Rigidbody>()->SetKinematic(true);
    }
};

TEST(Platform, SwingsAlongItsMovementWithAPeriodOfTwoOverTheFrequency) {
    PlatformWorld w;
    w.platform.Movement = {0, 2, 0};
    float lowest = 0, highest = 0;
    for (int i = 0; i < 4 * 60; ++i) {
        w.t.Frames(1);
        const float y = w.object.GetTransform().Position().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    // The travel between the extremes is 2 * 1.414 / pi * 2, about 1.80 for a Movement of 2.
    EXPECT_NEAR(highest - lowest, 2 * 1.4142135f / Math::Pi * 2, 0.05f);
    EXPECT_NEAR(w.object.GetTransform().Position().y, 0, 0.05f) << "back after two periods";
}

TEST(Platform, WithoutMovementItOnlySpins) {
    PlatformWorld w;
    w.platform.Rotation = {0, 45, 0};
    w.t.Frames(60);
    EXPECT_NEAR(glm::length(w.object.GetTransform().Position()), 0, 1e-5);
    EXPECT_NEAR(w.object.GetTransform().EulerAngles().y, 45, 1.5f);
    // Angular velocity is in radians per second, so 45 degrees become about 0.785.
    EXPECT_NEAR(w.object.GetComponent<Rigidbody>()->AngularVelocity().y, 45 * Math::Deg2Rad, 5e-3);
}

TEST(Platform, CarriesAPlayerStandingOnIt) {
    Testing::PlayerRig rig({0, 0.3f, 0});
    GameObject& deck = rig.Box("Deck", {0, 0.1f, 0}, {3, 0.2f, 3});
    deck.AddComponent<Rigidbody>().SetKinematic(true);
    auto& platform = deck.AddComponent<Strider::Platform>();
    platform.Movement = {2, 0, 0};
    platform.Frequency = 0.5f;
    rig.Frames(30);
    ASSERT_TRUE(rig.player.IsGrounded());
    float farthest = 0;
    for (int i = 0; i < 90; ++i) {
        rig.Frames(1);
        const float offset = rig.Position().x - deck.GetTransform().Position().x;
        // The absolute value keeps the largest slip to either side.
        farthest = std::max(farthest, std::fabs(offset));
    }
    // 30 + 90 frames are two seconds, half of the four second period at frequency 0.5. The reach
    // is the same 1.80 as in the faster swing above.
    EXPECT_NEAR(deck.GetTransform().Position().x, 2 * 1.4142135f / Math::Pi * 2, 0.05f) << "half a period out";
    EXPECT_LT(farthest, 0.15f) << "the player keeps its place on the deck";
    EXPECT_TRUE(rig.player.IsGrounded());
}

}  // namespace
