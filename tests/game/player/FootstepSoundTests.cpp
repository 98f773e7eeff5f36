// One-shot sounds and the player's footstep, jump and landing sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "FootstepRig.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "game/player/Audio.h"
#include "game/player/PlayerModule.h"

using namespace Engine;
using Strider::Audio;
using Testing::Clip;
using Testing::FootstepRig;
using Testing::kFrame;

namespace {

// ---------------------------------------------------------------- one-shot sounds

TEST(OneShot, TheTemporaryObjectLastsTheClipOverThePitchPlusTheBuffer) {
    // Each lifetime is the clip's 0.4 s over the pitch: 0.4 / 0.8 = 0.5 and 0.4 / 2 = 0.2. Pitch 0
    // and -1 have no usable quotient, so they must count as pitch 1 and give 0.4.
    struct Case {
        const char* what;
        std::optional<float> pitch;
        float lifetime;   // before the buffer
    };
    for (const Case c : {Case{"no pitch given", std::nullopt, 0.4f}, Case{"pitch 0.8", 0.8f, 0.5f}, Case{"pitch 2", 2.0f, 0.2f},
                         Case{"pitch 0 lasts as at pitch 1", 0.0f, 0.4f}, Case{"a negative pitch too", -1.0f, 0.4f}}) {
        Testing::TestWorld t;
        auto& audio = t.world.AddSystem<AudioSystem>();
        const float buffer = Audio::DSPBufferDuration(t.world);
        EXPECT_FLOAT_EQ(buffer, static_cast<float>(audio.BufferLength()) / static_cast<float>(audio.OutputSampleRate()));
        const AssetRef<AudioClip> clip = Clip("bang", 0.4f);
        // Without a pitch the shorter call is made, so the default argument itself is under test
        // and not an explicit 1.
        const Ref<AudioSource> source = c.pitch ? Audio::Play(t.world, clip, 1, *c.pitch) : Audio::Play(t.world, clip, 1);
        ASSERT_TRUE(source) << c.what;
        float removedAt = 0;
        // The reference turns false when the object is removed, which ends the loop with the time
        // of that frame. The 5 s limit stops the loop if the object stays, and the check below
        // then fails. Removal only shows between frames, hence the tolerance of one frame.
        while (source && removedAt < 5) {
            t.Frames(1);
            removedAt = t.world.GetTime().GameTime();
        }
        EXPECT_NEAR(removedAt, c.lifetime + buffer, kFrame) << c.what;
    }
}

TEST(OneShot, PlacementAndSourceSettingsOfEachFamily) {
    Testing::TestWorld t;
    t.world.AddSystem<AudioSystem>();
    GameObject& parent = t.world.CreateObject("Emitter");
    parent.GetTransform().SetPosition({3, 0, 0});
    const AssetRef<AudioClip> clip = Clip("bang");
    struct Case {
        const char* what;
        Ref<AudioSource> source;
        GameObject* parent;
        Vec3 position;
        float spatialBlend, volume, pitch;
        AudioRolloffMode rolloff;
        float maxDistance;
    };
    // Building the table starts all six sounds in one world, so they are alive together when the
    // checks run. The calls with a range expect linear rolloff ending at that range; the others
    // keep logarithmic rolloff and a distance of 500.
    const Case cases[] = {
        {"flat", Audio::Play(t.world, clip), nullptr, {0, 0, 0}, 0, 1, 1, AudioRolloffMode::Logarithmic, 500},
        {"flat with volume and pitch", Audio::Play(t.world, clip, 0.3f, 1.1f), nullptr, {0, 0, 0}, 0, 0.3f, 1.1f,
         AudioRolloffMode::Logarithmic, 500},
        {"following a parent", Audio::Play3D(clip, parent.GetTransform(), 0.5f), &parent, {3, 0, 0}, 1, 0.5f, 1,
         AudioRolloffMode::Logarithmic, 500},
        {"following a parent with a range", Audio::Play3D(clip, parent.GetTransform(), 0.5f, 0.9f, 12), &parent, {3, 0, 0}, 1, 0.5f,
         0.9f, AudioRolloffMode::Linear, 12},
        {"at a point", Audio::Play3D(t.world, clip, Vec3(1, 2, 3)), nullptr, {1, 2, 3}, 1, 1, 1, AudioRolloffMode::Logarithmic, 500},
        {"at a point with a range", Audio::Play3D(t.world, clip, Vec3(1, 2, 3), 0.7f, 1.2f, 4), nullptr, {1, 2, 3}, 1, 0.7f, 1.2f,
         AudioRolloffMode::Linear, 4},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.source) << c.what;
        const AudioSource& s = *c.source;
        EXPECT_EQ(s.Owner().Name(), "AudioClip: bang") << c.what;
        EXPECT_EQ(s.Owner().Parent(), c.parent) << c.what;
        // Position is compared in the world: a sound that follows the parent adds no offset of its
        // own and so reads the parent's {3, 0, 0}.
        EXPECT_NEAR(glm::length(s.GetTransform().Position() - c.position), 0, 1e-6) << c.what;
        EXPECT_EQ(s.SpatialBlend(), c.spatialBlend) << c.what;
        EXPECT_FLOAT_EQ(s.Volume(), c.volume) << c.what;
        EXPECT_FLOAT_EQ(s.Pitch(), c.pitch) << c.what;
        EXPECT_EQ(s.RolloffMode(), c.rolloff) << c.what;
        EXPECT_FLOAT_EQ(s.MaxDistance(), c.maxDistance) << c.what;
        EXPECT_TRUE(s.IsPlaying()) << c.what;
    }
    // The checks above ran before any frame. This frame takes the new sources through their start
    // step, and the 0.3 s clip must still be sounding after it.
    t.Frames(1);
    for (const Case& c : cases) EXPECT_TRUE(c.source->IsPlaying()) << c.what << ": not cut by the start step";

