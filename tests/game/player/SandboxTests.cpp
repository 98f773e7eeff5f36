// The sandbox course from its scene file, driven by its input script from start to end.
#include <gtest/gtest.h>

#include "SandboxWorld.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace {

TEST(Sandbox, TheScriptedRunGoesThroughTheWholeCourse) {
    LogCapture log;
    Testing::SandboxWorld sandbox;
    ASSERT_NE(sandbox.player, nullptr);
    ASSERT_FALSE(sandbox.script.Changes().empty());
    Strider::Player& p = *sandbox.player;
    int aired = 0, landed = 0;
    p.OnAired.Subscribe([&] { ++aired; });
    p.OnLanded.Subscribe([&](Vec3) { ++landed; });
    float highest = 0, farthest = 0;
    bool crouchedUnderTheRoof = false, rode = false, sprinted = false;
    while (sandbox.frame < 15 * 60) {
        sandbox.Step();
        const Vec3 at = p.GetTransform().Position();
        highest = std::max(highest, at.y);
        farthest = std::max(farthest, at.z);
        crouchedUnderTheRoof |= at.z > 8.5f && at.z < 10.5f && p.IsCrouching() && p.CurrentHeight() < 1.1f;
        rode |= p.IsGrounded() && glm::length(p.KinematicMovement()) > 0.05f && at.y > 0.2f;
        sprinted |= p.IsSprinting() && p.PlanarVelocity().z > 4;
    }
    EXPECT_GT(highest, 0.6f) << "up the stairs onto the plateau";
    EXPECT_TRUE(sprinted);
    EXPECT_TRUE(crouchedUnderTheRoof);
    EXPECT_GE(aired, 2) << "off the ledge and the jump";
    EXPECT_GE(landed, 3);
    EXPECT_TRUE(rode) << "carried by the moving platform";
    EXPECT_LT(farthest, 23) << "held back by the steep slope";
    EXPECT_NEAR(p.GetTransform().Position().x, 6 - 0.25f - p.RadiusWithSkinWidth(), 0.02f) << "ends against the wall";
    EXPECT_FLOAT_EQ(p.Controls().mouseSensitivity, 5) << "the slider's first-run value";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_GE(log.CountContaining("  grounded"), 25u) << "a trace line every half second";
}

}  // namespace
