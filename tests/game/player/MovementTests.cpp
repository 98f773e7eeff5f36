// The movement step in small worlds built in code, stepping whole frames.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "PlayerRig.h"
#include "engine/physics/Rigidbody.h"

using namespace Engine;
using Testing::kFrame;
using Testing::PlayerRig;

namespace {

// Builds a small world around a player, lets frames pass, and compares the player's position,
// velocity, flags and events with worked values. Input set through Stick and Hold lasts until it
// is changed, so a test sets it once and then steps. Where a test starts from rest, it steps some
// frames first and subscribes to events afterwards, so that settling leaves no trace in its
// counters. Tests with several cases build a new rig for each one, so no state passes between
// them. Event handlers capture locals by reference and run inside Frames, which is why results are
// read after the step.
constexpr float Gravity = -9.81f;

// Drives a kinematic body at a constant velocity and spin, as a moving platform does.
struct Drive : Component {
    Vec3 velocity{0};
    float spin = 0;   // degrees per second about up
    float yaw = 0;
    // Works on the Rigidbody of the same object, which must be there before the first step. The
    // yaw is summed here and set as an absolute rotation, so a box given another orientation would
    // lose it on the first step.
    void OnPhysicsStep() override {
        auto* body = Owner().GetComponent<Rigidbody>();
        const float dt = GetTime().DeltaTime();
        body->MovePosition(GetTransform().Position() + velocity * dt);
        yaw += spin * dt;
        body->MoveRotation(Math::Euler(0, yaw, 0));
    }
};

// A wall whose face stands a hair beyond the capsule's skin, within reach of the nudges.
void WallWithinANudge(PlayerRig& rig) {
    // The box is 1 deep and placed by its centre, so half its depth is added to put the near face
    // at this distance from a player at z = 0.
    const float face = rig.mover.Radius() + rig.mover.SkinWidth() + 0.005f;
    rig.Box("Wall", {0, 1, face + 0.5f}, {4, 2, 1});
}

// Adds the body before the Drive that looks it up. The returned Drive has zero velocity and spin,
// so the box stands still until the test sets them.
Drive& Kinematic(GameObject& box) {
    box.AddComponent<Rigidbody>().SetKinematic(true);
    return box.AddComponent<Drive>();
}

TEST(Movement, StandingStillStaysPutFor300Frames) {
    PlayerRig rig;
    rig.Frames(10);
    // Taken after ten frames of settling, so the drift below is measured from the resting place
    // and not from the spawn point.
    const Vec3 rest = rig.Position();
    ASSERT_TRUE(rig.player.IsGrounded());
    for (int i = 0; i < 300; ++i) {
        rig.Frames(1);
        // Checked in each frame, since a flicker off the ground for one frame would not show at
        // the end.
        ASSERT_TRUE(rig.player.IsGrounded()) << "frame " << i;
    }
    EXPECT_NEAR(glm::length(rig.Position() - rest), 0, 1e-4);
    // Bounds the upward speed alone; a downward one passes.
    EXPECT_LT(rig.player.Velocity().y, 1e-4);
    EXPECT_NEAR(rest.y, rig.mover.SkinWidth(), 0.01) << "the capsule rests a skin width above the floor";
}

TEST(Movement, WalksAtTheSameSpeedStraightAndDiagonally) {
    struct Case {
        float h, v;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{-1, 0}, Case{0.5f, -0.5f}}) {
        PlayerRig rig;
        rig.Frames(10);
        rig.Stick(c.h, c.v);
        rig.Frames(120);
        // The stick's length is capped at 1: (1, 1) has length 1.41 and still walks at 3.5, while
        // (0.5, -0.5) has length 0.71 and walks at about 2.47.
        const float expected = 3.5f * std::min(1.0f, std::hypot(c.h, c.v));
        EXPECT_NEAR(rig.PlanarSpeed(), expected, 0.01f) << c.h << ", " << c.v;
        const Vec3 v = rig.player.Velocity();
        // Both angles are measured from +z, with the side stick matching x and the forward stick
        // matching z. No case points straight back, where the angle would jump between pi and -pi.
        EXPECT_NEAR(std::atan2(v.x, v.z), std::atan2(c.h, c.v), 1e-3) << "along the stick";
        EXPECT_NEAR(glm::length(rig.player.NormalizedDesiredMovement()), std::min(1.0f, std::hypot(c.h, c.v)), 1e-3);
    }
}