    // The count is taken after the six sounds, so only the two calls without a clip could change
    // it. The first of them names a parent, where a stray object would be a child and not a root;
    // the count of two children covers that case.
    const std::size_t roots = t.world.Roots().size();
    EXPECT_FALSE(Audio::Play3D(AssetRef<AudioClip>(), parent.GetTransform(), 1, 1, 5));
    EXPECT_FALSE(Audio::Play(t.world, AssetRef<AudioClip>()));
    EXPECT_EQ(t.world.Roots().size(), roots) << "no clip, no object";
    EXPECT_EQ(parent.Children().size(), 2u) << "the two sounds that follow it";
}

TEST(OneShot, SourcesGoToTheOutputGroupWhenOneIsSet) {
    Testing::TestWorld t;
    t.world.AddSystem<AudioSystem>();
    auto group = std::make_shared<AudioMixerGroup>("Effects", 0.5f);
    // The group is set without naming a world, so it outlives this test's world and must be
    // cleared again, or sounds in later tests would be routed to it. The checks run after the
    // clearing, which also shows that a source keeps the group it was started with.
    Audio::SetOutputAudioMixerGroup(group);
    const Ref<AudioSource> routed = Audio::Play(t.world, Clip("bang"));
    Audio::SetOutputAudioMixerGroup({});
    const Ref<AudioSource> plain = Audio::Play(t.world, Clip("bang"));
    EXPECT_EQ(routed->OutputAudioMixerGroup().Get(), group.get());
    EXPECT_FALSE(plain->OutputAudioMixerGroup());
}

// ---------------------------------------------------------------- the footstep step

