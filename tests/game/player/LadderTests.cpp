// The ladder module: contact, climbing, leaving, the pull over the top and the climbing steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FootstepRig.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "game/player/FootstepOverride.h"
#include "game/player/Modules/LadderModule.h"

using namespace Engine;
using Strider::Modules::LadderModule;
using Testing::kFrame;

namespace {

// A layer number, not a mask: the module's mask gets it through LayerMask::Of, while the object
// takes it as it is.
constexpr int LadderLayer = 11;

// Makes the step timer readable, so a test can tell a step that is still due from one that was
// played.
struct OpenLadder : LadderModule {
    using LadderModule::StepTimer;
};

// The player faces +z toward a ladder whose face, at z = 0.9, looks back at it along -z.
struct LadderRig : Testing::FootstepRig {
    // The box stands on the floor and is 4 high and 0.2 deep around z = 1. It reaches from z 0.9
    // to 1.1, and its top at y = 4 is the height the tests at the upper end rely on.
    GameObject& ladder;
    OpenLadder& module;

    // Drifting toward the ladder from the air.
    void FromTheAir() {
        // The player starts 0.6 short of the face, measured from its origin, and high enough that
        // the drift reaches the ladder before the fall reaches the floor.
        player.TeleportTo({0, 1.5f, 0.3f});
        player.AddImpulse({0, 0, 2});
    }

    explicit LadderRig(float tilt = 0)
        : ladder(Box("Ladder", {0, 2, 1}, {1, 4, 0.2f}, {tilt, 0, 0})), module(object.AddComponent<OpenLadder>()) {
        ladder.SetLayer(LadderLayer);
        module.LadderLayerMask = LayerMask::Of(LadderLayer);
        // Two frames let start run before a test changes settings or moves the player.
        Frames(2);
    }

    bool Touching() const {
        // The hit list tells which objects the last move met, the flags tell on which side the
        // capsule was touched. Both are needed: standing on the top also gives a hit with the
        // ladder, but no side contact.
        for (const ControllerHit& hit : player.ColliderHits())
            if (hit.gameObject.Get() == &ladder) return HasFlag(mover.Flags(), CollisionFlags::Sides);
        return false;
    }

    // Walks (or, from the air, drifts) into the ladder until the last move touched its side.
    bool PressInto(int frames = 120) {
        // The stick stays pushed forward when this returns, so a test that needs other input has
        // to set it afterwards. The module acts on the contact in the frame after it, which is why
        // the tests run one more frame before they look at it.
        Stick(0, 1);
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (Touching()) return true;
        }
        return false;
    }
};

TEST(Ladder, ClimbsIntoAwayFromAndAlongTheLadderOnTheGroundAndInTheAir) {
    struct Case {
        const char* what;
        float h, v;
        Vec3 grounded, airborne;   // the final movement of the first climbing frame
    };
    // In the air a constant 2.25 toward the ladder is added to the climb, whatever the input. On
    // the ground it is left out, so the airborne column is the grounded one plus this along z.
    const float press = 3 * 0.75f;
    // Half into the ladder: the part into it climbs, what is left of the sideways parts moves along.
    const Vec3 diagonal = Math::Normalized(Vec3(0.2071068f, 0.7071068f, 0.2071068f)) * 3.0f;
    for (const Case c : {Case{"into it climbs up", 0, 1, {0, 3, 0}, {0, 3, press}},
                         Case{"away from it climbs down", 0, -1, {0, -3, 0}, {0, -3, press}},
                         Case{"along it moves sideways", 1, 0, {3, 0, 0}, {3, 0, press}},
                         Case{"no input hangs still", 0, 0, {0, 0, 0}, {0, 0, press}},
                         Case{"diagonally into it: up and along", 0.7071068f, 0.7071068f, diagonal, diagonal + Vec3(0, 0, press)}}) {
        for (const bool airborne : {false, true}) {
            LadderRig rig;
            // Without air control the stick cannot steer the approach, and the impulse alone
            // carries the airborne player to the ladder.
            rig.player.Movement().SetAirControl(false);
            if (airborne) rig.FromTheAir();
            ASSERT_TRUE(rig.PressInto()) << c.what;
            // Guards the case itself: a player who had reached the floor on the way would be
            // compared with the wrong column.
            ASSERT_EQ(rig.mover.IsGrounded(), !airborne) << c.what;
            // Set after the contact and before the first climbing frame, so that frame's movement
            // is made from this input alone.
            rig.Stick(c.h, c.v);
            rig.Frames(1);
            EXPECT_TRUE(rig.module.OnLadder()) << c.what;
            EXPECT_EQ(rig.module.CurrentLadderCollider().Get(), rig.ladder.GetComponent<Collider>()) << c.what;
            const Vec3 expected = airborne ? c.airborne : c.grounded;
            EXPECT_NEAR(glm::length(rig.player.FinalMovement() - expected), 0, 1e-4)
                << c.what << (airborne ? " in the air" : " on the ground");
        }
    }
}

