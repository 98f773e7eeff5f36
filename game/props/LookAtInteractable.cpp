/*
 * Passes the look messages on to the display manager, when there is one, and gives its own address
 * along with the term so that OnDisable can later withdraw that label alone.
 */
#include "game/props/LookAtInteractable.h"

#include "game/props/LookAtDisplayManager.h"

using namespace Engine;

const MessageTable* LookAtInteractable::Messages() const {
    static const MessageTable table = MessageTable::Of<LookAtInteractable>({
        {"OnLookEnter", &LookAtInteractable::OnLookEnter},
        {"OnLookExit", &LookAtInteractable::OnLookExit},
    });
    return &table;
}

void LookAtInteractable::OnLookEnter() {
    if (LookAtDisplayManager* manager = LookAtDisplayManager::Instance(); manager && !termToDisplay.empty())
        manager->ShowText(termToDisplay, this);
}

void LookAtInteractable::OnLookExit() {
    // Can hide without asking whose label it is: the ray sends the old prop's exit before the new
    // prop's enter.
    if (LookAtDisplayManager* manager = LookAtDisplayManager::Instance()) manager->HideText();
}

void LookAtInteractable::OnDisable() {
    if (LookAtDisplayManager* manager = LookAtDisplayManager::Instance()) manager->HideTextShownBy(*this);
}