TEST(Footsteps, StepsComeEveryWalkTimerTimesTheStanceFactorAtTheStancesFullSpeed) {
    // The walk timer is 0.5 s. Sprinting multiplies it by 0.6 to 0.3 s and crouching by 1.4 to 0.7
    // s, while half the stance's full speed counts down half as fast and doubles it to 1.0 s.
    struct Case {
        const char* what;
        float stick;
        const char* button;
        float interval, volume;
    };
    for (const Case c : {Case{"walking", 1, nullptr, 0.5f, 0.5f}, Case{"walking at half speed", 0.5f, nullptr, 1.0f, 0.5f},
                         Case{"sprinting", 1, "Sprint", 0.3f, 1}, Case{"crouching", 1, "Crouch", 0.7f, 0.25f}}) {
        FootstepRig rig;
        std::vector<float> times, volumes;
        rig.player.OnFootstep.Subscribe([&](const AssetRef<AudioClip>& clip, float volume, float) {
            EXPECT_EQ(clip->Name(), "Default step");
            times.push_back(rig.t.world.GetTime().GameTime());
            volumes.push_back(volume);
        });
        rig.Stick(0, c.stick);
        if (c.button) rig.Hold(c.button);
        rig.Frames(120);   // up to speed
        // Steps taken while speeding up are further apart than at full speed, so they are dropped
        // before measuring.
        times.clear();
        rig.Frames(300);
        ASSERT_GE(times.size(), 4u) << c.what;
        // The frame that sounds a step does not count down, so each interval may run one frame long.
        const float interval = (times.back() - times.front()) / static_cast<float>(times.size() - 1);
        // The mean runs from the first step to the last, over one interval fewer than there are
        // steps. For walking it may lie between 0.5 s and 0.5 s plus one frame; the extra 1e-3
        // takes up float rounding.
        EXPECT_GE(interval, c.interval - 1e-3f) << c.what;
        EXPECT_LE(interval, c.interval + kFrame + 1e-3f) << c.what;
        EXPECT_FLOAT_EQ(volumes.back(), c.volume) << c.what << ": the volume before the global volume";
    }
}

TEST(Footsteps, StandingStillFreezesTheTimerAndALandingResetsIt) {
    FootstepRig rig({0, 1.5f, 0});
    rig.Frames(90);   // falls and lands
    EXPECT_EQ(rig.PlayedCount("Default land"), 1u);
    EXPECT_FLOAT_EQ(rig.player.FootstepTimer(), 0.5f) << "reset by the landing";
    rig.Frames(120);
    EXPECT_FLOAT_EQ(rig.player.FootstepTimer(), 0.5f) << "standing still";
    EXPECT_EQ(rig.PlayedCount("Default step"), 0u);

    // Setting the timer to zero makes a step due at once, which standing still would not bring
    // about. The teleport then puts the player in the air before the next frame looks at the
    // timer.
    rig.player.SetFootstepTimer(0);
    rig.player.TeleportTo({0, 3, 0});
    rig.Frames(1);
    EXPECT_EQ(rig.PlayedCount("Default step"), 1u) << "a due step sounds in the air too";
    EXPECT_FLOAT_EQ(rig.player.FootstepTimer(), 0.5f);
    rig.Frames(5);
    EXPECT_FLOAT_EQ(rig.player.FootstepTimer(), 0.5f) << "not counted down in the air";
}

TEST(Footsteps, AJumpSoundsItsTakeOffAndWalkingOffALedgeDoesNot) {
    FootstepRig rig;
    // The box is centred at y = 0.5 and 1 high, so its top is at y = 1 and the player drops the
    // last 0.1 onto it. Its edge towards +z is at z = 2.
    rig.Box("Ledge", {0, 0.5f, 0}, {4, 1, 4});
    rig.player.TeleportTo({0, 1.1f, 0});
    rig.Frames(30);
    // The short drop onto the ledge may have sounded a landing, so the test compares with this
    // count and not with zero.
    const std::size_t landingsBefore = rig.PlayedCount("Default land");

    rig.Stick(0, 1);
    rig.Frames(90);   // off the edge and down
    EXPECT_EQ(rig.PlayedCount("Default jump"), 0u);
    EXPECT_EQ(rig.PlayedCount("Default land"), landingsBefore + 1);

    rig.Stick(0, 0);
    rig.Frames(30);
    bool tookOff = false;
    // The handler overwrites the flag after each movement, so exactly one frame is run before
    // reading it. That ties the jump sound to the very frame in which the player left the ground.
    rig.player.AfterFinalMovement.Subscribe([&](Vec3) { tookOff = !rig.player.IsGrounded(); });
    rig.Hold("Jump");
    rig.Frames(1);
    rig.Hold("Jump", false);
    EXPECT_TRUE(tookOff);
    EXPECT_EQ(rig.PlayedCount("Default jump"), 1u) << "in the frame that left the ground";
}

