#pragma once
// A prop's look-at label: while the look ray rests on the prop, the scene's LookAtDisplayManager
// shows this term's translation. It must sit beside the collider the ray hits.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Messages.h"

class LookAtInteractable : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "LookAtInteractable";

    // An empty term shows nothing; leaving hides the label whatever the term.
    void OnLookEnter();
    void OnLookExit();

    void Fields(Engine::FieldVisitor& f) override { f.Field("termToDisplay", termToDisplay); }
    const Engine::MessageTable* Messages() const override;

    std::string termToDisplay;

protected:
    // Switched off or destroyed while looked at, the prop hears no exit: its label goes now.
    void OnDisable() override;
};
