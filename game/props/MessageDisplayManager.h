#pragma once
// A timed HUD message: DisplayMessage shows a text for a number of seconds of scaled time, a new
// message replacing the current one and restarting the time. The label is shown and hidden by its
// own switch, not its object's. One per scene: a second manager destroys its own object at
// creation.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Widgets.h"

class MessageDisplayManager : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "MessageDisplayManager";

    static MessageDisplayManager* Instance() { return instance.Get(); }

    // Nothing without a label.
    void DisplayMessage(const std::string& message, float duration);

    void Fields(Engine::FieldVisitor& f) override { f.Field("messageText", messageText); }

    Engine::Ref<Engine::Text> messageText;

protected:
    void OnCreate() override;

private:
    static inline Engine::Ref<MessageDisplayManager> instance;

    Engine::Routine DisplayMessageCoroutine(std::string message, float duration);

    Engine::RoutineHandle messageCoroutine;
};
