#pragma once
// The player's look ray. It sits on the player's camera and samples a ray along the view ten times
// a second, against its interaction layers only: colliders on other layers neither count nor
// block. It tells the object holding the hit collider when the player starts and stops looking at
// it ("OnLookEnter", "OnLookExit") and, on key E or the on-screen interact button, tells it to
// interact ("Interaction"), then waits out a cooldown. The messages go by name to every component
// of that one object; the ray knows nothing of what answers. docs/props.md has the protocol.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Messages.h"
#include "engine/core/Object.h"
#include "engine/ui/Widgets.h"

class InteractionRaycaster : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "InteractionRaycaster";
    static constexpr float SampleSeconds = 0.1f;     // scaled seconds between samples
    static constexpr float CooldownSeconds = 0.4f;   // scaled seconds after an interaction

    // Sends "Interaction" to the looked-at object, unless the cooldown runs or nothing is looked
    // at. Key E calls it; the on-screen button is bound to it in the scene.
    void HandleKeyboardInteraction();
    // The object of the latest sample; empty when it hit nothing or the object is gone.
    Engine::GameObject* CurrentInteractable() const { return currentInteractable.Get(); }
    bool IsReadyToInteract() const { return isReadyToInteract; }

    void Fields(Engine::FieldVisitor& f) override {
        f.Field("interactionLayer", interactionLayer);
        f.Field("interactDistance", interactDistance);
        f.Field("interactionButton", interactionButton);
    }
    const Engine::MessageTable* Messages() const override;

    Engine::LayerMask interactionLayer;   // the only layers the ray can hit; none by default
    float interactDistance = 5;
    // Only its object's active state is driven: shown exactly while something is looked at.
    Engine::Ref<Engine::Button> interactionButton;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    Engine::Routine RaycastRoutine();
    Engine::Routine InteractionCooldown();
    void Sample();

    bool isReadyToInteract = true;
    Engine::Ref<Engine::GameObject> currentInteractable;
    Engine::Ref<Engine::GameObject> lastInteractable;
    Engine::RoutineHandle raycastCoroutine;
    bool reportedNoPhysics = false;
};
