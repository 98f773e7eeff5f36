// The gameplay music: two looping sources whose volumes cross-fade, the death fade after a delay
// of scaled time, cancels and overlaps, and sources that go away mid-fade.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Registration.h"
#include "engine/core/Log.h"
#include "engine/scene/DataReader.h"
#include "engine/tween/Tween.h"
#include "game/night/AudioManager.h"
#include "game/night/Registration.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

constexpr float kVolume = 0.7f;   // the default music volume
constexpr float kTolerance = 1e-4f;

// Runs the manager on a backend that records what is started instead of playing it. Tests create a
// manager, pass it to Started(), and then use the helpers that read its two sources.
class MusicTest : public ::testing::Test {
protected:
    MusicTest() : assets(VIGIL_ASSETS_DIR) {
        RegisterAudio(components, assets);
        RegisterNightComponents(components);
        auto recorder = std::make_unique<NullAudioBackend>();
        // The pointer is taken before ownership moves to the audio system, and stays valid as long
        // as the world keeps that system.
        backend = recorder.get();
        t.world.AddSystem<AudioSystem>(std::move(recorder));
        t.world.AddSystem<TweenSystem>();
    }

    // As a scene builds it: the sources first, the clips set before the creation call-backs.
    AudioManager& Create(int sources = 1, const char* name = "Music") {
        GameObject& o = t.world.CreateObject(name);
        // Inactive while it is put together: the manager's creation call-backs run when the object
        // is activated below, and by then they must find the sources and both clips.
        o.SetActive(false);
        for (int i = 0; i < sources; ++i) o.AddComponent<AudioSource>();
        auto& manager = dynamic_cast<AudioManager&>(*components.Add(o, "AudioManager"));
        const Data::Json fields = {{"ambientMusic", "audio/ambient_music.wav"}, {"deathMusic", "audio/death_music.wav"}};
        Data::FieldReader reader(fields, {"test"}, assets);
        manager.Fields(reader);
        reader.Finish();
        o.SetActive(true);
        return manager;
    }

    void Started(AudioManager& manager) {
        // Ambient(), Death() and Run() go through this pointer, so they may only be used after
        // this call.
        music = &manager;
        t.Frames(1);
    }
    // The order of the components decides the roles: the first source is the ambient track and the
    // second the death track.
    AudioSource& Ambient() const { return *music->Owner().GetComponents<AudioSource>()[0]; }
    AudioSource& Death() const { return *music->Owner().GetComponents<AudioSource>()[1]; }

    // Frames over `seconds` of real time; the highest death volume heard meanwhile.
    float Run(float seconds) {
        // Starts from the present volume, so a result of 0 means that the death track was silent
        // before the run as well as in every frame of it.
        float loudest = Death().Volume();
        // Adding a half rounds to the nearest frame, so a product such as 1.9 * 60 that lands just
        // under 114 isn't cut to 113.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            t.Frames(1);
            loudest = std::max(loudest, Death().Volume());
        }
        return loudest;
    }

    void ExpectVolumes(float ambient, float death) const {
        EXPECT_NEAR(Ambient().Volume(), ambient, kTolerance);
        EXPECT_NEAR(Death().Volume(), death, kTolerance);
    }

    Testing::TestWorld t;
    AssetDatabase assets;
    ComponentRegistry components;
    NullAudioBackend* backend = nullptr;
    AudioManager* music = nullptr;
};

TEST_F(MusicTest, FirstTwoSourcesPlayTheTracksAndOneIsAddedWhenMissing) {
    struct Case {
        int sources, after;
    };
    // One source gets a second one added, two are used as they are, and a third is not touched.
    for (const Case c : {Case{1, 2}, Case{2, 2}, Case{3, 3}}) {
        SCOPED_TRACE(c.sources);
        AudioManager& manager = Create(c.sources);
        const std::vector<AudioSource*> sources = manager.Owner().GetComponents<AudioSource>();
        ASSERT_EQ(sources.size(), static_cast<std::size_t>(c.after));
        EXPECT_EQ(sources[0]->Clip()->Name(), "ambient_music");
        EXPECT_EQ(sources[1]->Clip()->Name(), "death_music");
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(sources[i]->Loop());
            EXPECT_FALSE(sources[i]->PlayOnAwake());
        }
        if (c.after == 3) {
            EXPECT_FALSE(sources[2]->Clip()) << "a third source is left as it was";
            EXPECT_TRUE(sources[2]->PlayOnAwake());
        }
        // The manager has to go before the next case, because a second one would destroy its own
        // object while this one lives.
        t.world.DestroyImmediate(manager.Owner());
    }
}

TEST_F(MusicTest, BothTracksPlayFromTheFirstFrameWithOnlyTheAmbientAudible) {
    Started(Create());
    EXPECT_TRUE(Ambient().IsPlaying());
    // The death track already runs at volume 0, so the later fade only has to change volumes.
    EXPECT_TRUE(Death().IsPlaying());
    ExpectVolumes(kVolume, 0);
}

