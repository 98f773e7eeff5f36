/*
 * Plays two looping tracks at once and switches between them by volume alone. Creation claims or
 * adds the two sources, the first frame starts both with the ambient one audible, and each music
 * request first stops the waiting routine and then fades one source up and the other down.
 */
#include "game/night/AudioManager.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

using namespace Engine;

namespace {

void Prepare(AudioSource& source, const AssetRef<AudioClip>& clip) {
    source.SetClip(clip);
    source.SetLoop(true);
    // OnStart starts the tracks itself, after it has set their volumes.
    source.SetPlayOnAwake(false);
}

// A source destroyed meanwhile gets no fade, and one destroyed during its fade ends it silently.
void FadeVolume(const Ref<AudioSource>& source, float to, float duration) {
    AudioSource* s = source.Get();
    if (!s) return;
    TweenFloat(*s, [s] { return s->Volume(); }, [s](float v) { s->SetVolume(v); }, to, duration);
}

}  // namespace

void AudioManager::OnCreate() {
    if (instance && instance.Get() != this) {
        GetWorld().Destroy(Owner());
        return;
    }
    instance = this;

    // The first two sources play the tracks; the object gains what it lacks.
    std::vector<AudioSource*> sources = Owner().GetComponents<AudioSource>();
    while (sources.size() < 2) sources.push_back(&Owner().AddComponent<AudioSource>());
    _ambientSource = sources[0];
    _deathSource = sources[1];
    Prepare(*_ambientSource, ambientMusic);
    Prepare(*_deathSource, deathMusic);
}

void AudioManager::OnStart() {
    _ambientSource->SetVolume(musicVolume);
    _deathSource->SetVolume(0);
    _ambientSource->Play();
    _deathSource->Play();
}

void AudioManager::PlayDeathMusic() {
    // Drops a DeathFade still in its delay, so a repeated request counts its 2 s default afresh
    // instead of cross-fading twice.
    StopAllRoutines();
    StartRoutine(DeathFade());
}

void AudioManager::PlayAmbientMusic() {
    // Without this, a death fade still waiting would bring the death track back after the revive.
    StopAllRoutines();
    CrossFade(_ambientSource, _deathSource);
}

Routine AudioManager::DeathFade() {
    co_await Wait::Seconds(deathMusicDelay);
    CrossFade(_deathSource, _ambientSource);
}

void AudioManager::CrossFade(const Ref<AudioSource>& in, const Ref<AudioSource>& out) {
    FadeVolume(in, musicVolume, fadeDuration);
    FadeVolume(out, 0, fadeDuration);
}