TEST(Movement, FirstGroundedFramesAreSlowerWhileTheSlopeFactorGrowsFromZero) {
    PlayerRig rig({0, 0.085f, 0});   // a hair above where it rests
    // The stick is pushed before the first frame, so the walk starts while the slope factor is
    // still 0; settling first would hide the growth.
    rig.Stick(0, 1);
    rig.Frames(1);
    EXPECT_EQ(rig.player.CurrentSlopeSpeedMultiplier(), 0) << "start leaves the slope factor at 0";
    std::vector<float> factors, speeds;
    for (int i = 0; i < 40; ++i) {
        rig.Frames(1);
        factors.push_back(rig.player.CurrentSlopeSpeedMultiplier());
        speeds.push_back(rig.PlanarSpeed());
    }
    // Strict growth over all 40 frames means the factor nears 1 without arriving early. The loop
    // starts at 1 because each value is compared with the one before it.
    for (std::size_t i = 1; i < factors.size(); ++i) EXPECT_GT(factors[i], factors[i - 1]) << "frame " << i;
    EXPECT_LT(speeds[2], 0.5f * speeds.back());
    EXPECT_NEAR(factors.back(), 1, 0.01) << "flat ground with nothing ahead: the curve's value at 0";
}

TEST(Movement, StepsAndSlopes) {
    struct Case {
        const char* name;
        Vec3 center, size, euler;
        // For the steps this is the near edge, 3 - 2 / 2 = 2. The ramps are centred at floor
        // height, so their lower half is sunk and the top surface leaves the floor just before z =
        // 4.
        float front;   // where the obstacle rises from the floor
        bool climbs;
    };
    const Case cases[] = {
        {"low step", {0, 0.05f, 3}, {4, 0.1f, 2}, {0, 0, 0}, 2, true},
        {"step just under the step offset", {0, 0.125f, 3}, {4, 0.25f, 2}, {0, 0, 0}, 2, true},
        {"step above the step offset", {0, 0.225f, 3}, {4, 0.45f, 2}, {0, 0, 0}, 2, false},
        {"ramp of 30 degrees", {0, 0, 4}, {4, 0.2f, 6}, {-30, 0, 0}, 4, true},
        {"ramp of 60 degrees, steeper than the limit", {0, 0, 4}, {4, 0.2f, 6}, {-60, 0, 0}, 4, false},
    };
    for (const Case& c : cases) {
        PlayerRig rig;
        rig.Box("Obstacle", c.center, c.size, c.euler);
        rig.Frames(10);
        rig.Stick(0, 1);
        // At 3.5 per second, 45 frames cover at most about 2.6, which ends on the step between z =
        // 2 and z = 4. The ramps begin farther away and slow the walk, so they get 150 frames.
        rig.Frames(c.front == 2 ? 45 : 150);   // onto the step, not past it
        // The threshold lies between the two resting heights: a little over 0.08 on the bare
        // floor, and about 0.18 on the lowest step, 0.1 high. Comparing with the flag also makes
        // the blocked cases prove that the player stayed down.
        EXPECT_EQ(rig.Position().y > 0.15f, c.climbs) << c.name;
        EXPECT_EQ(rig.Position().z > c.front, c.climbs) << c.name;
        EXPECT_TRUE(rig.player.IsGrounded()) << c.name;
    }
}

TEST(Movement, WalkingDownAStepIsSnappedToTheGround) {
    struct Case {
        float drop;
        bool staysGrounded;
    };
    for (const Case c : {Case{0.2f, true}, Case{0.6f, false}}) {
        PlayerRig rig({0, c.drop + 0.1f, 0});
        // Half the drop as centre height puts the top at the drop itself, and the edge lies at z =
        // 2. The rig starts 0.1 above that top.
        rig.Box("Upper floor", {0, c.drop / 2, 0}, {4, c.drop, 4});
        rig.Frames(10);
        rig.Stick(0, 1);
        bool alwaysGrounded = true, snapped = false;
        for (int i = 0; i < 90; ++i) {
            rig.Frames(1);
            // Both flags gather over the walk, because leaving the ground or snapping may last a
            // single frame that a check at the end would miss.
            alwaysGrounded &= rig.player.IsGrounded();
            snapped |= rig.Position().z > 2 && rig.player.IsStepOffsetting();
        }
        // Makes sure the walk went past the edge at z = 2; without it the checks below could pass
        // on the upper floor.
        ASSERT_GT(rig.Position().z, 2.5f);
        EXPECT_LT(rig.Position().y, 0.1f) << "drop " << c.drop;
        EXPECT_EQ(alwaysGrounded, c.staysGrounded) << "drop " << c.drop;
        // Expected for both drops: the step offset also acts at the edge of the deep one, although
        // the player then falls.
        EXPECT_TRUE(snapped);
    }
}