TEST(Ladder, HoldingIntoItClimbsAtTheClimbSpeedAndWithoutInputItHangsStill) {
    LadderRig rig;
    rig.player.Movement().SetAirControl(false);
    ASSERT_TRUE(rig.PressInto());
    // Half a second at 3 a second climbs about 1.5, so the player is still well below the top when
    // the speed is read.
    rig.Frames(30);
    EXPECT_TRUE(rig.module.OnLadder());
    EXPECT_NEAR(rig.player.Velocity().y, 3, 1e-3);
    rig.Stick(0, 0);
    // The first half second lets the climb come to rest, the second is measured. A free fall of
    // that length would cover more than a metre.
    rig.Frames(30);
    const float y = rig.Position().y;
    rig.Frames(30);
    EXPECT_TRUE(rig.module.OnLadder()) << "held against it";
    EXPECT_NEAR(rig.Position().y, y, 1e-4) << "no gravity on the ladder";
}

TEST(Ladder, OnlyASideContactWithAnUprightFaceOnTheLadderLayersEngages) {
    struct Case {
        const char* what;
        float tilt;   // degrees about x
        std::uint32_t mask;
        bool engages;
    };
    // The limit for an upright face lies between half a degree and one degree. The mask rows keep
    // the face upright, so the mask alone decides them.
    for (const Case c : {Case{"an upright face", 0, LayerMask::Of(LadderLayer), true},
                         Case{"tilted half a degree", 0.5f, LayerMask::Of(LadderLayer), true},
                         Case{"tilted a degree", 1, LayerMask::Of(LadderLayer), false},
                         Case{"an empty mask", 0, 0, false},
                         Case{"another layer's mask", 0, LayerMask::Of(LadderLayer + 1), false}}) {
        LadderRig rig(c.tilt);
        rig.module.LadderLayerMask = c.mask;
        rig.FromTheAir();
        // The contact is required in the refused cases too; otherwise a player who missed the
        // ladder would pass for one the module turned down.
        ASSERT_TRUE(rig.PressInto()) << c.what;
        rig.Frames(1);
        EXPECT_EQ(rig.module.OnLadder(), c.engages) << c.what;
    }

    LadderRig onTop;
    // Just above the top, so the player drops onto it within the half second that follows.
    onTop.player.TeleportTo({0, 4.2f, 1});
    onTop.Frames(30);
    EXPECT_TRUE(onTop.module.OnTopOfLadder());
    EXPECT_FALSE(onTop.module.OnLadder()) << "a contact from below does not climb";
}

TEST(Ladder, JumpPushesOffAlongTheNormal) {
    LadderRig rig;
    rig.FromTheAir();
    ASSERT_TRUE(rig.PressInto());
    rig.Hold("Jump");
    rig.Frames(1);
    rig.Hold("Jump", false);
    // The whole movement is compared: with the stick still pushed toward the ladder, no climb and
    // no press into it may remain beside the 3 along the normal.
    EXPECT_NEAR(glm::length(rig.player.FinalMovement() - Vec3(0, 0, -3)), 0, 1e-4) << "the normal times the jump power";
}

