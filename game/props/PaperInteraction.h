#pragma once
// A note the player can read. A press from within interactionDistance of the player opens its
// panel (the look ray reaches farther, so a note seen from farther away stays shut) and plays the
// open sound; the close button shuts it. Reading pauses nothing and leaves the controls alone.
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Messages.h"
#include "engine/ui/Widgets.h"

class PaperInteraction : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "PaperInteraction";

    void Interaction();
    void ClosePanel();

    void Fields(Engine::FieldVisitor& f) override {
        f.Field("panel", panel);
        f.Field("CloseButton", CloseButton);
        f.Field("player", player);
        f.Field("interactionDistance", interactionDistance);
        f.Field("openPanelSound", openPanelSound);
    }
    const Engine::MessageTable* Messages() const override;

    Engine::Ref<Engine::GameObject> panel;
    Engine::Ref<Engine::Button> CloseButton;
    Engine::Ref<Engine::GameObject> player;   // whose distance is measured
    float interactionDistance = 3;
    Engine::AssetRef<Engine::AudioClip> openPanelSound;

protected:
    void OnStart() override;

private:
    void OpenPanel();

    Engine::Ref<Engine::AudioSource> audioSource;
};
