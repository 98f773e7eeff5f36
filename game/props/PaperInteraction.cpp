/*
 * Interaction opens the panel when the player is near enough, with a one-shot sound; the close
 * button, wired at start, and the ClosePanel message both end in the same method. The panel
 * object's active state is the only record of whether it is open.
 */
#include "game/props/PaperInteraction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/props/OwnAudioSource.h"

using namespace Engine;

const MessageTable* PaperInteraction::Messages() const {
    static const MessageTable table = MessageTable::Of<PaperInteraction>({
        {"Interaction", &PaperInteraction::Interaction},
        {"ClosePanel", &PaperInteraction::ClosePanel},
    });
    return &table;
}

void PaperInteraction::OnStart() {
    if (Button* close = CloseButton.Get()) {
        close->onClick.AddListener([self = Ref<PaperInteraction>(this)] {
            if (PaperInteraction* paper = self.Get()) paper->ClosePanel();
        });
    } else {
        Log::Warning("Close button not assigned.");
    }
    audioSource = OwnAudioSource(Owner());
}

void PaperInteraction::Interaction() {
    const GameObject* reader = player.Get();
    if (!reader) return;
    // Measured in three dimensions between the two objects' positions, limit included: with a
    // limit of 3, an offset of (2, 1, 2) has length 3 and still opens the panel.
    if (glm::length(reader->GetTransform().Position() - GetTransform().Position()) <= interactionDistance) OpenPanel();
}

void PaperInteraction::OpenPanel() {
    GameObject* p = panel.Get();
    if (!p) {
        Log::Warning("Panel not assigned for " + Owner().Name());
        return;
    }
    // Shown before the sound is looked at, so a missing clip or source costs only the sound.
    p->SetActive(true);
    if (!openPanelSound) {
        Log::Warning("Open panel sound not assigned.");
        return;
    }
    if (AudioSource* source = audioSource.Get()) source->PlayOneShot(openPanelSound);
}

void PaperInteraction::ClosePanel() {
    if (GameObject* p = panel.Get()) p->SetActive(false);
    else Log::Warning("Panel not assigned for " + Owner().Name());
}