TEST(Footsteps, LandingVolumeRisesFromTheMinimumToTheMaximumVelocity) {
    // Volume rises evenly from speed 1 to speed 10: at 5.5 it is (5.5 - 1) / (10 - 1) = 0.5, and
    // 14 is held at 1. At speed 1 the result is 0, which must start no sound at all.
    struct Case {
        float speed;
        std::optional<float> volume;   // none: silent
    };
    for (const Case c : {Case{0.5f, std::nullopt}, Case{1, std::nullopt}, Case{5.5f, 0.5f}, Case{10, 1}, Case{14, 1}}) {
        FootstepRig rig;
        rig.player.Footstep().SetGlobalVolume(0.8f);
        rig.Frames(1);
        rig.player.EmitLandSound(c.speed);
        // A one-shot object is named after its clip, so finding none means nothing was played. A
        // fresh rig for each case keeps an earlier landing from being found instead.
        GameObject* sound = rig.t.world.Find("AudioClip: Default land");
        ASSERT_EQ(sound != nullptr, c.volume.has_value()) << c.speed;
        if (sound) {
            // The global volume multiplies the landing volume, so speed 5.5 gives 0.5 * 0.8 = 0.4.
            EXPECT_NEAR(sound->GetComponent<AudioSource>()->Volume(), *c.volume * 0.8f, 1e-6) << c.speed;
        }
    }
}

TEST(Footsteps, SettingsChooseFlatPositionalOrRangedSounds) {
    struct Case {
        bool is3D;
        float range;
        float spatialBlend;
        AudioRolloffMode rolloff;
        bool child;
    };
    // A range of -1 means no range and keeps logarithmic rolloff, while 8 switches to linear. The
    // last case also sets 8 but is flat, so the range must have no effect and the sound must not
    // hang on the player.
    for (const Case c : {Case{true, -1, 1, AudioRolloffMode::Logarithmic, true}, Case{true, 8, 1, AudioRolloffMode::Linear, true},
                         Case{false, 8, 0, AudioRolloffMode::Logarithmic, false}}) {
        FootstepRig rig;
        rig.player.Footstep().SetIs3D(c.is3D);
        rig.player.Footstep().SetRange(c.range);
        rig.Frames(1);
        rig.player.EmitJumpSound();
        GameObject* sound = rig.t.world.Find("AudioClip: Default jump");
        ASSERT_NE(sound, nullptr);
        const AudioSource& s = *sound->GetComponent<AudioSource>();
        EXPECT_EQ(s.SpatialBlend(), c.spatialBlend) << c.is3D << " " << c.range;
        EXPECT_EQ(s.RolloffMode(), c.rolloff) << c.is3D << " " << c.range;
        EXPECT_EQ(sound->Parent() == &rig.object, c.child) << c.is3D << " " << c.range;
        EXPECT_FLOAT_EQ(s.Volume(), 1) << "a jump at the global volume alone";
    }
}

TEST(Footsteps, TheGroundUnderThePlayerChoosesTheEntry) {
    FootstepRig rig;
    auto wood = std::make_shared<Material>();
    Strider::FootstepAsset::Data entry = Testing::Entry("Wood");
    entry.SetLinkedMaterials({wood});
    rig.asset->Footsteps().push_back(entry);
    // The entry and the renderer share one material object, which is what links them. The boards
    // reach from z = 2 to z = 4, clear of the start at z = 0, where the default entry applies.
    rig.Box("Boards", {0, 0.05f, 3}, {2, 0.1f, 2}).AddComponent<MeshRenderer>().sharedMaterials = {wood};
    rig.Frames(1);
    EXPECT_EQ(rig.player.CurrentFootstepData()->Name(), "Default");
    rig.player.TeleportTo({0, 0.2f, 3});
    // These frames let the player settle, so that the ground it stands on is the boards.
    rig.Frames(10);
    EXPECT_EQ(rig.player.CurrentFootstepData()->Name(), "Wood");
    rig.player.EmitFootstepSound();
    // Only the last clip is checked, since the drop onto the boards may have sounded a landing
    // before it.
    EXPECT_EQ(rig.Played().back(), "Wood step");
}

