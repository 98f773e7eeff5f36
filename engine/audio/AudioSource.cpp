/*
 * Holds a source's settings and passes its play and stop requests to the world's AudioSystem,
 * which does the actual playing. The component checks that it is enabled before it asks for sound,
 * and its enable, start and disable callbacks drive automatic playback through the same Play and
 * Stop that other code calls. Listeners only sign on and off with that system.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

void AudioSource::Fields(FieldVisitor& f) {
    f.Field("clip", clip);
    f.Field("outputAudioMixerGroup", outputAudioMixerGroup);
    f.Field("volume", volume);
    f.Field("pitch", pitch);
    f.Field("loop", loop);
    f.Field("playOnAwake", playOnAwake);
    f.Field("spatialBlend", spatialBlend);
    f.Field("rolloffMode", rolloffMode);
    f.Field("minDistance", minDistance);
    f.Field("maxDistance", maxDistance);
}

void AudioSource::SetClip(AssetRef<AudioClip> value) {
    // Compares the asset itself, so setting the same clip again lets it play on without a cut.
    if (value.Get() == clip.Get()) return;
    // Runs while the old clip is still set. The false spares the one-shots, where Stop() passes
    // true to end them too.
    if (AudioSystem* s = GetWorld().GetSystem<AudioSystem>()) s->Stop(*this, false);
    clip = std::move(value);
}

void AudioSource::SetVolume(float value) { volume = std::clamp(value, 0.0f, 1.0f); }
void AudioSource::SetSpatialBlend(float value) { spatialBlend = std::clamp(value, 0.0f, 1.0f); }
void AudioSource::SetMinDistance(float value) { minDistance = std::max(value, 0.0f); }
void AudioSource::SetMaxDistance(float value) { maxDistance = std::max(value, 0.0f); }

// Used on the play paths only. Stopping and querying ask the world directly, so without a system
// they do nothing and leave the single error to a real attempt to play.
AudioSystem* AudioSource::System() {
    AudioSystem* s = GetWorld().GetSystem<AudioSystem>();
    if (!s && !reportedNoSystem) {
        reportedNoSystem = true;
        Log::Error("AudioSource on " + Owner().Path() + ": the world has no AudioSystem, so nothing plays");
    }
    return s;
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* s = GetWorld().GetSystem<AudioSystem>();
    return s && s->IsPlaying(*this);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on " + Owner().Path() + " is disabled and cannot play");
        return;
    }
    if (AudioSystem* s = System()) s->Play(*this, clip, false, 1);
}

void AudioSource::Stop() {
    if (AudioSystem* s = GetWorld().GetSystem<AudioSystem>()) s->Stop(*this, true);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
    // Checked before the enabled state, so a call that fails both tests logs only this warning.
    if (!oneShot) {
        Log::Warning("AudioSource.PlayOneShot on " + Owner().Path() + " was given no clip");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on " + Owner().Path() + " is disabled and cannot play");
        return;
    }
    if (AudioSystem* s = System()) s->Play(*this, oneShot, true, volumeScale);
}

void AudioSource::OnStart() {
    // From here on OnEnable may play. The sequence is enable (silent), start (plays), disable
    // (stops), enable (plays again); without the flag the first enable would play as well and the
    // start would cut it off.
    started = true;
    if (playOnAwake && clip) Play();
}

void AudioSource::OnEnable() {
    // The first time waits for the start, so that what creates the source can still change it.
    if (started && playOnAwake && clip) Play();
}

// Ends one-shots as well as the clip; enabling again brings back only the clip, from its start.
void AudioSource::OnDisable() { Stop(); }

void AudioListener::OnEnable() {
    // Registration needs the system to be in the world already; this call does not wait for one
    // added later.
    if (AudioSystem* s = GetWorld().GetSystem<AudioSystem>()) s->AddListener(*this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* s = GetWorld().GetSystem<AudioSystem>()) s->RemoveListener(*this);
}

}  // namespace Engine
