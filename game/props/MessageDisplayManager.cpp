/*
 * One routine per message shows the label, waits and hides it again; messageCoroutine keeps its
 * handle so that the next message can stop it.
 */
#include "game/props/MessageDisplayManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace Engine;

void MessageDisplayManager::OnCreate() {
    if (instance && instance.Get() != this) {
        GetWorld().Destroy(Owner());
        return;
    }
    instance = this;
}

void MessageDisplayManager::DisplayMessage(const std::string& message, float duration) {
    if (!messageText) return;
    // Left running, the old routine would hide the new text early: of two 5 s messages sent 3 s
    // apart, the second would vanish after 2 s.
    if (messageCoroutine) StopRoutine(messageCoroutine);
    messageCoroutine = StartRoutine(DisplayMessageCoroutine(message, duration));
}

Routine MessageDisplayManager::DisplayMessageCoroutine(std::string message, float duration) {
    if (Text* label = messageText.Get()) {
        label->text = std::move(message);
        label->SetEnabled(true);
    }
    co_await Wait::Seconds(duration);
    if (Text* label = messageText.Get()) label->SetEnabled(false);
}