TEST(Ladder, LeavingWhileHoldingAnInputPushesTheInputDirection) {
    LadderRig rig;
    rig.FromTheAir();
    ASSERT_TRUE(rig.PressInto());
    rig.Frames(5);
    ASSERT_TRUE(rig.module.OnLadder());
    rig.player.TeleportTo({3, 1.5f, 0.5f});   // the ladder is gone from under the hands
    // The loop ends on the frame that leaves the ladder, because the push has to be read from the
    // buffer before the next movement step uses it.
    for (int i = 0; i < 3 && rig.module.OnLadder(); ++i) rig.Frames(1);
    ASSERT_FALSE(rig.module.OnLadder());
    // The stick is still forward from PressInto, so the input direction is +z; its length is four
    // times the capsule's radius.
    EXPECT_NEAR(glm::length(rig.player.ImpulseBuffer() - Vec3(0, 0, 1) * rig.mover.Radius() * 4.0f), 0, 1e-5)
        << "for the next movement step";
}

TEST(Ladder, WalkingOffTheTopPullsBackTowardTheLadderForTheGrabDurationOrUntilItClimbsAgain) {
    struct Case {
        float grabForce;
        bool catchesTheLadder;
    };
    for (const Case c : {Case{1, false}, Case{5, true}}) {
        LadderRig rig;
        rig.module.GrabForceMultiplier = c.grabForce;
        // Without air control the forward stick adds nothing in the air, so a falling z speed can
        // be put down to the pull.
        rig.player.Movement().SetAirControl(false);
        ASSERT_TRUE(rig.PressInto());
        std::vector<float> speeds;   // along +z, each airborne frame after leaving the top
        bool wasOnTop = false, offTheTop = false, caught = false;
        // 45 samples are more than the 30 frames of a half-second pull, so the list also covers
        // the time after it. The frame limit ends a run that does not get over the top.
        for (int i = 0; i < 300 && speeds.size() < 45 && !caught; ++i) {
            rig.Frames(1);
            // At the foot the floor under the capsule counts as standing on the ladder too.
            offTheTop |= wasOnTop && !rig.module.OnTopOfLadder() && !rig.player.IsGrounded() && rig.Position().y > 3.9f;
            // Updated after the test above, which needs the previous frame's value to see the
            // moment the top is left.
            wasOnTop = rig.module.OnTopOfLadder();
            caught = offTheTop && rig.module.OnLadder();
            if (offTheTop && !caught) speeds.push_back(rig.player.Velocity().z);
        }
        ASSERT_GT(speeds.size(), 10u) << "climbed, crossed the top and fell off its far side";
        int pulled = 0;
        // Counts the frames that lost more than 0.001 of forward speed; smaller changes are
        // treated as noise.
        for (std::size_t i = 1; i < speeds.size(); ++i) pulled += speeds[i] < speeds[i - 1] - 1e-3f;
        EXPECT_EQ(caught, c.catchesTheLadder) << c.grabForce << ": its back side is caught";
        if (c.catchesTheLadder) {
            // n samples have n - 1 differences between them, and one of these may be without a
            // pull.
            EXPECT_GE(pulled, static_cast<int>(speeds.size()) - 2) << "pulled on every frame up to the one that touches it";
            EXPECT_LT(speeds.size(), 30u);
        } else {
            // 0.5 divided by a frame of 1/60 is 30 frames, give or take the ones at the edges.
            EXPECT_NEAR(pulled, 0.5f / kFrame, 1.5f) << "half a second of pull";
            EXPECT_NEAR(speeds.back(), speeds[speeds.size() - 2], 1e-4) << "then the fall carries on";
        }
    }
}

TEST(Ladder, SwitchedOffItNeitherClimbsNorSounds) {
    LadderRig rig;
    rig.FromTheAir();
    ASSERT_TRUE(rig.PressInto());
    rig.Frames(3);
    ASSERT_TRUE(rig.module.OnLadder());
    // The contact and the first climbing frames have already made sounds, so the count is compared
    // with this and not with zero.
    const std::size_t steps = rig.PlayedCount("Default step");
    rig.module.SetEnabled(false);
    rig.Frames(30);
    EXPECT_TRUE(rig.module.OnLadder()) << "the state keeps its last values";
    // The stick still pushes into the ladder, which would climb at 3 if the module were running.
    EXPECT_LT(rig.player.Velocity().y, 0.5f) << "walks into the ladder instead";
    EXPECT_EQ(rig.PlayedCount("Default step"), steps);
}

// ---------------------------------------------------------------- climbing steps

