#pragma once
// A prop that plays its sound when used: a radio, a tape. Until its first use it may loop a
// warning sound (static noise, say) on a second source, made at the first frame when the scene
// gives none. A press silences the warning for good and plays the main sound from the start;
// further presses do nothing until the clip's length of scaled time has passed.
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Messages.h"

class InteractableAudio : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "InteractableAudio";

    void Interaction();
    bool CanPlayAudio() const { return canPlayAudio; }

    void Fields(Engine::FieldVisitor& f) override {
        f.Field("audioSource", audioSource);
        f.Field("warningAudioClip", warningAudioClip);
        f.Field("warningAudioSource", warningAudioSource);
    }
    const Engine::MessageTable* Messages() const override;

    Engine::Ref<Engine::AudioSource> audioSource;   // the main sound, with its clip
    Engine::AssetRef<Engine::AudioClip> warningAudioClip;
    Engine::Ref<Engine::AudioSource> warningAudioSource;

protected:
    void OnStart() override;

private:
    void PlayAudio(Engine::AudioSource& source);
    Engine::Routine ResetAudioPlayback(float seconds);

    bool canPlayAudio = true;
    bool hasInteracted = false;
    Engine::RoutineHandle replayBlock;
};