TEST_F(MusicTest, DeathMusicFadesInAfterTheDelayWithoutRestartingEitherTrack) {
    Started(Create());
    music->PlayDeathMusic();
    EXPECT_EQ(Run(1.9f), 0) << "within the delay";
    // Now 2.1 s after the request: the 2 s delay is over and the 1.5 s fade has just begun, so the
    // volume lies between its two ends.
    Run(0.2f);
    EXPECT_GT(Death().Volume(), 0);
    EXPECT_LT(Death().Volume(), kVolume);
    // 3.6 s in all, just past the end of the fade at 3.5 s.
    Run(1.5f);
    ExpectVolumes(0, kVolume);
    EXPECT_EQ(backend->Started().size(), 2u) << "the tracks run on where their loops are";
}

TEST_F(MusicTest, SecondDeathRequestRestartsTheDelay) {
    Started(Create());
    music->PlayDeathMusic();
    Run(1.5f);
    music->PlayDeathMusic();
    // By the end of this run 3.4 s have passed since the first request. Its delay would have ended
    // at 2 s and been heard, had the second request not replaced it.
    EXPECT_EQ(Run(1.9f), 0);
    Run(1.8f);
    ExpectVolumes(0, kVolume);
}

TEST_F(MusicTest, DeathDelayStandsStillAtTimeScaleZero) {
    Started(Create());
    t.world.GetTime().SetTimeScale(0);
    music->PlayDeathMusic();
    // The helper counts real frames, so 5 s pass here while scaled time stands still and the delay
    // makes no progress.
    EXPECT_EQ(Run(5), 0);
    ExpectVolumes(kVolume, 0);
    t.world.GetTime().SetTimeScale(1);
    EXPECT_EQ(Run(1.9f), 0) << "the whole delay is still to run";
    Run(1.7f);
    ExpectVolumes(0, kVolume);
}

TEST_F(MusicTest, AmbientRequestWithinTheDelayMeansTheDeathTrackIsNeverHeard) {
    Started(Create());
    music->PlayDeathMusic();
    Run(1);
    music->PlayAmbientMusic();
    // Longer than the delay and the fade together (3.5 s), so a request that was not cancelled
    // would be heard.
    EXPECT_EQ(Run(5), 0);
    ExpectVolumes(kVolume, 0);
}

TEST_F(MusicTest, OverlappingFadesEndOnTheLaterRequestsVolumes) {
    Started(Create());
    // Half-way through the death cross-fade the player revives.
    music->PlayDeathMusic();
    // The 2 s delay and half of the 1.5 s fade.
    Run(2 + 0.75f);
    music->PlayAmbientMusic();
    Run(0.75f);
    EXPECT_LT(Ambient().Volume(), kVolume) << "both fades still run";
    // 1.75 s after the ambient request, so its 1.5 s fade is over and its volumes are the ones
    // that remain.
    Run(1);
    ExpectVolumes(kVolume, 0);

    // Half-way back to ambience the player is caught again.
    music->PlayAmbientMusic();
    Run(0.2f);
    // The ambient fade has 1.3 s left, which runs out within the 2 s delay, before the death fade
    // begins.
    music->PlayDeathMusic();
    Run(2 + 1.6f);
    ExpectVolumes(0, kVolume);
}

TEST_F(MusicTest, FadeOfADestroyedSourceEndsSilently) {
    Started(Create());
    LogCapture log;
    music->PlayDeathMusic();
    Run(2.5f);
    // Fetched before the death source is destroyed. After that Death() would index past the end,
    // and so would Run(), which is why the frames are stepped by hand below.
    AudioSource& ambient = Ambient();
    t.world.DestroyImmediate(Death());
    // Two seconds, more than the 1 s that was left of the fade.
    for (int i = 0; i < 120; ++i) t.Frames(1);
    EXPECT_NEAR(ambient.Volume(), 0, kTolerance) << "the other fade runs on";

    music->PlayAmbientMusic();
    // The later request wins even with one source gone: 240 frames are 4 s, past the delay and the
    // fade, and the ambient track ends at 0.
    music->PlayDeathMusic();
    for (int i = 0; i < 240; ++i) t.Frames(1);
    EXPECT_NEAR(ambient.Volume(), 0, kTolerance);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(MusicTest, SecondManagerDestroysItsObjectWhileTheFirstLives) {
    AudioManager& first = Create(1, "First");
    Ref<GameObject> second = Create(1, "Second").Owner();
    // Activating the second manager destroyed its own object, so the reference is empty and the
    // first keeps the slot.
    EXPECT_FALSE(second);
    EXPECT_EQ(AudioManager::Instance().Get(), &first);

    // Ending the scene has to free the slot, or the next scene's manager would destroy itself as a
    // duplicate.
    t.world.DestroyScene();
    AudioManager& next = Create(1, "NextScene");
    EXPECT_EQ(AudioManager::Instance().Get(), &next);
}

}  // namespace
