// The sandbox course from its scene file, driven by its input script from start to end.
#include <gtest/gtest.h>

#include <string>

#include "SandboxWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "game/player/Modules/LadderModule.h"

using namespace Engine;

namespace {

// The flags are latched with |=, so each condition has to hold on just one frame of the run, while
// the counters and the two maxima build up over the whole of it.
TEST(Sandbox, TheScriptedRunGoesThroughTheWholeCourse) {
    LogCapture log;
    Testing::SandboxWorld sandbox;
    // SandboxWorld leaves the player null when the scene does not load, and replaces an unreadable
    // script with an empty one. Checking both here stops a run that would otherwise stand still
    // for 900 frames and fail on every expectation below.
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
        // Place, crouch state and height must agree on the same frame: crouching before the roof,
        // or passing z 8.5 to 10.5 at full height, does not count.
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
    // The capsule's centre stops short of the wall's face at x = 6 - 0.25 = 5.75 by its radius and
    // skin width, so the expected value follows the mover's size instead of a fixed number.
    EXPECT_NEAR(p.GetTransform().Position().x, 6 - 0.25f - p.RadiusWithSkinWidth(), 0.02f) << "ends against the wall";
    EXPECT_FLOAT_EQ(p.Controls().mouseSensitivity, 5) << "the slider's first-run value";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_GE(log.CountContaining("  grounded"), 25u) << "a trace line every half second";
}

TEST(Sandbox, TheLaneBehindTheWallSoundsItsSurfacesClimbsTheTowerAndCarriesTheToolboxDown) {
    LogCapture log;
    Testing::SandboxWorld sandbox;
    ASSERT_NE(sandbox.player, nullptr);
    Strider::Player& p = *sandbox.player;
    const auto& ladder = *p.Owner().GetComponent<Strider::Modules::LadderModule>();
    const GameObject& toolbox = *sandbox.t.world.Find("Toolbox");
    const GameObject& crate = *sandbox.t.world.Find("Crate");
    // The cast is unchecked and relies on the test world running its audio on the null backend,
    // whose list of started voices the test reads.
    const auto& backend = static_cast<NullAudioBackend&>(sandbox.t.world.GetSystem<AudioSystem>()->Backend());
    const Vec3 crateStart = crate.GetTransform().Position();
    float highest = 0, toolboxHighest = 0;
    bool climbedUp = false, climbedDown = false;
    std::size_t climbingSteps = 0;
    while (sandbox.frame < 31 * 60) {
        // Taken before the step, so that the loop at the bottom visits just the voices this frame
        // started and counts none twice.
        const std::size_t voices = backend.Started().size();
        sandbox.Step();
        highest = std::max(highest, p.GetTransform().Position().y);
        toolboxHighest = std::max(toolboxHighest, toolbox.GetTransform().Position().y);
        // Heights are recorded on every frame, but speeds and sounds count on the ladder alone. A
        // jump or a fall faster than 2.9 therefore cannot pass for climbing.
        if (!ladder.OnLadder()) continue;
        climbedUp |= p.Velocity().y > 2.9f;
        climbedDown |= p.Velocity().y < -2.9f;
        for (std::size_t i = voices; i < backend.Started().size(); ++i)
            climbingSteps += backend.Started()[i].clip.starts_with("ladder_step_");
    }
    for (const char* surface : {"Stone", "Wood", "Metal", "Grass", "Dirt"})
        EXPECT_TRUE(log.Contains(std::string("step ") + surface)) << "the trace shows a step on " << surface;
    EXPECT_GT(glm::length(crate.GetTransform().Position() - crateStart), 0.5f) << "the crate was pushed aside";
    EXPECT_GT(highest, 3) << "up the ladder onto the tower";
    EXPECT_TRUE(climbedUp && climbedDown) << "up the ladder, and down it backward after walking off the top";
    EXPECT_GE(climbingSteps, 4u) << "metal climbing steps";
    EXPECT_GT(toolboxHighest, 4.4f) << "lifted off the parapet";
    const Vec3 dropped = toolbox.GetTransform().Position();
    EXPECT_LT(dropped.y, 0.3f) << "dropped on the meadow";
    EXPECT_GT(dropped.z, 0);
    EXPECT_LT(dropped.z, 8);
    EXPECT_TRUE(p.IsGrounded());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
