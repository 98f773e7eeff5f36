/*
 * Creation settles which manager the static reference names, start finds the LocalizedText beside
 * the label and hides the label's object, and ShowText and HideText then switch that object.
 * shownBy records who asked last, which decides whether a prop that goes away may hide the label.
 */
#include "game/props/LookAtDisplayManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

void LookAtDisplayManager::OnCreate() {
    if (instance && instance.Get() != this) {
        GetWorld().Destroy(Owner());
        return;
    }
    instance = this;
}

void LookAtDisplayManager::OnStart() {
    if (!displayText) {
        Log::Error("LookAtDisplayManager: DisplayText is not assigned!");
        // Once switched off, the manager turns down every ShowText through its IsActiveAndEnabled
        // test.
        SetEnabled(false);
        return;
    }
    localizeComponent = displayText->Owner().GetComponent<LocalizedText>();
    if (!localizeComponent) {
        Log::Error("LookAtDisplayManager: the label " + displayText->Owner().Path() +
                   " needs a LocalizedText component beside its Text");
        SetEnabled(false);
        return;
    }
    displayText->Owner().SetActive(false);
}

void LookAtDisplayManager::OnDisable() { HideText(); }

void LookAtDisplayManager::ShowText(const std::string& term, const Component* prop) {
    Text* label = displayText.Get();
    LocalizedText* binding = localizeComponent.Get();
    if (!IsActiveAndEnabled() || !label || !binding) return;
    binding->SetTerm(term);
    label->Owner().SetActive(true);
    shownBy = prop;
}

void LookAtDisplayManager::HideText() {
    shownBy = nullptr;
    if (Text* label = displayText.Get()) label->Owner().SetActive(false);
}

void LookAtDisplayManager::HideTextShownBy(const Component& prop) {
    // If prop A showed the label and B has shown it since, shownBy is B, so disabling A leaves B's
    // text up.
    if (shownBy == &prop) HideText();
}