TEST(Movement, SlopeAheadSlowsTheWalkByTheCurve) {
    PlayerRig rig;
    rig.Box("Ramp", {0, 0, 4}, {4, 0.2f, 6}, {-30, 0, 0});
    rig.Frames(10);
    rig.Stick(0, 1);
    rig.Frames(140);
    // 30 of 45 degrees: u = (2/3 - 0.5) / 0.5 on the falling half of the default curve.
    const float u = (30.0f / 45.0f - 0.5f) / 0.5f;
    // With u = 1/3 the curve gives 1 - 3/9 + 2/27 = 0.741, so the walk in the next check is about
    // 2.59 instead of 3.5.
    EXPECT_NEAR(rig.player.CurrentSlopeSpeedMultiplier(), 1 - 3 * u * u + 2 * u * u * u, 0.01f);
    EXPECT_NEAR(glm::length(rig.player.DesiredMovement()), 3.5f * rig.player.CurrentSlopeSpeedMultiplier(), 0.01f);
}

TEST(Movement, JumpRisesByThePowerAndLandsWhereItTookOff) {
    PlayerRig rig;
    rig.Frames(10);
    const Vec3 start = rig.Position();
    int aired = 0, landed = 0;
    // Subscribed after the settling frames, so the first contact with the floor is not counted as
    // a landing.
    rig.player.OnAired.Subscribe([&] { ++aired; });
    rig.player.OnLanded.Subscribe([&](Vec3) { ++landed; });
    rig.Hold("Jump");
    rig.Frames(1);
    EXPECT_TRUE(rig.player.Jumped());
    EXPECT_FALSE(rig.player.IsGrounded());
    EXPECT_NEAR(rig.player.Velocity().y, 3, 1e-3) << "take-off adds the power; the snap is skipped";
    float peak = 0;
    // A flight at take-off speed 3 lasts about 2 * 3 / 9.81 = 0.61 seconds, or 37 frames. The
    // limit of 60 leaves room and still ends the loop if the player never lands.
    for (int i = 0; i < 60 && !rig.player.IsGrounded(); ++i) {
        rig.Frames(1);
        peak = std::max(peak, rig.Position().y - start.y);
        EXPECT_TRUE(rig.player.Jumped()) << "set through the flight";
    }
    // The rise is v * v / (2 * g) = 9 / 19.62, about 0.46. The tolerance covers the error of
    // moving in whole frames.
    EXPECT_NEAR(peak, 3 * 3 / (2 * 9.81f), 0.03f);
    EXPECT_TRUE(rig.player.IsGrounded());
    EXPECT_NEAR(rig.Position().x, start.x, 1e-3);
    EXPECT_NEAR(rig.Position().z, start.z, 1e-3);
    rig.Hold("Jump", false);
    // OnLanded is raised in the frame after the move that touched down, so without this extra
    // frame the count would still be 0.
    rig.Frames(1);
    EXPECT_EQ(aired, 1);
    EXPECT_EQ(landed, 1);
}

TEST(Movement, AutoJumpJumpsAgainWhileTheButtonIsHeld) {
    PlayerRig rig;
    rig.player.Movement().Jump().SetAutoJump(true);
    rig.Frames(10);
    int takeOffs = 0;
    rig.player.OnAired.Subscribe([&] { ++takeOffs; });
    rig.Hold("Jump");
    rig.Frames(150);
    // 150 frames hold about four flights of 0.61 seconds; three are asked for, which leaves time
    // for frames spent on the ground in between.
    EXPECT_GE(takeOffs, 3);
}

