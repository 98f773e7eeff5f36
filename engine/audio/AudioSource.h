#pragma once
// A sound emitter on an object. It plays its clip (restarting it on each Play) and any number of
// one-shots over it; it is playing while any of them is. Sound runs in real time, so a source goes
// on at time scale 0. A non-looping sound ends after its length / |pitch| (pitch 0 counts as 1).
// The clock lives in the AudioSystem; without one in the world nothing plays and Play says so once.
//
// Engine defaults: flat (spatial blend 0), volume 1, pitch 1, not looping, playing at start.
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace Engine {

class AudioSystem;

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1 };

class AudioSource : public Component {
public:
    static constexpr std::string_view TypeNameText = "AudioSource";

    void Fields(FieldVisitor& f) override;

    const AssetRef<AudioClip>& Clip() const { return clip; }
    // A different clip stops the clip that plays; one-shots go on.
    void SetClip(AssetRef<AudioClip> value);
    float Volume() const { return volume; }
    void SetVolume(float value);   // clamped to [0, 1]
    float Pitch() const { return pitch; }
    void SetPitch(float value) { pitch = value; }
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    // Plays the clip when the source is first started and each time it is enabled again.
    bool PlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool value) { playOnAwake = value; }
    // 0 flat, 1 fully positional.
    float SpatialBlend() const { return spatialBlend; }
    void SetSpatialBlend(float value);
    AudioRolloffMode RolloffMode() const { return rolloffMode; }
    void SetRolloffMode(AudioRolloffMode value) { rolloffMode = value; }
    float MinDistance() const { return minDistance; }
    void SetMinDistance(float value);
    float MaxDistance() const { return maxDistance; }
    void SetMaxDistance(float value);
    const AssetRef<AudioMixerGroup>& OutputAudioMixerGroup() const { return outputAudioMixerGroup; }
    void SetOutputAudioMixerGroup(AssetRef<AudioMixerGroup> value) { outputAudioMixerGroup = std::move(value); }

    bool IsPlaying() const;
    // Plays the clip from its start, cutting the clip if it plays. Nothing without a clip.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays a clip once over whatever plays, at volume x volumeScale.
    void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1);

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    AudioSystem* System();

    AssetRef<AudioClip> clip;
    AssetRef<AudioMixerGroup> outputAudioMixerGroup;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    float spatialBlend = 0;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;

    bool started = false;
    bool reportedNoSystem = false;
};

// The ears: the audio system hears positional sounds from the last enabled listener (the
// camera's). With none, the world origin listens.
class AudioListener : public Component {
public:
    static constexpr std::string_view TypeNameText = "AudioListener";

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
