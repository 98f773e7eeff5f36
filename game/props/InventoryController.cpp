/*
 * Equip fills the hand and sets up the buttons, OnLateFrame carries the item, and DropItem starts
 * a routine that empties the hand and throws the item. Between the throw and the next physics step
 * the item is listed in awaitingCollider, and whichever comes first, the routine or OnDisable,
 * takes it off and switches its collider on. Objects are reached through references that are
 * checked before use, since an item may be destroyed while held or in flight.
 */
#include "game/props/InventoryController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/props/InteractableItem.h"

using namespace Engine;

namespace {
// Pick-up and restore both go through here, so the collider switched off is found in the same way
// when it is switched on again.
void SetFirstColliderEnabled(GameObject& item, bool enabled) {
    if (Collider* collider = item.GetComponent<Collider>()) collider->SetEnabled(enabled);
}
}  // namespace

void InventoryController::OnStart() {
    if (!playerCamera) Log::Error("Player Camera transform not assigned in the Inventory Controller!");
    if (GameObject* panel = itemActionPanel.Get()) panel->SetActive(false);
    // The listener holds a Ref instead of a bare this, so a click after the controller is gone
    // does nothing.
    if (Button* drop = dropButton.Get()) drop->onClick.AddListener([self = Ref<InventoryController>(this)] {
        if (InventoryController* controller = self.Get()) controller->DropItem();
    });
}

void InventoryController::Equip(GameObject& itemToEquip) {
    if (currentItem) return;
    if (!hand) {
        Log::Error("InventoryController on " + Owner().Path() + ": no hand assigned, so " + itemToEquip.Name() +
                   " cannot be held");
        return;
    }
    currentItem = itemToEquip;
    currentItemRb = itemToEquip.GetComponent<Rigidbody>();
    if (Rigidbody* body = currentItemRb.Get()) {
        // Kinematic, so that gravity and collisions do not pull the body away from the position
        // OnLateFrame gives it.
        body->SetKinematic(true);
        body->SetCollisionDetection(CollisionDetection::Discrete);
    }
    SetFirstColliderEnabled(itemToEquip, false);
    SetupActionUI(itemToEquip);
}

// Runs once the item is already in the hand, so an early return cuts only the button setup short
// and the item stays held.
void InventoryController::SetupActionUI(GameObject& item) {
    GameObject* panel = itemActionPanel.Get();
    if (!panel) return;
    panel->SetActive(true);
    InteractableItem* interactable = item.GetComponent<InteractableItem>();
    if (!interactable) return;
    Button* action = actionButton.Get();
    if (!action) {
        Log::Error("InventoryController on " + Owner().Path() + ": no Action button assigned");
        return;
    }
    // Only the scene's own bindings count: an item whose action nothing was bound to has none.
    const bool hasAction = interactable->onAction.BoundListenerCount() > 0;
    action->Owner().SetActive(hasAction);
    if (!hasAction) return;
    // Successive items share this button: without the removal, a click would also run the actions
    // of items held earlier.
    action->onClick.RemoveAllListeners();
    action->onClick.AddListener([held = Ref<InteractableItem>(interactable)] {
        if (InteractableItem* i = held.Get()) i->onAction.Invoke();
    });
}

void InventoryController::OnLateFrame() {
    GameObject* item = currentItem.Get();
    const GameObject* anchor = hand.Get();
    if (!item || !anchor) return;
    Transform& t = item->GetTransform();
    const Transform& h = anchor->GetTransform();
    t.SetPosition(h.Position());
    // Turns by a share of the angle still left. At speed 10 a 0.02 s frame covers a fifth of it;
    // from 0.1 s up the share is capped at 1, so a slow frame lands on the hand's rotation and
    // does not overshoot.
    t.SetRotation(Math::Slerp(t.Rotation(), h.Rotation(), std::min(1.0f, rotationSpeed * GetTime().DeltaTime())));
}

void InventoryController::DropItem() { StartRoutine(DropItemCoroutine()); }

Routine InventoryController::DropItemCoroutine() {
    if (!currentItem) co_return;
    // The routine keeps its own references and empties the members before it waits. From then on
    // OnLateFrame leaves the item alone, a second drop finds nothing to throw, and another item
    // can be equipped.
    const Ref<GameObject> item = currentItem;
    const Ref<Rigidbody> body = currentItemRb;
    currentItem.Reset();
    currentItemRb.Reset();
    if (GameObject* panel = itemActionPanel.Get()) panel->SetActive(false);

    if (Rigidbody* b = body.Get()) {
        // Dynamic first, as a kinematic body would not respond to the impulses below.
        b->SetKinematic(false);
        b->SetCollisionDetection(CollisionDetection::ContinuousSpeculative);
        StartRoutine(ResetCollisionMode(body));
        // Starting from rest, the throw depends on the impulses alone: for a mass of 1, 5 forward
        // and 2 up give a speed of about 5.4.
        b->SetVelocity(Vec3(0));
        b->SetAngularVelocity(Vec3(0));
        // The camera as it points now, not as it pointed at the pick-up.
        if (const GameObject* camera = playerCamera.Get()) {
            b->AddForce(camera->GetTransform().Forward() * dropForwardForce, ForceMode::Impulse);
            b->AddForce(camera->GetTransform().Up() * dropUpwardForce, ForceMode::Impulse);
        }
        // One value for all three axes: the spin is always about the diagonal.
        const float r = GetRandom().Range(-1.0f, 1.0f);
        b->AddTorque(Vec3(r, r, r), ForceMode::Force);
    }

    // Listed before the wait, so OnDisable can find the item if this routine never resumes.
    awaitingCollider.push_back(item);
    co_await Wait::PhysicsStep();
    RestoreCollider(item);
}

// Being on the list is what entitles an item to its collider. If OnDisable has already emptied the
// list, this finds nothing and changes nothing.
void InventoryController::RestoreCollider(const Ref<GameObject>& item) {
    const auto it = std::find(awaitingCollider.begin(), awaitingCollider.end(), item);
    if (it == awaitingCollider.end()) return;
    awaitingCollider.erase(it);
    if (GameObject* o = item.Get()) SetFirstColliderEnabled(*o, true);
}

void InventoryController::OnDisable() {
    // A drop routine stopped in its wait would leave its item without a collider.
    const std::vector<Ref<GameObject>> pending = std::move(awaitingCollider);
    awaitingCollider.clear();
    // Walks the local list, so whatever switching a collider on may trigger cannot alter it under
    // the loop.
    for (const Ref<GameObject>& item : pending)
        if (GameObject* o = item.Get()) SetFirstColliderEnabled(*o, true);
}

// Takes the reference by value because it must outlast the caller. An item back in the hand by
// then is already discrete, so the reset changes nothing for it.
Routine InventoryController::ResetCollisionMode(Ref<Rigidbody> body) {
    co_await Wait::Seconds(2);
    if (Rigidbody* b = body.Get()) b->SetCollisionDetection(CollisionDetection::Discrete);
}
