// WAV clips: what reads back, and what a bad file turns into.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Writes WAV files to a temporary folder, reads them back, and checks that damaged or missing
// files become silent clips instead of null ones. Ramp supplies the samples: they start at -20000,
// climb by 97 and wrap in 16 bits (sample 544 would be 32768 and becomes -32768), so neighbours
// differ and a shifted or swapped sample would show. ReadWav is used where the file has samples to
// give, and AudioClip::Load where the error log matters too.
std::vector<std::int16_t> Ramp(std::size_t count) {
    std::vector<std::int16_t> v(count);
    for (std::size_t i = 0; i < count; ++i) v[i] = static_cast<std::int16_t>(i * 97 - 20000);
    return v;
}

}  // namespace

TEST(AudioClipTest, WrittenFileReadsBackWithNameLengthAndSamples) {
    Testing::TempFolder folder;
    struct Case {
        int channels, frequency, frames;
        float length;
    };
    for (const Case& c : {Case{1, 22050, 11025, 0.5f}, Case{2, 8000, 2000, 0.25f}}) {
        // The sample data holds channels times frames values, 4000 for the stereo case, while
        // Samples() counts frames, 2000. Length is frames over frequency: 2000 / 8000 = 0.25 s.
        const AudioClip written("Step1", Ramp(static_cast<std::size_t>(c.channels * c.frames)), c.channels, c.frequency);
        const auto file = folder.Path() / "Step1.wav";
        // Both cases write to the same path, so the second, smaller file also has to replace the
        // first one completely.
        ASSERT_TRUE(WriteWav(file, written));
        const auto read = ReadWav(file);
        EXPECT_EQ(read->Name(), "Step1");
        EXPECT_EQ(read->Channels(), c.channels);
        EXPECT_EQ(read->Frequency(), c.frequency);
        EXPECT_EQ(read->Samples(), c.frames);
        EXPECT_FLOAT_EQ(read->Length(), c.length);
        EXPECT_EQ(read->Data(), written.Data());
    }
}

TEST(AudioClipTest, FileCutShortKeepsTheFramesItHas) {
    Testing::TempFolder folder;
    const auto file = folder.Path() / "cut.wav";
    ASSERT_TRUE(WriteWav(file, AudioClip("cut", Ramp(1000), 1, 1000)));
    // The size is 845 bytes. The odd last byte is no whole sample and is dropped, which leaves 400
    // frames at 1000 a second, or 0.4 s.
    std::filesystem::resize_file(file, 44 + 2 * 400 + 1);   // header, 400 samples and half of one more
    const auto read = ReadWav(file);
    EXPECT_EQ(read->Samples(), 400);
    EXPECT_FLOAT_EQ(read->Length(), 0.4f);
}

TEST(AudioClipTest, MissingOrUnreadableFileGivesSilentClipAndOneError) {
    Testing::TempFolder folder;
    {
        std::ofstream(folder.Path() / "text.wav") << "these are not samples";
        // A well-formed file with three channels, 10 frames of them, which loading turns down just
        // like the text file.
        WriteWav(folder.Path() / "three.wav", AudioClip("three", Ramp(30), 3, 1000));
    }
    for (const char* name : {"absent.wav", "text.wav", "three.wav"}) {
        // A new capture for each name keeps the count of one error per file.
        LogCapture log;
        const auto clip = AudioClip::Load(folder.Path() / name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Length(), 0) << name;
        EXPECT_EQ(clip->Samples(), 0) << name;
        EXPECT_EQ(clip->Name(), std::filesystem::path(name).stem().string());
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << name;
        EXPECT_TRUE(log.Contains(name)) << "the error names the file";
    }
}

TEST(AudioClipTest, PlaceholderSoundsOfTheGameLoad) {
    const std::filesystem::path folder = std::filesystem::path(VIGIL_ASSETS_DIR) / "audio";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".wav") continue;
        LogCapture log;
        const auto clip = AudioClip::Load(entry.path());
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << entry.path();
        EXPECT_GT(clip->Length(), 0) << entry.path();
        ++count;
    }
    // Without this check an empty folder would pass, because the loop would have tested nothing.
    EXPECT_GT(count, 0);
}