TEST(LadderSteps, TheFirstClimbingFrameStepsAndThenEveryThirdOfASecondAtTheWalkVolume) {
    LadderRig rig;
    rig.player.Footstep().SetGlobalVolume(0.5f);
    rig.FromTheAir();
    std::vector<float> times;
    int walkingSteps = 0;
    // Listens to the player's own footstep event, which the climbing steps must not raise although
    // they use the same clip.
    rig.player.OnFootstep.Subscribe([&](const AssetRef<AudioClip>&, float, float) { ++walkingSteps; });
    ASSERT_TRUE(rig.PressInto());
    for (int i = 0; i < 60; ++i) {
        const std::size_t before = rig.PlayedCount("Default step");
        rig.Frames(1);
        if (rig.PlayedCount("Default step") > before) times.push_back(rig.t.world.GetTime().GameTime());
        if (i == 0) {
            ASSERT_EQ(times.size(), 1u) << "the first climbing frame";
            // The walk volume of 0.5 times the global 0.5, so 0.25.
            EXPECT_FLOAT_EQ(rig.t.world.Find("AudioClip: Default step")->GetComponent<AudioSource>()->Volume(), 0.5f * 0.5f);
        }
    }
    ASSERT_GE(times.size(), 3u);
    // The average starts at the second step and leaves the immediate first one out: steps at 0,
    // 1/3, 2/3 and 1 give (1 - 1/3) / 2.
    const float interval = (times.back() - times[1]) / static_cast<float>(times.size() - 2);
    EXPECT_GE(interval, 1 / 3.0f - 1e-3f);
    // Steps are played on whole frames, so one may come up to a frame late but not early.
    EXPECT_LE(interval, 1 / 3.0f + kFrame + 1e-3f);
    EXPECT_EQ(walkingSteps, 0) << "climbing steps are not walking steps";
}

TEST(LadderSteps, TheLaddersSurfaceChoosesTheEntry) {
    struct Case {
        const char* what;
        const char* override;   // nullptr: none
        bool linkedMaterial;
        const char* clip;       // nullptr: the missing-entry error
    };
    // The order of the sources is override, then material, then the ground. In the second row the
    // material would match an entry, yet the override's name ends the search and gives an error.
    for (const Case c : {Case{"an override", "Metal", false, "Metal step"},
                         Case{"an override without an entry has no fallback", "Carpet", true, nullptr},
                         Case{"the first material", nullptr, true, "Metal step"},
                         Case{"nothing of its own: the ground's", nullptr, false, "Default step"}}) {
        LadderRig rig;
        auto metal = std::make_shared<Material>();
        Strider::FootstepAsset::Data entry = Testing::Entry("Metal");
        // The entry and the ladder's renderer share this one Material object, which links the
        // surface to the entry.
        entry.SetLinkedMaterials({metal});
        rig.asset->Footsteps().push_back(entry);
        if (c.override) rig.ladder.AddComponent<Strider::FootstepOverride>().SetFootstepOverrideName(c.override);
        if (c.linkedMaterial) rig.ladder.AddComponent<MeshRenderer>().sharedMaterials = {metal};
        ASSERT_TRUE(rig.PressInto()) << c.what;
        // Capturing starts after the contact, so messages from the approach cannot satisfy the
        // check.
        LogCapture log;
        rig.Frames(1);
        ASSERT_TRUE(rig.module.OnLadder()) << c.what;
        if (c.clip) {
            EXPECT_EQ(rig.Played().back(), c.clip) << c.what;
        } else {
            EXPECT_TRUE(log.Contains("Footstep data was not found")) << c.what;
            EXPECT_EQ(rig.module.StepTimer(), 0) << c.what << ": the failed step stays due";
        }
    }
}

TEST(LadderSteps, AZeroStepTimerMakesNoStepDue) {
    LadderRig rig;
    // Zero switches the climbing sound off instead of making a step due in each frame. A full
    // second of climbing would otherwise bring several steps.
    rig.module.ClimbStepTimer = 0;
    ASSERT_TRUE(rig.PressInto());
    rig.Frames(60);
    EXPECT_TRUE(rig.module.OnLadder());
    EXPECT_EQ(rig.PlayedCount("Default step"), 0u);
    EXPECT_EQ(rig.module.StepTimer(), 0);
}

}  // namespace
