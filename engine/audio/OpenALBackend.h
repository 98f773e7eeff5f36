#pragma once
// The desktop back end: OpenAL Soft. Each voice is an OpenAL source; each clip one buffer, shared
// by every voice that plays it. The audio system computes gains and listener-relative positions,
// so OpenAL's own distance model is switched off and both roll-off modes sound the same as the
// null back end records them.
#include <AL/alc.h>

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace Engine {

class OpenALBackend : public AudioBackend {
public:
    // The default output device, or nullptr (with the reason in `error`) when none opens.
    static std::unique_ptr<OpenALBackend> Open(std::string* error = nullptr);
    // Takes over an opened device (a loopback device renders without sound hardware).
    OpenALBackend(ALCdevice* device, ALCcontext* context);
    ~OpenALBackend() override;
    OpenALBackend(const OpenALBackend&) = delete;
    OpenALBackend& operator=(const OpenALBackend&) = delete;

    int SampleRate() const override;
    int BufferLength() const override;
    void Start(std::uint64_t voice, const std::shared_ptr<const AudioClip>& clip, const VoiceInfo& info,
               const VoiceState& state) override;
    void Update(std::uint64_t voice, const VoiceState& state) override;
    void Stop(std::uint64_t voice) override;
    void SetPaused(bool paused) override;

private:
    unsigned BufferOf(const std::shared_ptr<const AudioClip>& clip);
    void ReleaseUnusedBuffers();

    struct Buffer {
        std::shared_ptr<const AudioClip> clip;
        unsigned id = 0;
        int users = 0;
    };
    struct Source {
        unsigned id = 0;
        const AudioClip* clip = nullptr;
    };
    ALCdevice* device;
    ALCcontext* context;
    std::map<const AudioClip*, Buffer> buffers;
    std::map<std::uint64_t, Source> sources;
    bool paused = false;
};

// OpenAL when a device opens, else the null back end (with one information line).
std::unique_ptr<AudioBackend> OpenBestAudioBackend();

}  // namespace Engine