TEST(Movement, AirControlSteersTheFlightByTheSettings) {
    struct Case {
        const char* name;
        bool airControl, allowMovement, smart, vertical, horizontal;
        float h, v;         // the stick
        Vec3 flight;        // the planar velocity when the stick is taken
        // Stated per second, so the settings can be read straight from the table: with all three
        // kinds on, the side stick gives 20 + 4 = 24 along x, and the idle forward stick gives
        // nothing along z.
        Vec3 gain;          // of the planar velocity over one frame, per second
    };
    // AirAccelerate 20 and StrafingSpeed 4; the player looks along +z.
    const Case cases[] = {
        {"smart: across the flight, looking ahead, gains the whole wish", true, true, true, false, false, 1, 0, {0, 0, 4}, {20, 0, 0}},
        {"smart: along the flight gains nothing", true, true, true, false, false, 0, 1, {0, 0, 4}, {0, 0, 0}},
        {"smart: flying backwards gains nothing", true, true, true, false, false, 1, 0, {0, 0, -4}, {0, 0, 0}},
        {"smart: no flight gains nothing", true, true, true, false, false, 1, 0, {0, 0, 0}, {0, 0, 0}},
        {"vertical strafing follows the forward stick", true, true, false, true, false, 1, -1, {0, 0, 4}, {0, 0, -4}},
        {"horizontal strafing follows the side stick", true, true, false, false, true, -1, 1, {0, 0, 4}, {-4, 0, 0}},
        {"all three add up", true, true, true, true, true, 1, 0, {0, 0, 4}, {24, 0, 0}},
        {"no air control", false, true, true, true, true, 1, 1, {0, 0, 4}, {0, 0, 0}},
        {"movement not allowed", true, false, true, true, true, 1, 1, {0, 0, 4}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // High enough that no case reaches the floor within its three frames.
        PlayerRig rig({0, 20, 0});
        auto& m = rig.player.Movement();
        m.SetAirControl(c.airControl);
        m.SetAllowMovement(c.allowMovement);
        m.SetSmartStrafing(c.smart);
        m.SetVerticalStrafing(c.vertical);
        m.SetHorizontalStrafing(c.horizontal);
        m.SetAirAccelerate(20);
        m.SetStrafingSpeed(4);
        // The impulse sets the flight velocity while the stick is still at rest, so no steering
        // mixes into it.
        rig.player.AddImpulse(c.flight);
        rig.Frames(2);
        ASSERT_FALSE(rig.player.IsGrounded()) << c.name;
        const Vec3 before = rig.player.Velocity();
        // Also shows that the planar velocity passes through two airborne frames unchanged, so the
        // gain measured next comes from the stick.
        ASSERT_NEAR(glm::length(Vec2(before.x, before.z) - Vec2(c.flight.x, c.flight.z)), 0, 1e-4) << c.name;
        rig.Stick(c.h, c.v);
        rig.Frames(1);
        const Vec3 gain = (rig.player.Velocity() - before) / kFrame;
        EXPECT_NEAR(gain.x, c.gain.x, 1e-2) << c.name;
        EXPECT_NEAR(gain.z, c.gain.z, 1e-2) << c.name;
        // Gravity alone acts on the vertical speed, whichever kind of strafing is on.
        EXPECT_NEAR(gain.y, Gravity, 1e-2) << c.name;
    }
}

TEST(Movement, OnLandedHandsOverTheVelocityOfTheLastMoveBeforeTheLanding) {
    PlayerRig rig;
    rig.Frames(10);
    std::vector<Vec3> velocities;   // at the end of each frame
    std::optional<Vec3> landedWith;
    std::size_t landedFrame = 0;
    rig.player.OnLanded.Subscribe([&](Vec3 v) {
        landedWith = v;
        // The current frame's velocity is pushed after Frames returns, so the size read inside the
        // event is the index of the frame that raised it.
        landedFrame = velocities.size();
    });
    rig.Hold("Jump");
    for (int i = 0; i < 90 && !landedWith; ++i) {
        rig.Frames(1);
        // Released after the first frame, so the flight measured comes from a single press.
        rig.Hold("Jump", false);
        velocities.push_back(rig.player.Velocity());
    }
    ASSERT_TRUE(landedWith);
    // Raised in the frame after the landing move, with what the move before that left.
    ASSERT_GE(landedFrame, 2u);
    // If the event comes in frame 38, the landing move was made in frame 37 and the velocity
    // handed over is that of frame 36. The check above keeps the unsigned subtraction from
    // wrapping.
    EXPECT_EQ(*landedWith, velocities[landedFrame - 2]);
    EXPECT_LT(landedWith->y, -2.5f) << "coming down at about the take-off speed";
}

TEST(Movement, HeldJumpWithoutAutoJumpJumpsOnce) {
    PlayerRig rig;
    // Pins the default this test relies on; with auto jump on, the same 150 frames give at least
    // three take-offs.
    ASSERT_FALSE(rig.player.Movement().Jump().AutoJump());
    rig.Frames(10);
    int takeOffs = 0;
    rig.player.OnAired.Subscribe([&] { ++takeOffs; });
    rig.Hold("Jump");
    rig.Frames(150);
    EXPECT_EQ(takeOffs, 1);
    EXPECT_TRUE(rig.player.IsGrounded());
}

TEST(Movement, CeilingWithinHalfTheRadiusBlocksTheJumpButSetsJumped) {
    struct Case {
        float gap;
        bool jumps;
    };
    for (const Case c : {Case{0.1f, false}, Case{0.3f, true}}) {
        PlayerRig rig;
        rig.Frames(10);
        // Measured after settling, so the gap counts from where the head really rests. The
        // ceiling's centre then lies half its thickness, 0.1, above the gap.
        const float head = rig.Position().y + rig.player.CurrentHeight();
        rig.Box("Ceiling", {0, head + c.gap + 0.1f, 0}, {4, 0.2f, 4});
        rig.Hold("Jump");
        rig.Frames(1);
        EXPECT_TRUE(rig.player.Jumped()) << "gap " << c.gap;
        // A take-off gives a vertical speed of 3 and a blocked one stays near 0, so 1 tells them
        // apart. Jumped is true in both cases and cannot serve as the test.
        EXPECT_EQ(rig.player.Velocity().y > 1, c.jumps) << "gap " << c.gap;
    }
}

TEST(Movement, GroundAtTheSlopeLimitBlocksTheJump) {
    struct Case {
        float limit;
        bool jumps;
    };
    for (const Case c : {Case{29.5f, false}, Case{30.5f, true}}) {
        PlayerRig rig({0, 1.5f, 4});
        rig.Box("Ramp", {0, 0, 4}, {4, 0.2f, 8}, {-30, 0, 0});
        rig.Frames(30);
        ASSERT_TRUE(rig.player.IsGrounded());
        // The limits lie half a degree on either side of the 30 degree ramp. The limit is set once
        // the player stands there, so both cases begin from the same rest.
        rig.mover.SetSlopeLimit(c.limit);
        rig.Hold("Jump");
        rig.Frames(1);
        EXPECT_TRUE(rig.player.Jumped());
        EXPECT_EQ(rig.player.Velocity().y > 1, c.jumps) << "limit " << c.limit;
    }
}

TEST(Movement, WalkingOffALedgeRestartsTheFallAndRaisesOnAiredAFrameLater) {
    PlayerRig rig({0, 1.1f, 0});
    rig.Box("Ledge", {0, 0.5f, 0}, {2, 1, 2});
    rig.Frames(10);
    std::vector<std::string> journal;
    rig.player.OnAired.Subscribe([&] { journal.push_back("aired"); });
    rig.player.BeforeFinalMovement.Subscribe([&](Vec3 fm) {
        // Records the one step in which JustAired holds, so the journal shows whether OnAired
        // comes before or after that step's event.
        if (rig.player.JustAired()) journal.push_back("first airborne step " + std::to_string(fm.y));
    });
    rig.Stick(0, 1);
    int frame = 0;
    // The ledge ends at z = 1, well within the limit of 120 frames, which keeps a player that
    // never leaves the ground from looping forever.
    while (rig.player.IsGrounded() && frame < 120) {
        rig.Frames(1);
        ++frame;
    }
    ASSERT_FALSE(rig.player.IsGrounded());
    EXPECT_TRUE(journal.empty()) << "nothing yet on the frame whose move left the ground";
    rig.Frames(1);
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0], "aired");
    // The fall starts afresh at gravity.y x dt, and the frame's gravity comes on top.
    EXPECT_NEAR(rig.player.FinalMovement().y, 2 * Gravity * kFrame, 1e-4);
    EXPECT_FALSE(rig.player.Jumped());
}

