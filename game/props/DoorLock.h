#pragma once
// Keeps the Door on its object shut until enough lever activations are counted. A press on a
// locked door shows the localized locked message for messageDuration seconds of scaled time (or
// writes it to the log when no label is set); a press once the count is reached unlocks. Levers and
// other scene events call AddLeverActivation and ForceUnlock. Nothing locks it again.
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Messages.h"
#include "engine/ui/Widgets.h"

class DoorLock : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "DoorLock";

    void Interaction();
    // Counts one activation while locked; reaching the required count unlocks.
    void AddLeverActivation();
    // Unlocks whatever the state; on an open lock it sounds again and clears the message.
    void ForceUnlock();
    bool IsLocked() const { return isLocked; }
    int CurrentLeverActivations() const { return currentLeverActivations; }

    void Fields(Engine::FieldVisitor& f) override {
        f.Field("isLocked", isLocked);
        f.Field("requiredLeverActivations", requiredLeverActivations);
        f.Field("lockedPhraseKey", lockedPhraseKey);
        f.Field("messageDisplay", messageDisplay);
        f.Field("messageDuration", messageDuration);
        f.Field("doorUnlockSound", doorUnlockSound);
    }
    const Engine::MessageTable* Messages() const override;

    bool isLocked = true;
    // 0 or less: only ForceUnlock or the first lever activation opens the lock.
    int requiredLeverActivations = 2;
    std::string lockedPhraseKey = "DoorLocked";
    Engine::Ref<Engine::Text> messageDisplay;
    float messageDuration = 2;
    Engine::AssetRef<Engine::AudioClip> doorUnlockSound;

protected:
    void OnStart() override;

private:
    void Unlock();
    void ShowMessage(const std::string& text);
    Engine::Routine ClearMessageCoroutine();

    int currentLeverActivations = 0;
    Engine::Ref<Engine::AudioSource> audioSource;
    Engine::RoutineHandle messageCoroutine;
};
