/*
 * Start-up silences the main source and may set a second one looping; the Interaction message
 * stops that loop and starts the main clip. canPlayAudio is the gate between presses: PlayAudio
 * shuts it and leaves a timed routine, held in replayBlock, to open it again.
 */
#include "game/props/InteractableAudio.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

const MessageTable* InteractableAudio::Messages() const {
    static const MessageTable table = MessageTable::Of<InteractableAudio>({{"Interaction", &InteractableAudio::Interaction}});
    return &table;
}

void InteractableAudio::OnStart() {
    if (AudioSource* source = audioSource.Get()) {
        source->SetPlayOnAwake(false);
        source->Stop();
        if (!source->Clip()) Log::Error("InteractableAudio on " + Owner().Path() + ": the audio source has no clip to play");
    } else {
        Log::Error("InteractableAudio on " + Owner().Path() + ": the audio source is not assigned");
    }

    // PlayAudio sets hasInteracted, so a press that played the main clip before this point keeps
    // the warning from starting after it.
    if (!warningAudioClip || hasInteracted) return;
    if (!warningAudioSource) {
        // Made at the world's origin and kept there under this object.
        GameObject& holder = GetWorld().CreateObject("WarningAudioSource");
        holder.SetParent(&Owner(), true);
        warningAudioSource = &holder.AddComponent<AudioSource>();
    }
    AudioSource& warning = *warningAudioSource;
    warning.SetClip(warningAudioClip);
    warning.SetLoop(true);
    warning.SetPlayOnAwake(false);
    warning.Play();
}

void InteractableAudio::Interaction() {
    // Comes before the gate, so a press silences the warning even when the main sound is blocked
    // or has no clip.
    if (AudioSource* warning = warningAudioSource.Get(); warning && warning->IsPlaying()) warning->Stop();
    // A block whose routine the engine stopped (the object was switched off) is over.
    if (!canPlayAudio && !replayBlock.IsRunning()) canPlayAudio = true;
    AudioSource* source = audioSource.Get();
    if (source && source->Clip() && canPlayAudio) PlayAudio(*source);
}

void InteractableAudio::PlayAudio(AudioSource& source) {
    hasInteracted = true;
    source.Play();
    canPlayAudio = false;
    // Needs the clip that Interaction has already checked for. A 12 s clip shuts the gate for 12
    // s.
    replayBlock = StartRoutine(ResetAudioPlayback(source.Clip()->Length()));
}

Routine InteractableAudio::ResetAudioPlayback(float seconds) {
    co_await Wait::Seconds(seconds);
    canPlayAudio = true;
}