TEST(Movement, LowCeilingHoldsTheCrouchAfterTheInputIsReleased) {
    PlayerRig rig;
    // The underside is at 1.3 - 0.1 = 1.2, room enough for the crouched height of 0.8 but not for
    // the standing 1.7. The roof spans z = 2 to 6.
    rig.Box("Tunnel roof", {0, 1.3f, 4}, {4, 0.2f, 4});
    rig.Frames(10);
    rig.Hold("Crouch");
    rig.Frames(60);
    EXPECT_TRUE(rig.player.IsCrouching());
    EXPECT_NEAR(rig.player.CurrentHeight(), 0.8f, 0.01f);
    rig.Stick(0, 1);
    rig.Frames(70);   // into the tunnel
    rig.Stick(0, 0);
    rig.Hold("Crouch", false);
    rig.Frames(60);
    // Shows that the player stopped beneath the roof, since in the open the released input would
    // let it stand up.
    ASSERT_GT(rig.Position().z, 2.5f);
    EXPECT_TRUE(rig.player.IsCrouching()) << "held down by the roof";
    EXPECT_NEAR(rig.player.CurrentHeight(), 0.8f, 0.01f);
    // Read back at once, with no frame in between, so the crouch state itself must not depend on
    // this switch.
    rig.player.Movement().SetAllowMovement(false);
    EXPECT_TRUE(rig.player.IsCrouching()) << "also without movement allowed";
    rig.player.Movement().SetAllowMovement(true);
    rig.Stick(0, 1);
    rig.Frames(120);   // out the far side
    ASSERT_GT(rig.Position().z, 6.5f);
    // The player stands up by itself once clear of the roof; no new input is given.
    EXPECT_FALSE(rig.player.IsCrouching());
    EXPECT_NEAR(rig.player.CurrentHeight(), 1.7f, 0.01f);
}

