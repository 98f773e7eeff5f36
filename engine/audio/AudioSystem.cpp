/*
 * Keeps a voice for every sound in progress and runs each against its own clock. Play adds a voice
 * and starts it on the back end, OnRender advances and refreshes it, and Stop or the end of the
 * clip removes it from both. The back end gets finished numbers: StateOf folds source settings,
 * group volume and distance to the current listener into one gain, rate and position. Voices hold
 * plain pointers to their sources, so a source must stop its voices, one-shots included, before it
 * goes away.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace Engine {

// With min 1 and max 5, distance 3 gives 0.5 in linear mode and 1/3 in logarithmic; distance 10
// gives 0 and 1/5.
float Attenuation(AudioRolloffMode mode, float minDistance, float maxDistance, float distance) {
    if (distance <= minDistance) return 1;
    if (mode == AudioRolloffMode::Linear) {
        // Testing the far end first also keeps the division below from meeting a zero or negative
        // range.
        if (distance >= maxDistance) return 0;
        return 1 - (distance - minDistance) / (maxDistance - minDistance);
    }
    return minDistance / std::min(distance, std::max(maxDistance, minDistance));
}

float PlaybackRate(float pitch) { return pitch == 0 ? 1.0f : std::fabs(pitch); }

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> chosen)
    : System(world), backend(chosen ? std::move(chosen) : std::make_unique<NullAudioBackend>()) {
    // Listeners enabled before the system existed.
    for (AudioListener* l : world.FindObjectsOfType<AudioListener>())
        if (l->IsActiveAndEnabled()) listeners.emplace_back(l);
}

AudioSystem::~AudioSystem() {
    for (const Voice& v : voices) backend->Stop(v.id);
}

int AudioSystem::OutputSampleRate() const {
    const int rate = backend->SampleRate();
    return rate > 0 ? rate : NullAudioSettings{}.sampleRate;
}

int AudioSystem::BufferLength() const {
    const int length = backend->BufferLength();
    return length > 0 ? length : NullAudioSettings{}.bufferLength;
}

void AudioSystem::SetPaused(bool value) {
    if (paused == value) return;
    paused = value;
    backend->SetPaused(value);
}

void AudioSystem::Listener(Vec3& position, Quat& rotation) const {
    // The newest listener is last, so walking backwards prefers it and falls back to older ones
    // when it is gone or disabled.
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
        if (const AudioListener* l = it->Get(); l && l->IsActiveAndEnabled()) {
            position = l->GetTransform().Position();
            rotation = l->GetTransform().Rotation();
            return;
        }
    }
    position = Vec3(0);
    rotation = Math::Identity();
}

VoiceState AudioSystem::StateOf(const AudioSource& source, const Voice& voice) const {
    VoiceState s;
    const float group = source.OutputAudioMixerGroup() ? std::max(source.OutputAudioMixerGroup()->volume, 0.0f) : 1.0f;
    s.gain = source.Volume() * std::max(voice.volumeScale, 0.0f) * group;
    s.pitch = PlaybackRate(source.Pitch());
    s.loop = !voice.oneShot && source.Loop();
    const float blend = source.SpatialBlend();
    if (blend > 0) {
        Vec3 listenerPosition;
        Quat listenerRotation;
        Listener(listenerPosition, listenerRotation);
        const Vec3 offset = source.GetTransform().Position() - listenerPosition;
        const float roll = Attenuation(source.RolloffMode(), source.MinDistance(), source.MaxDistance(), glm::length(offset));
        // A blend of 0.5 with a roll-off of 0.2 multiplies the gain by 0.6, halfway between flat
        // and fully positional.
        s.gain *= Math::Lerp(1.0f, roll, blend);
        s.position = glm::inverse(listenerRotation) * offset;
    }
    return s;
}

void AudioSystem::Play(AudioSource& source, const AssetRef<AudioClip>& clip, bool oneShot, float volumeScale) {
    if (!clip) return;
    // Comes before the check for samples, so playing an empty clip still ends the source's main
    // sound. One-shots carry on.
    if (!oneShot) Stop(source, false);
    if (clip->Samples() == 0) return;   // a clip with no samples ends as it starts
    Voice v;
    v.id = nextVoice++;
    v.source = &source;
    // Erased is not const, hence the copy. The cast pointer shares ownership, so the clip lives at
    // least as long as the voice.
    AssetRef<AudioClip> shared = clip;
    v.clip = std::static_pointer_cast<const AudioClip>(shared.Erased());
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;
    v.startFrame = world.GetTime().FrameCount();
    backend->Start(v.id, v.clip, VoiceInfo{clip->Name(), source.Owner().Name(), oneShot}, StateOf(source, v));
    voices.push_back(std::move(v));
}

void AudioSystem::Stop(const AudioSource& source, bool oneShotsToo) {
    std::erase_if(voices, [&](const Voice& v) {
        if (v.source != &source || (v.oneShot && !oneShotsToo)) return false;
        backend->Stop(v.id);
        return true;
    });
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    return std::any_of(voices.begin(), voices.end(), [&](const Voice& v) { return v.source == &source; });
}

void AudioSystem::AddListener(AudioListener& listener) {
    // Removing first rules out duplicates and moves a listener added again to the end, where it
    // takes precedence.
    RemoveListener(listener);
    listeners.emplace_back(&listener);
}

void AudioSystem::RemoveListener(const AudioListener& listener) {
    const RefBase target(&listener);
    std::erase_if(listeners, [&](const Ref<AudioListener>& l) { return l == target || !l; });
}

void AudioSystem::OnRender() {
    const double dt = world.GetTime().UnscaledDeltaTime();
    const std::uint64_t frame = world.GetTime().FrameCount();
    std::erase_if(voices, [&](Voice& v) {
        const AudioSource& source = *v.source;
        bool ended = false;
        if (!paused && v.startFrame != frame) {
            // A pitch of -2 over a frame of 0.02 s moves the clock forward by 0.04 s.
            v.position += dt * PlaybackRate(source.Pitch());
            const bool loops = !v.oneShot && source.Loop();
            const double length = v.clip->Length();
            if (loops && length > 0) v.position = std::fmod(v.position, length);
            // A frame's worth of rounding must not keep a sound alive for one more frame.
            ended = !loops && v.position >= length - 1e-6;
        }
        // Voices that go on are updated even while paused, so changes of volume or position still
        // reach the back end.
        if (ended) backend->Stop(v.id);
        else backend->Update(v.id, StateOf(source, v));
        return ended;
    });
}

}  // namespace Engine
