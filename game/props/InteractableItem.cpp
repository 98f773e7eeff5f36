/*
 * Interaction finds the scene's inventory and hands it the object this component sits on, while
 * the two look messages only write to the log. onAction is not invoked here: the inventory runs it
 * from its Action button.
 */
#include "game/props/InteractableItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/props/InventoryController.h"

using namespace Engine;

const MessageTable* InteractableItem::Messages() const {
    static const MessageTable table = MessageTable::Of<InteractableItem>({
        {"Interaction", &InteractableItem::Interaction},
        {"OnLookEnter", &InteractableItem::OnLookEnter},
        {"OnLookExit", &InteractableItem::OnLookExit},
    });
    return &table;
}

void InteractableItem::Interaction() {
    // Looked up on each use: the player may come and go with scenes.
    if (InventoryController* inventory = GetWorld().FindObjectOfType<InventoryController>()) {
        // Equip ignores the item when another is held or no hand is set, so returning here does
        // not mean it was taken.
        inventory->Equip(Owner());
        return;
    }
    Log::Error("No InventoryController found in the scene! Make sure the player has the InventoryController script.");
}

void InteractableItem::OnLookEnter() { Log::Info("Player is looking at: " + Owner().Name()); }
void InteractableItem::OnLookExit() { Log::Info("Player stopped looking at: " + Owner().Name()); }