TEST(Movement, CrouchingInTheAirKeepsTheCameraWhereItIsInTheWorld) {
    PlayerRig rig({0, 30, 0});
    rig.player.Movement().Crouch().SetAllowCrouchJump(true);
    rig.Frames(5);
    const auto cameraY = [&] { return rig.camera.GetTransform().Position().y; };
    // Reads the move of the latest frame, so it must be called after Frames, while the camera
    // height to compare with is taken before.
    const auto fallOf = [&] { return rig.player.FinalMovement().y * kFrame; };
    rig.Hold("Crouch");
    for (int i = 0; i < 20; ++i) {
        const float before = cameraY();
        rig.Frames(1);
        // Only the fall itself moves the camera: the body tucks its legs up under it.
        EXPECT_NEAR(cameraY() - before, fallOf(), 1e-3) << "frame " << i;
    }
    // Proves that the body did shrink; otherwise the camera checks in the loop would pass without
    // any crouch.
    EXPECT_LT(rig.player.CurrentHeight(), 1.0f);
    rig.Hold("Crouch", false);
    const float before = cameraY();
    rig.Frames(1);
    EXPECT_NEAR(cameraY() - before, fallOf(), 1e-3) << "stretching out in the open air";
}

TEST(Movement, KinematicFloorCarriesThePlayerAndTurnsTheView) {
    PlayerRig rig({0.5f, 1.2f, 0});
    GameObject& platform = rig.Box("Platform", {0, 0.5f, 0}, {3, 1, 3});
    Drive& floor = Kinematic(platform);
    rig.Frames(20);
    floor.velocity = {1, 0, 0};
    floor.spin = 30;
    // The spot is kept in the platform's own space, so turning it back into world space later
    // includes both the slide and the spin. Standing 0.5 off the centre makes the spin move the
    // player too.
    const Vec3 spot = platform.GetTransform().InverseTransformPoint(rig.Position());
    const float yaw = rig.player.LookAngles().x;
    rig.Frames(60);
    EXPECT_NEAR(glm::length(rig.Position() - platform.GetTransform().TransformPoint(spot)), 0, 0.05f)
        << "the player keeps its spot on the platform";
    // LookAngles().x is the yaw: 60 frames at 30 degrees per second turn the view by about 30.
    EXPECT_NEAR(rig.player.LookAngles().x - yaw, 30, 1.5f);
    EXPECT_TRUE(rig.player.IsGrounded());
}

