/*
 * Counts lever activations until the lock opens and answers early presses with a message. Every
 * way of opening ends in Unlock, which clears isLocked, plays the sound and hides the label.
 * ShowMessage switches the label on and leaves it to a routine to switch it off.
 */
#include "game/props/DoorLock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/localization/Localization.h"
#include "game/props/OwnAudioSource.h"

using namespace Engine;

const MessageTable* DoorLock::Messages() const {
    static const MessageTable table = MessageTable::Of<DoorLock>({
        {"Interaction", &DoorLock::Interaction},
        {"AddLeverActivation", &DoorLock::AddLeverActivation},
        {"ForceUnlock", &DoorLock::ForceUnlock},
    });
    return &table;
}

void DoorLock::OnStart() {
    if (Text* display = messageDisplay.Get()) display->Owner().SetActive(false);
    audioSource = OwnAudioSource(Owner());
}

void DoorLock::Interaction() {
    if (!isLocked) return;
    // AddLeverActivation already unlocks at the count, so a press gets past this test only if the
    // requirement was lowered since, for example from 3 to 2 with 2 counted.
    if (requiredLeverActivations <= 0 || currentLeverActivations < requiredLeverActivations)
        ShowMessage(Translate(GetWorld(), lockedPhraseKey));
    else
        Unlock();
}

void DoorLock::AddLeverActivation() {
    if (!isLocked) return;
    ++currentLeverActivations;
    if (currentLeverActivations >= requiredLeverActivations) Unlock();
}

void DoorLock::ForceUnlock() { Unlock(); }

void DoorLock::Unlock() {
    isLocked = false;
    if (AudioSource* source = audioSource.Get(); source && doorUnlockSound) source->PlayOneShot(doorUnlockSound);
    // A clearing routine still running ends by itself.
    if (Text* display = messageDisplay.Get()) {
        display->text.clear();
        display->Owner().SetActive(false);
    }
}

void DoorLock::ShowMessage(const std::string& text) {
    Text* display = messageDisplay.Get();
    if (!display) {
        Log::Info(text);
        return;
    }
    display->Owner().SetActive(true);
    display->text = text;
    // The earlier routine would cut the new message short: with a duration of 2, presses at 0 and
    // 1.5 would lose the text at 2 instead of 3.5.
    if (messageCoroutine) StopRoutine(messageCoroutine);
    messageCoroutine = StartRoutine(ClearMessageCoroutine());
}

Routine DoorLock::ClearMessageCoroutine() {
    co_await Wait::Seconds(messageDuration);
    if (Text* display = messageDisplay.Get()) {
        display->text.clear();
        display->Owner().SetActive(false);
    }
    messageCoroutine.Clear();
}
