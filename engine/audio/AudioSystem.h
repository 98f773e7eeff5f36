#pragma once
// The audio system: the playing state and clock of every voice, the listener, output groups,
// the pause of all sound, and a back end that makes it heard. Its clock runs in real time, also at
// time scale 0, and stands still while sound is paused. It takes its turn where the frame plays
// sound (after the late frame steps).
//
//     world.AddSystem<AudioSystem>();                          // the null back end
//     world.AddSystem<AudioSystem>(OpenBestAudioBackend());    // desktop (vigil_audio_openal)
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace Engine {

// Gain of a positional sound at a distance: logarithmic is min / distance (1 inside min, held
// beyond max), linear falls from 1 at min to 0 at max.
float Attenuation(AudioRolloffMode mode, float minDistance, float maxDistance, float distance);
// The playback rate of a pitch: |pitch|, and 1 for pitch 0.
float PlaybackRate(float pitch);

class AudioSystem : public System {
public:
    // Without a back end the null back end records what plays.
    explicit AudioSystem(World& world, std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;

    // Never 0: a back end that does not know gives 48000 Hz and 1024 samples.
    int OutputSampleRate() const;
    int BufferLength() const;

    // Pauses every sound, also those started while paused; their clocks stand still.
    void SetPaused(bool value);
    bool Paused() const { return paused; }

    AudioBackend& Backend() { return *backend; }

    // ---- for AudioSource and AudioListener
    void Play(AudioSource& source, const AssetRef<AudioClip>& clip, bool oneShot, float volumeScale);
    void Stop(const AudioSource& source, bool oneShotsToo);
    bool IsPlaying(const AudioSource& source) const;
    void AddListener(AudioListener& listener);
    void RemoveListener(const AudioListener& listener);

    void OnRender() override;

private:
    struct Voice {
        std::uint64_t id;
        // Voices exist only while their source is enabled: it stops them when disabled.
        const AudioSource* source;
        std::shared_ptr<const AudioClip> clip;
        double position = 0;     // seconds into the clip
        float volumeScale = 1;
        bool oneShot = false;
        std::uint64_t startFrame = 0;   // time counts from the frame after the one it started in
    };
    VoiceState StateOf(const AudioSource& source, const Voice& voice) const;
    void Listener(Vec3& position, Quat& rotation) const;

    std::unique_ptr<AudioBackend> backend;
    std::vector<Voice> voices;
    std::vector<Ref<AudioListener>> listeners;
    std::uint64_t nextVoice = 1;
    bool paused = false;
};

}  // namespace Engine
