#pragma once
// A prop the player can carry. Answering the look ray's "Interaction", it hands its own object to
// the scene's inventory; its action event is what the Action button does while it is held (a
// torch's switch, say). It must sit beside the collider the ray hits.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Messages.h"
#include "engine/core/SceneEvent.h"

class InteractableItem : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "InteractableItem";

    void Interaction();
    void OnLookEnter();
    void OnLookExit();

    void Fields(Engine::FieldVisitor& f) override { f.EventField("onAction", onAction); }
    const Engine::MessageTable* Messages() const override;

    Engine::SceneEvent<> onAction;
};
