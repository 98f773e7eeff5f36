// Audio as scene files give it: sources with their fields, clips from WAV files, output groups.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Registration.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneBuilder.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Builds audio objects from scene JSON and checks that each field arrives in its AudioSource. The
// clip and mixer files are written first, then RegisterAudio makes the component types known to
// the registry, and SceneBuilder creates the objects with assets found relative to the test
// folder. After the objects are awakened and one frame has run, the looping source plays, while
// the source with the broken file stays silent.
TEST(AudioSceneDataTest, SourcesReadTheirFieldsAndClipsLoadFromWavFiles) {
    Testing::TestWorld t;
    t.world.AddSystem<AudioSystem>();
    const auto root = t.folder.Path();
    std::filesystem::create_directories(root / "Audio");
    // 8000 samples at 8000 a second make a clip of exactly 1 s, the length checked below.
    WriteWav(root / "Audio/Roar.wav", AudioClip("Roar", std::vector<std::int16_t>(8000, 100), 1, 8000));
    // Only the first four bytes of a WAV header, so the file exists but holds no format or
    // samples.
    std::ofstream(root / "Audio/Broken.wav") << "RIFF";
    std::ofstream(root / "Audio/Music.json") << R"({"name": "Music", "volume": 0.7})";
    AssetDatabase assets(root);
    ComponentRegistry registry;
    RegisterAudio(registry, assets);
    const ProjectSettings project;
    SceneBuilder builder(t.world, registry, assets, project, "Scenes/Gameplay.json");
    const auto scene = Data::Parse(R"({"objects": [
        {"name": "Camera", "components": [{"type": "AudioListener"}]},
        {"name": "TRex", "components": [{"type": "AudioSource", "fields": {
            "clip": "Audio/Roar.wav", "outputAudioMixerGroup": "Audio/Music.json", "volume": 0.5, "pitch": 1.5,
            "loop": true, "playOnAwake": true, "spatialBlend": 1, "rolloffMode": 1, "minDistance": 2, "maxDistance": 40}}]},
        {"name": "Radio", "components": [{"type": "AudioSource", "fields": {"clip": "Audio/Broken.wav"}}]}]})",
                                   "Scenes/Gameplay.json");
    // The capture begins before the scene is built, so errors are counted both while assets load
    // and while objects awaken.
    LogCapture log;
    for (GameObject* r : builder.BuildScene(scene)) t.world.Awaken(*r);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "the broken clip, once";

    auto& roar = *t.world.Find("TRex")->GetComponent<AudioSource>();
    ASSERT_TRUE(roar.Clip());
    EXPECT_EQ(roar.Clip()->Name(), "Roar");
    EXPECT_FLOAT_EQ(roar.Clip()->Length(), 1);
    ASSERT_TRUE(roar.OutputAudioMixerGroup());
    EXPECT_EQ(roar.OutputAudioMixerGroup()->name, "Music");
    EXPECT_FLOAT_EQ(roar.OutputAudioMixerGroup()->volume, 0.7f);
    EXPECT_EQ(roar.Volume(), 0.5f);
    EXPECT_EQ(roar.Pitch(), 1.5f);
    EXPECT_TRUE(roar.Loop());
    EXPECT_EQ(roar.SpatialBlend(), 1);
    // The scene file stores the roll-off mode as a number, and 1 stands for Linear.
    EXPECT_EQ(roar.RolloffMode(), AudioRolloffMode::Linear);
    EXPECT_EQ(roar.MinDistance(), 2);
    EXPECT_EQ(roar.MaxDistance(), 40);
    // Play-on-awake sounds at the component's start, which belongs to the first frame, so one
    // frame must pass before the check.
    t.Frames(1);
    EXPECT_TRUE(roar.IsPlaying());

    auto& radio = *t.world.Find("Radio")->GetComponent<AudioSource>();
    ASSERT_TRUE(radio.Clip()) << "an unreadable file is a silent clip, not a missing one";
    EXPECT_EQ(radio.Clip()->Length(), 0);
    // The scene leaves playOnAwake at its default of true here, yet a clip of length 0 does not
    // count as playing.
    EXPECT_FALSE(radio.IsPlaying());
}

}  // namespace
