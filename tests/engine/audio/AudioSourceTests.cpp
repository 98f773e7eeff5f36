// Sources on the audio system's real-time clock, with the null back end as the ears.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Plays sources through AudioSystem into a NullAudioBackend that records voices instead of
// sounding them. The constructor keeps a raw pointer to the back end before the system takes
// ownership, so tests can look at live voices and the list of starts for as long as the world
// exists. Source turns play-on-awake off, which leaves each start to the test's own Play calls.
// Frames are 1/60 s of real time, so a clip of 0.5 s lasts 30 of them.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        auto recorder = std::make_unique<NullAudioBackend>();
        backend = recorder.get();
        audio = &t.world.AddSystem<AudioSystem>(std::move(recorder));
    }

    // A clip of `seconds` at 1000 samples a second.
    static AssetRef<AudioClip> Clip(float seconds, std::string name = "tone") {
        // One channel at 1000 samples a second, so the sample count is the length in milliseconds.
        return std::make_shared<AudioClip>(std::move(name),
                                           std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 1000), 1, 1000);
    }
    // Each call makes a new object. Play-on-awake is cleared before the first frame can start the
    // source.
    AudioSource& Source(AssetRef<AudioClip> clip = {}, std::string name = "Speaker") {
        auto& s = t.world.CreateObject(std::move(name)).AddComponent<AudioSource>();
        s.SetPlayOnAwake(false);
        s.SetClip(std::move(clip));
        return s;
    }

    Testing::TestWorld t;
    NullAudioBackend* backend = nullptr;
    AudioSystem* audio = nullptr;
};

// Turns playOnAwake off at creation, before the source's start would play it.
class Silencer : public Component {
protected:
    // Creation runs inside AddComponent on an active object, well before the first frame's start.
    // The AudioSource must already be on the object, because the result of GetComponent is used
    // directly.
    void OnCreate() override { Owner().GetComponent<AudioSource>()->SetPlayOnAwake(false); }
};

TEST_F(AudioTest, NewSourceHasEngineDefaults) {
    auto& s = t.world.CreateObject("S").AddComponent<AudioSource>();
    EXPECT_EQ(s.SpatialBlend(), 0);
    EXPECT_EQ(s.Volume(), 1);
    EXPECT_EQ(s.Pitch(), 1);
    EXPECT_FALSE(s.Loop());
    EXPECT_TRUE(s.PlayOnAwake());
    EXPECT_EQ(s.RolloffMode(), AudioRolloffMode::Logarithmic);
}

// The duration is length over the size of the pitch: 0.5 s at pitch 2 takes 0.25 s or 15 frames,
// and -2 takes the same. At pitch 0.5 it takes 60 frames. Each case checks the last frame that
// still plays and the one after it.
TEST_F(AudioTest, SoundEndsAfterLengthOverPitchInRealTime) {
    struct Case {
        float pitch, timeScale;
        bool loop;
        int stillPlaying, ended;   // frames of 1/60 s after Play
    };
    const Case cases[] = {
        {1, 1, false, 29, 30},  {2, 1, false, 14, 15},   {-2, 1, false, 14, 15},
        {0.5f, 1, false, 59, 60}, {0, 1, false, 29, 30},  // pitch 0 counts as 1
        {1, 0, false, 29, 30},                           // time scale 0 stops game time, not sound
        {1, 1, true, 29, 240},                           // a loop never ends by itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", time scale " << c.timeScale << ", loop " << c.loop);
        auto& s = Source(Clip(0.5f));
        s.SetPitch(c.pitch);
        s.SetLoop(c.loop);
        // Set in every case, since the world is shared and a scale of 0 would otherwise carry over
        // to the next case.
        t.world.GetTime().SetTimeScale(c.timeScale);
        s.Play();
        EXPECT_TRUE(s.IsPlaying());
        t.Frames(c.stillPlaying);
        EXPECT_TRUE(s.IsPlaying());
        t.Frames(c.ended - c.stillPlaying);
        EXPECT_EQ(s.IsPlaying(), c.loop);
        // Removes the source before the next case, as the looping one would otherwise play on.
        t.world.Destroy(s.Owner());
    }
}

TEST_F(AudioTest, OneShotsKeepTheSourcePlayingAndStopEndsThemAll) {
    auto& s = Source(Clip(0.25f, "clip"));
    // The one-shot lasts 30 frames and the clip 15, so at frame 20 only the one-shot has a voice.
    // Its gain is the source volume 1 times the scale 0.5.
    s.PlayOneShot(Clip(0.5f, "shot"), 0.5f);
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    t.Frames(20);
    EXPECT_TRUE(s.IsPlaying()) << "the clip has ended, the one-shot has not";
    // An ASSERT, because the next lines dereference the first voice and an empty map has none.
    ASSERT_EQ(backend->Voices().size(), 1u);
    EXPECT_EQ(backend->Voices().begin()->second.info.clip, "shot");
    EXPECT_FLOAT_EQ(backend->Voices().begin()->second.state.gain, 0.5f);
    t.Frames(10);
    EXPECT_FALSE(s.IsPlaying());

    s.PlayOneShot(Clip(1));
    s.PlayOneShot(Clip(1));
    s.Play();
    EXPECT_EQ(backend->Voices().size(), 3u);
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(backend->Voices().empty());
}

