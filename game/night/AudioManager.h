#pragma once
// The gameplay scene's music: an ambient and a death track, each looping on its own audio source.
// Both play from the scene's first frame on and only their volumes change, so a track fades in
// where its loop has reached. The night manager asks for the death music when the player is
// caught (it cross-fades in after a delay of scaled time) and for the ambient music at a revive.
// The component belongs to its scene; a second one while the first lives destroys its object.
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

class AudioManager : public Engine::Component {
public:
    using RequiredComponents = Engine::Requires<Engine::AudioSource>;
    static constexpr std::string_view TypeNameText = "AudioManager";

    // Only refuses a second instance; callers hold a reference of their own.
    static const Engine::Ref<AudioManager>& Instance() { return instance; }

    // Cross-fades to the death track after deathMusicDelay seconds of scaled time; a second call
    // restarts the delay.
    void PlayDeathMusic();
    // Cross-fades back to the ambient track at once, cancelling a death fade that has not begun.
    void PlayAmbientMusic();

    void Fields(Engine::FieldVisitor& f) override {
        f.Field("ambientMusic", ambientMusic);
        f.Field("deathMusic", deathMusic);
        f.Field("musicVolume", musicVolume);
        f.Field("fadeDuration", fadeDuration);
        f.Field("deathMusicDelay", deathMusicDelay);
    }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Engine::Routine DeathFade();
    // Both fades start together and run beside any still running from an earlier call; the
    // later one ends later and leaves its volumes.
    void CrossFade(const Engine::Ref<Engine::AudioSource>& in, const Engine::Ref<Engine::AudioSource>& out);

    static inline Engine::Ref<AudioManager> instance;

    Engine::AssetRef<Engine::AudioClip> ambientMusic;
    Engine::AssetRef<Engine::AudioClip> deathMusic;
    float musicVolume = 0.7f;      // 0 to 1: the volume of whichever track is audible
    float fadeDuration = 1.5f;     // seconds of each volume fade
    float deathMusicDelay = 2;     // scaled seconds from the death request to its cross-fade
    Engine::Ref<Engine::AudioSource> _ambientSource;
    Engine::Ref<Engine::AudioSource> _deathSource;
};