// Counts its after-update calls.
struct Counter : Strider::PlayerModule {
    // Added to the player's object, it shows whether a frame of the Player got as far as its
    // modules' after-update step.
    int after = 0;
    void AfterUpdate() override { ++after; }
};

TEST(Footsteps, AMissingEntryIsALoggedErrorEveryFrameAndTheFrameGoesOn) {
    FootstepRig rig;
    Counter& module = rig.object.AddComponent<Counter>();
    rig.Frames(1);
    // No entry is called "Carpet", so from here on every lookup of the default fails. The frame
    // before this ran with valid data.
    rig.asset->SetDefaultFootstepsName("Carpet");
    rig.player.SetFootstepTimer(0);
    module.after = 0;
    LogCapture log;
    rig.Stick(0, 1);
    rig.Frames(5);
    // The failed step does not reset the timer, so it is due again in the next frame: five frames
    // give five errors.
    EXPECT_EQ(log.CountContaining("Footstep data was not found, are you sure you have any footsteps in your FootstepAsset or that "
                                  "you provided an existing footstep data name for the default footsteps?"),
              5u);
    EXPECT_EQ(rig.player.FootstepTimer(), 0) << "a failed step leaves the timer due";
    EXPECT_EQ(module.after, 0) << "the rest of the Player's frame is skipped";
    EXPECT_GT(rig.Position().z, 0.002f) << "the movement still runs";
    // Called directly, the failure reaches the caller as an exception. Speed 0 would be silent, so
    // the entry must be looked up before the volume is judged.
    EXPECT_THROW(rig.player.EmitLandSound(0), Strider::MissingFootstepDataError) << "even a silent landing";

    // The entry is still missing and the timer was last seen at zero, so only the zero volume can
    // keep these frames free of errors. The module's count was still 0, so three full frames bring
    // it to 3.
    rig.player.Footstep().SetGlobalVolume(0);
    log.Clear();
    rig.Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "silenced sounds ask for no entry";
    EXPECT_EQ(module.after, 3);
    EXPECT_TRUE(rig.Played().empty());
}

TEST(Footsteps, AZeroSpeedOrTimerFactorMakesNoStepDueAndNoNaN) {
    // Each case puts a zero where the countdown could divide by it; speed 0, for one, makes the
    // share of full speed 0 / 0. The countdown must then stand still.
    struct Case {
        const char* what;
        float speed, crouchFactor, sprintFactor;
        const char* button;
    };
    for (const Case c : {Case{"speed 0", 0, 1.4f, 0.6f, nullptr}, Case{"crouch factor 0", 3.5f, 0, 0.6f, "Crouch"},
                         Case{"sprint factor 0", 3.5f, 1.4f, 0, "Sprint"}}) {
        FootstepRig rig;
        rig.player.Movement().SetSpeed(c.speed);
        rig.asset->SetCrouchTimerMultiplier(c.crouchFactor);
        rig.asset->SetSprintTimerMultiplier(c.sprintFactor);
        rig.Stick(0, 1);
        if (c.button) rig.Hold(c.button);
        rig.Frames(120);
        // NaN compares equal to nothing, so this check also fails if the timer was spoiled by one.
        EXPECT_FLOAT_EQ(rig.player.FootstepTimer(), 0.5f) << c.what;
        EXPECT_EQ(rig.PlayedCount("Default step"), 0u) << c.what;
    }
}

TEST(Footsteps, WithoutAnAssetNothingSounds) {
    // Starting at height 1 brings a landing into the run as well as walking, and neither may sound
    // or log.
    FootstepRig rig({0, 1, 0});
    rig.player.Footstep().SetAsset({});
    rig.Stick(0, 1);
    LogCapture log;
    rig.Frames(120);
    // A missing asset is accepted quietly even in a direct call, unlike an asset that lacks its
    // default entry, which throws.
    rig.player.EmitFootstepSound();
    EXPECT_TRUE(rig.Played().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