TEST(Movement, KinematicWallPushesOnlyWhenItMovesTowardThePlayer) {
    struct Case {
        float wallVelocity;
        bool pushes;
    };
    for (const Case c : {Case{-1, true}, Case{1, false}}) {
        PlayerRig rig;
        rig.Frames(10);
        // The wall's face stands just clear of the capsule's skin.
        const float face = rig.mover.Radius() + rig.mover.SkinWidth() + 0.005f;
        Drive& wall = Kinematic(rig.Box("Wall", {face + 0.25f, 1, 0}, {0.5f, 2, 4}));
        rig.Frames(5);
        wall.velocity = {c.wallVelocity, 0, 0};
        bool picked = false;
        // Sampled just before the final move and latched, since the push may be present in some
        // frames and gone by the end.
        rig.player.BeforeFinalMovement.Subscribe([&](Vec3) { picked |= rig.player.KinematicMovement().x < 0; });
        rig.Frames(30);
        // The wall travels about 0.5 in 30 frames, so a pushed player ends well beyond -0.3, while
        // one beside a retreating wall stays near 0.
        EXPECT_EQ(rig.Position().x < -0.3f, c.pushes) << "wall velocity " << c.wallVelocity;
        EXPECT_EQ(picked, c.pushes);
        EXPECT_NEAR(rig.Position().y, rig.mover.SkinWidth(), 0.01f) << "pushed sideways only";
    }
}

TEST(Movement, ForcesAndImpulsesOnTheGroundAndInTheAir) {
    struct Case {
        const char* name;
        bool airborne, impulse;
        // On the ground a force acts in full, like an impulse; in the air it is scaled by the
        // frame time, so 6 becomes about 0.1.
        float gain;   // of the velocity, for a push of 6 along z
    };
    const Case cases[] = {
        {"force on the ground", false, false, 6},
        {"impulse on the ground", false, true, 6},
        {"force in the air", true, false, 6 * kFrame},
        {"impulse in the air", true, true, 6},
    };
    for (const Case& c : cases) {
        PlayerRig rig({0, c.airborne ? 20.0f : 0.1f, 0});
        rig.Frames(10);
        ASSERT_EQ(rig.player.IsGrounded(), !c.airborne) << c.name;
        const Vec3 before = rig.player.Velocity();
        if (c.impulse) {
            // Two pushes of 2 and 4 must sum to 6, which shows that the buffer adds up and does
            // not keep just the last one.
            rig.player.AddImpulse({0, 0, 2});
            rig.player.AddImpulse({0, 0, 4});
        } else {
            rig.player.AddForce({0, 0, 2});
            rig.player.AddForce({0, 0, 4});
        }
        rig.Frames(1);
        EXPECT_NEAR(rig.player.Velocity().z - before.z, c.gain, 1e-3) << c.name;
        EXPECT_EQ(rig.player.ForceBuffer(), Vec3(0));
        EXPECT_EQ(rig.player.ImpulseBuffer(), Vec3(0));
        rig.Frames(1);
        // The air keeps the gained speed into the next frame, while on the ground it is gone one
        // frame later.
        EXPECT_NEAR(rig.player.Velocity().z, c.airborne ? c.gain : 0, 1e-3) << c.name << ": carried over only in the air";
    }
}

TEST(Movement, ForcesAddedWhileSwitchedOffActAtTheFirstStepAfter) {
    PlayerRig rig({0, 20, 0});
    rig.Frames(5);
    // The qualified name selects Component's SetEnabled explicitly.
    rig.player.Engine::Component::SetEnabled(false);
    rig.player.AddImpulse({1, 0, 0});
    rig.Frames(3);
    rig.player.AddImpulse({2, 0, 0});
    // The frames passed while switched off neither use up nor clear the buffer: 1 from before them
    // and 2 from after make 3.
    EXPECT_EQ(rig.player.ImpulseBuffer(), Vec3(3, 0, 0));
    rig.player.Engine::Component::SetEnabled(true);
    rig.Frames(1);
    EXPECT_NEAR(rig.player.Velocity().x, 3, 1e-3);
}

