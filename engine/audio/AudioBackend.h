#pragma once
// Where sound goes. The audio system keeps the clock and the playing state of every voice (a
// source's clip or one of its one-shots) and tells a back end what to play; the back end only
// makes it heard. The null back end records what plays, for tests and headless runs.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace Engine {

// One voice as it should sound this frame.
struct VoiceState {
    float gain = 1;        // source volume x one-shot scale x group volume x distance roll-off
    float pitch = 1;       // playback rate, always above 0
    bool loop = false;
    Vec3 position{0};      // relative to the listener in engine axes; zero for a flat sound
};

// What a voice plays, for records and diagnostics.
struct VoiceInfo {
    std::string clip;
    std::string object;
    bool oneShot = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // The output's sample rate and buffer length in samples; 0 when unknown.
    virtual int SampleRate() const = 0;
    virtual int BufferLength() const = 0;
    virtual void Start(std::uint64_t voice, const std::shared_ptr<const AudioClip>& clip, const VoiceInfo& info,
                       const VoiceState& state) = 0;
    virtual void Update(std::uint64_t voice, const VoiceState& state) = 0;
    virtual void Stop(std::uint64_t voice) = 0;
    virtual void SetPaused(bool paused) = 0;
};

struct NullAudioSettings {
    int sampleRate = 48000;
    int bufferLength = 1024;
    // Starts the record keeps, the latest ones: a headless run of many nights must not grow.
    std::size_t startsKept = 4096;
};

class NullAudioBackend : public AudioBackend {
public:
    struct Voice {
        VoiceInfo info;
        VoiceState state;
    };

    explicit NullAudioBackend(NullAudioSettings settings = {}) : settings(settings) {}

    int SampleRate() const override { return settings.sampleRate; }
    int BufferLength() const override { return settings.bufferLength; }
    void Start(std::uint64_t voice, const std::shared_ptr<const AudioClip>&, const VoiceInfo& info,
               const VoiceState& state) override {
        started.push_back(info);
        if (started.size() > settings.startsKept) started.pop_front();
        voices[voice] = {info, state};
    }
    void Update(std::uint64_t voice, const VoiceState& state) override {
        if (auto it = voices.find(voice); it != voices.end()) it->second.state = state;
    }
    void Stop(std::uint64_t voice) override { voices.erase(voice); }
    void SetPaused(bool value) override { paused = value; }

    // The voices started, in order: every one, or the latest NullAudioSettings::startsKept.
    const std::deque<VoiceInfo>& Started() const { return started; }
    // The voices sounding now, by id, with their latest state.
    const std::map<std::uint64_t, Voice>& Voices() const { return voices; }
    bool Paused() const { return paused; }

private:
    NullAudioSettings settings;
    std::deque<VoiceInfo> started;
    std::map<std::uint64_t, Voice> voices;
    bool paused = false;
};

}  // namespace Engine