TEST_F(AudioTest, PlayRestartsTheClipButLeavesOneShots) {
    auto& s = Source(Clip(0.5f));
    s.Play();
    // The one-shot runs from frame 0 to 24. The clip restarts at frame 20 and so ends at 50, which
    // is why 29 more frames still play and the 30th does not.
    s.PlayOneShot(Clip(0.4f, "shot"));
    t.Frames(20);
    s.Play();
    EXPECT_EQ(backend->Voices().size(), 2u) << "one clip voice and the one-shot";
    t.Frames(29);
    EXPECT_TRUE(s.IsPlaying()) << "the clip started over at frame 20";
    t.Frames(1);
    EXPECT_FALSE(s.IsPlaying());
}

// A new clip stops the source and does not start by itself; the next Play is what sounds it.
TEST_F(AudioTest, ChangingTheClipStopsTheOldOne) {
    auto& s = Source(Clip(1, "old"));
    s.Play();
    s.SetClip(Clip(1, "new"));
    EXPECT_FALSE(s.IsPlaying());
    s.Play();
    EXPECT_EQ(backend->Started().back().clip, "new");
}

// Ten of the clip's 30 frames pass before the pause. The 120 paused frames count for nothing, so
// 20 remain: 19 still play and the next ends the clip.
TEST_F(AudioTest, PauseHoldsEveryClockUntilResumed) {
    auto& s = Source(Clip(0.5f));
    s.Play();
    t.Frames(10);
    audio->SetPaused(true);
    EXPECT_TRUE(backend->Paused());
    // A one-shot begun during the pause waits as well. Its 6 frames count from the resume and end
    // before the clip does.
    s.PlayOneShot(Clip(0.1f));
    t.Frames(120);
    EXPECT_TRUE(s.IsPlaying());
    audio->SetPaused(false);
    t.Frames(19);
    EXPECT_TRUE(s.IsPlaying());
    t.Frames(1);
    EXPECT_FALSE(s.IsPlaying());
}

// The clip is set after AddComponent, which works because play-on-awake waits for the start in the
// first frame. Once the source has started, enabling it again plays at once, with no frame in
// between.
TEST_F(AudioTest, PlayOnAwakeWaitsForTheStartAndRepeatsOnEachEnable) {
    auto& plain = t.world.CreateObject("Plain").AddComponent<AudioSource>();
    plain.SetClip(Clip(5));
    auto& quiet = t.world.CreateObject("Quiet").AddComponent<AudioSource>();
    quiet.SetClip(Clip(5));
    quiet.Owner().AddComponent<Silencer>();
    EXPECT_FALSE(plain.IsPlaying()) << "it plays at its start";
    t.Frames(1);
    EXPECT_TRUE(plain.IsPlaying());
    EXPECT_FALSE(quiet.IsPlaying());

    plain.Owner().SetActive(false);
    EXPECT_FALSE(plain.IsPlaying());
    EXPECT_TRUE(backend->Voices().empty());
    plain.Owner().SetActive(true);
    EXPECT_TRUE(plain.IsPlaying());
}

// Play on a disabled source gives one warning and no sound. A destroyed source loses its voice by
// the end of the next frame.
TEST_F(AudioTest, DisabledSourceRefusesToPlayAndDestroyedOneFallsSilent) {
    auto& s = Source(Clip(1));
    s.SetEnabled(false);
    {
        LogCapture log;
        s.Play();
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    }
    EXPECT_FALSE(s.IsPlaying());
    s.SetEnabled(true);
    s.Play();
    t.world.Destroy(s.Owner());
    t.Frames(1);
    EXPECT_TRUE(backend->Voices().empty());
}

TEST_F(AudioTest, SilentClipNeverPlays) {
    auto& s = Source(AudioClip::Silent("missing"));
    s.Play();
    s.PlayOneShot(AudioClip::Silent("missing"));
    EXPECT_FALSE(s.IsPlaying());
    // Silent clips do not even reach the back end, so nothing is recorded as started.
    EXPECT_TRUE(backend->Started().empty());
}

TEST(AudioAttenuation, LogarithmicAndLinearRolloff) {
    struct Case {
        AudioRolloffMode mode;
        float min, max, distance, gain;
    };
    const auto log = AudioRolloffMode::Logarithmic, lin = AudioRolloffMode::Linear;
    // Logarithmic gain is minimum over distance: 1 / 4 = 0.25, full inside the minimum, with
    // distance held at the maximum, so 40 with range 2..10 gives 2 / 10 = 0.2. Linear gain falls
    // from 1 to 0 across the range: (11 - 6) / (11 - 1) = 0.5. An equal minimum and maximum gives
    // 0 beyond it instead of a division by zero.
    for (const Case& c : {Case{log, 1, 500, 0.5f, 1}, Case{log, 1, 500, 4, 0.25f}, Case{log, 2, 10, 40, 0.2f},
                          Case{lin, 1, 11, 0, 1}, Case{lin, 1, 11, 6, 0.5f}, Case{lin, 1, 11, 11, 0},
                          Case{lin, 1, 11, 30, 0}, Case{lin, 5, 5, 6, 0}}) {
        EXPECT_FLOAT_EQ(Attenuation(c.mode, c.min, c.max, c.distance), c.gain)
            << (c.mode == lin ? "linear " : "logarithmic ") << c.min << ".." << c.max << " at " << c.distance;
    }
}