TEST(Movement, EventsComeInOrderAndBeforeFinalMovementMayOverwriteTheMove) {
    PlayerRig rig;
    WallWithinANudge(rig);
    rig.Frames(10);
    std::vector<std::string> journal;
    rig.player.OnAired.Subscribe([&] { journal.push_back("aired"); });
    rig.player.OnLanded.Subscribe([&](Vec3) { journal.push_back("landed"); });
    rig.player.BeforeFinalMovement.Subscribe([&](Vec3) { journal.push_back("before"); });
    rig.player.CollisionDetected.Subscribe([&](const ControllerHit& hit) { journal.push_back("hit " + hit.gameObject->Name()); });
    rig.player.AfterFinalMovement.Subscribe([&](Vec3) { journal.push_back("after"); });
    rig.Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "hit Wall", "hit Floor", "after"}))
        << "nudge contacts after the event, each collider once";

    journal.clear();
    // Added to the earlier subscriber, not in place of it; the value set here replaces the walk's
    // own move for the frame.
    rig.player.BeforeFinalMovement.Subscribe([&](Vec3) { rig.player.SetFinalMovement({0, 6, 0}); });
    Vec3 moved{0};
    rig.player.AfterFinalMovement.Subscribe([&](Vec3 fm) { moved = fm; });
    const float y = rig.Position().y;
    rig.Frames(1);
    EXPECT_EQ(moved, Vec3(0, 6, 0));
    EXPECT_NEAR(rig.Position().y - y, 6 * kFrame, 1e-4) << "the final move uses the overwritten value";
    journal.clear();
    rig.Frames(1);
    // The upward move took the player off the floor, and OnAired follows a frame later, ahead of
    // that frame's other events.
    EXPECT_EQ(journal.front(), "aired");
}

TEST(Movement, WithoutNudgesOnlyTheFinalMoveFindsContacts) {
    for (bool nudges : {true, false}) {
        PlayerRig rig;
        rig.player.Collisions().SetContinuousCollisionDetection(nudges);
        WallWithinANudge(rig);
        rig.Frames(10);
        std::vector<std::string> hits;
        rig.player.CollisionDetected.Subscribe([&](const ControllerHit& hit) { hits.push_back(hit.gameObject->Name()); });
        rig.Frames(2);
        const std::vector<std::string> expected =
            nudges ? std::vector<std::string>{"Wall", "Floor", "Wall", "Floor"} : std::vector<std::string>{"Floor", "Floor"};
        EXPECT_EQ(hits, expected);
        ASSERT_EQ(rig.player.CollidingColliders().size(), 1u) << "the lists hold the final move's contacts";
        EXPECT_EQ(rig.player.CollidingColliders()[0]->Owner().Name(), "Floor");
        EXPECT_EQ(rig.player.ColliderHits().size(), 1u);
    }
}

TEST(Movement, ZeroFrameTimeSkipsTheStep) {
    PlayerRig rig;
    rig.Frames(10);
    rig.Stick(1, 1);
    rig.player.AddImpulse({0, 0, 1});
    // A time scale of 0 makes the frame time 0, so a division by it would show up as an infinite
    // or NaN movement in the check below.
    rig.t.world.GetTime().SetTimeScale(0);
    const Vec3 before = rig.Position();
    rig.Frames(5);
    EXPECT_EQ(rig.Position(), before);
    EXPECT_TRUE(Math::IsFinite(rig.player.FinalMovement()));
    EXPECT_EQ(rig.player.ImpulseBuffer(), Vec3(0, 0, 1)) << "kept for the next step";
}

TEST(Movement, AirborneWithZeroSpeedGivesNoNaN) {
    PlayerRig rig({0, 20, 0});
    rig.player.AddImpulse({1, 0, 0});
    rig.Frames(3);
    rig.player.Movement().SetSpeed(0);
    rig.Frames(3);
    // Normalising by a speed of 0 would give 0 / 0, and NaN compares unequal to everything, so
    // this check catches it too.
    EXPECT_EQ(rig.player.NormalizedDesiredMovement(), Vec3(0));
    EXPECT_TRUE(Math::IsFinite(rig.Position()));
}

TEST(Movement, TeleportKeepsOrClearsTheCarriedVelocities) {
    for (bool reset : {true, false}) {
        PlayerRig rig({0.5f, 1.2f, 0});
        Kinematic(rig.Box("Platform", {0, 0.5f, 0}, {3, 1, 3})).velocity = {1, 0, 0};
        rig.Frames(20);
        // Without a carried velocity to start with, the cleared case below would prove nothing.
        ASSERT_NE(rig.player.KinematicMovement(), Vec3(0));
        const Vec3 velocity = rig.player.Velocity();
        rig.player.TeleportTo({10, 1, 10}, reset);
        EXPECT_EQ(rig.Position(), Vec3(10, 1, 10));
        // No frame is stepped after the teleport, so these checks see what the call itself cleared
        // or kept.
        EXPECT_EQ(rig.player.FinalMovement() == Vec3(0), reset);
        EXPECT_EQ(rig.player.KinematicMovement() == Vec3(0), reset);
        EXPECT_EQ(rig.player.Velocity(), velocity) << "the mover's own velocity stays";
    }
}

}  // namespace
