// The OpenAL back end rendered through a loopback device, so no sound hardware is needed.
#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALBackend.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Renders the OpenAL back end into memory and measures how loud each ear is. The fixture opens a
// loopback device, passes it with its context to the back end and keeps the device for Listen,
// which pulls the mixed samples out. A test changes the source, runs a frame so that AudioSystem
// passes the change on, and then listens. This one rate serves the device, the tone and the
// measuring window.
constexpr int kRate = 48000;

class OpenALLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        // Loopback is an optional extension, so its absence skips the test instead of failing it.
        // Its functions are looked up by name at run time for the same reason.
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) GTEST_SKIP() << "no loopback device";
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        device = open ? open(nullptr) : nullptr;
        if (!device || !render) GTEST_SKIP() << "no loopback device";
        // Key and value pairs ended by 0. Stereo float output is what Listen relies on when it
        // reads two floats per frame.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY, kRate, 0};
        ALCcontext* context = alcCreateContext(device, attributes);
        ASSERT_TRUE(context);
        auto backend = std::make_unique<OpenALBackend>(device, context);
        openal = backend.get();
        audio = &t.world.AddSystem<AudioSystem>(std::move(backend));
    }

    // Loudness of the left and right channels over a tenth of a second, once a change has
    // faded in (OpenAL Soft ramps gains over its next mix).
    std::pair<float, float> Listen() {
        // 9600 floats are 4800 stereo frames, a tenth of a second at 48000 Hz.
        std::vector<float> frames(2 * kRate / 10);
        // The first render is thrown away, overwritten by the second, so the ramp towards a new
        // gain is not measured.
        render(device, frames.data(), static_cast<ALCsizei>(frames.size() / 2));
        render(device, frames.data(), static_cast<ALCsizei>(frames.size() / 2));
        double left = 0, right = 0;
        for (std::size_t i = 0; i < frames.size(); i += 2) {
            left += frames[i] * frames[i];
            right += frames[i + 1] * frames[i + 1];
        }
        const double n = static_cast<double>(frames.size() / 2);
        // Root mean square per channel, which does not depend on where in the wave the window
        // begins.
        return {static_cast<float>(std::sqrt(left / n)), static_cast<float>(std::sqrt(right / n))};
    }

    // A 440 Hz tone of 5 s. Each Listen uses up 0.2 s, so the test's five calls need 1 s and never
    // reach the end.
    static AssetRef<AudioClip> Tone() {
        std::vector<std::int16_t> samples(kRate * 5);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(16000 * std::sin(2 * Math::Pi * 440 * static_cast<float>(i) / kRate));
        return std::make_shared<AudioClip>("tone", std::move(samples), 1, kRate);
    }

    Testing::TestWorld t;
    ALCdevice* device = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    OpenALBackend* openal = nullptr;
    AudioSystem* audio = nullptr;
};

TEST_F(OpenALLoopback, FlatPositionalAndPausedSound) {
    EXPECT_EQ(audio->OutputSampleRate(), kRate);
    EXPECT_GT(audio->BufferLength(), 0);
    t.world.CreateObject("Camera").AddComponent<AudioListener>();
    auto& s = t.world.CreateObject("Speaker").AddComponent<AudioSource>();
    s.SetClip(Tone());
    s.Play();
    // The frame carries the source's settings to OpenAL; listening without it would measure the
    // state before the change.
    t.Frames(1);
    const auto [flatLeft, flatRight] = Listen();
    EXPECT_GT(flatLeft, 0.05f);
    EXPECT_NEAR(flatLeft, flatRight, flatLeft * 0.05f) << "a flat sound sits in the middle";

    s.SetSpatialBlend(1);
    s.SetRolloffMode(AudioRolloffMode::Linear);
    s.SetMaxDistance(10);
    // The listener stays at the origin with no rotation, so +x is its right, and 5 is half the
    // maximum distance of 10.
    s.GetTransform().SetPosition({5, 0, 0});
    t.Frames(1);
    const auto [left, right] = Listen();
    EXPECT_GT(right, left * 2) << "a sound to the right is heard on the right";
    EXPECT_LT(right + left, flatLeft + flatRight) << "and softer, halfway to its maximum distance";

    s.GetTransform().SetPosition({10, 0, 0});
    t.Frames(1);
    EXPECT_LT(Listen().second, 1e-4f) << "silent at the maximum distance of a linear roll-off";

    // Brought close again so that the sound is audible, which means the silence that follows comes
    // from the pause and not from distance.
    s.GetTransform().SetPosition({0, 0, 1});
    t.Frames(1);
    audio->SetPaused(true);
    // No frame runs between SetPaused and Listen, so pausing and resuming must reach the device at
    // once.
    EXPECT_LT(Listen().first, 1e-4f);
    audio->SetPaused(false);
    EXPECT_GT(Listen().first, 0.05f);
}

}  // namespace
