#pragma once
// The player's hand: holds one carried item at a time. An item taken into the hand turns
// kinematic with discrete collision detection and its first collider off (so the look ray passes
// through it); it stays where it is in the hierarchy and snaps to the hand's position late in
// every frame while its rotation eases toward the hand's. While an item is held the action panel
// shows a Drop button, which throws the item along the camera's forward and up, and an Action
// button, shown only for items whose action the scene bound, which runs that action.
//
// A thrown item turns dynamic with continuous speculative detection, gets its collider back after
// one physics step and returns to discrete detection 2 s later. The collider also comes back when
// the controller is switched off during that step, so no item is ever left falling without one.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Widgets.h"

class InventoryController : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "InventoryController";

    // Takes the item into the hand unless one is held already (no swap). Refused, with an error,
    // while there is no hand to hold it.
    void Equip(Engine::GameObject& itemToEquip);
    // What the Drop button does.
    void DropItem();
    Engine::GameObject* CurrentItem() const { return currentItem.Get(); }

    void Fields(Engine::FieldVisitor& f) override {
        f.Field("hand", hand);
        f.Field("playerCamera", playerCamera);
        f.Field("rotationSpeed", rotationSpeed);
        f.Field("dropForwardForce", dropForwardForce);
        f.Field("dropUpwardForce", dropUpwardForce);
        f.Field("itemActionPanel", itemActionPanel);
        f.Field("dropButton", dropButton);
        f.Field("actionButton", actionButton);
    }

    Engine::Ref<Engine::GameObject> hand;           // the anchor the held item follows
    Engine::Ref<Engine::GameObject> playerCamera;   // its forward and up give the throw
    float rotationSpeed = 10;
    float dropForwardForce = 5;                     // impulse along the camera's forward
    float dropUpwardForce = 2;                      // impulse along the camera's up
    Engine::Ref<Engine::GameObject> itemActionPanel;
    Engine::Ref<Engine::Button> dropButton;
    Engine::Ref<Engine::Button> actionButton;

protected:
    void OnStart() override;
    void OnLateFrame() override;
    void OnDisable() override;

private:
    void SetupActionUI(Engine::GameObject& item);
    Engine::Routine DropItemCoroutine();
    Engine::Routine ResetCollisionMode(Engine::Ref<Engine::Rigidbody> body);
    void RestoreCollider(const Engine::Ref<Engine::GameObject>& item);

    Engine::Ref<Engine::GameObject> currentItem;
    Engine::Ref<Engine::Rigidbody> currentItemRb;
    // Thrown items whose collider waits for the next physics step.
    std::vector<Engine::Ref<Engine::GameObject>> awaitingCollider;
};