TEST_F(AudioTest, PositionalSoundIsHeardFromTheListener) {
    auto& ears = t.world.CreateObject("Camera");
    ears.AddComponent<AudioListener>();
    // The listener is moved and turned so that the voice position has to be in its own space: the
    // source is 4 m along world +x, which is straight ahead, or (0, 0, 4), for these ears.
    ears.GetTransform().SetPosition({0, 0, 10});
    ears.GetTransform().SetEulerAngles({0, 90, 0});   // looking along +x

    auto& s = Source(Clip(5));
    s.GetTransform().SetPosition({4, 0, 10});
    s.SetRolloffMode(AudioRolloffMode::Linear);
    s.SetMinDistance(0);
    s.SetMaxDistance(8);
    auto group = std::make_shared<AudioMixerGroup>("Effects", 0.5f);
    s.SetOutputAudioMixerGroup(group);
    s.SetVolume(0.8f);

    struct Case {
        float blend, gain;
    };
    // The flat gain is volume times group, 0.8 * 0.5 = 0.4. At 4 m of 8 the linear roll-off halves
    // it to 0.2, and a blend of 0.5 lies midway at 0.3.
    for (const Case& c : {Case{0, 0.4f}, Case{1, 0.2f}, Case{0.5f, 0.3f}}) {
        s.SetSpatialBlend(c.blend);
        // Play replaces the clip's voice, so there is one voice in the map, and the frame after it
        // brings its gain and position up to date.
        s.Play();
        t.Frames(1);
        const VoiceState& v = backend->Voices().begin()->second.state;
        EXPECT_NEAR(v.gain, c.gain, 1e-5) << "blend " << c.blend;
        if (c.blend == 0) EXPECT_EQ(v.position, Vec3(0)) << "a flat sound has no place";
        else EXPECT_NEAR(glm::distance(v.position, Vec3(0, 0, 4)), 0, 1e-4) << "4 m straight ahead";
    }
    // The source shares this group object. At blend 0.5 the gain becomes 0.8 * (1 + 0.5) / 2 = 0.6
    // without another Play.
    group->volume = 1;
    t.Frames(1);
    EXPECT_NEAR(backend->Voices().begin()->second.state.gain, 0.6f, 1e-5) << "the group's volume applies live";
}

TEST_F(AudioTest, OutputFormatIsNeverZero) {
    EXPECT_EQ(audio->OutputSampleRate(), 48000);
    EXPECT_EQ(audio->BufferLength(), 1024);
    Testing::TestWorld other;
    // This back end reports zero for both values, and the system must still give positive ones, so
    // callers can divide by them.
    auto& unknown = other.world.AddSystem<AudioSystem>(std::make_unique<NullAudioBackend>(NullAudioSettings{0, 0}));
    EXPECT_GT(unknown.OutputSampleRate(), 0);
    EXPECT_GT(unknown.BufferLength(), 0);
}

TEST(NullAudioRecord, KeepsOnlyTheLatestStarts) {
    Testing::TestWorld t;
    NullAudioSettings settings;
    settings.startsKept = 2;
    auto recorder = std::make_unique<NullAudioBackend>(settings);
    // Taken before the move, while the unique_ptr still holds the back end. The reference stays
    // good because the system keeps the object alive.
    const NullAudioBackend& backend = *recorder;
    t.world.AddSystem<AudioSystem>(std::move(recorder));
    auto& s = t.world.CreateObject("S").AddComponent<AudioSource>();
    // Each clip lasts 1 s and no frames run, so all three voices still sound although the record
    // has dropped "first".
    for (const char* name : {"first", "second", "third"})
        s.PlayOneShot(std::make_shared<AudioClip>(name, std::vector<std::int16_t>(100, 1), 1, 100));
    ASSERT_EQ(backend.Started().size(), 2u);
    EXPECT_EQ(backend.Started().front().clip, "second");
    EXPECT_EQ(backend.Started().back().clip, "third");
    EXPECT_EQ(backend.Voices().size(), 3u) << "the record's limit leaves the sounding voices alone";
}

// Two Play calls without an audio system log one error in total, so a game that keeps asking does
// not flood the log.
TEST(AudioWithoutSystem, PlayReportsOnceAndNothingPlays) {
    Testing::TestWorld t;
    auto& s = t.world.CreateObject("S").AddComponent<AudioSource>();
    s.SetClip(std::make_shared<AudioClip>("c", std::vector<std::int16_t>(100, 1), 1, 100));
    LogCapture log;
    s.Play();
    s.Play();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_FALSE(s.IsPlaying());
}

}  // namespace
