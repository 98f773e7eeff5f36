/*
 * A routine started on enable calls Sample again and again; each sample casts the ray, compares
 * the hit with the one before and sends messages only on a change. Presses are checked every frame
 * instead, against the object of the latest sample, and share one ready flag whether they come
 * from the key or by message. Disabling ends the look and resets that flag.
 */
#include "game/props/InteractionRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Engine;

namespace {
const MessageId LookEnter = InternMessage("OnLookEnter");
const MessageId LookExit = InternMessage("OnLookExit");
const MessageId Interaction = InternMessage("Interaction");
}  // namespace

const MessageTable* InteractionRaycaster::Messages() const {
    static const MessageTable table = MessageTable::Of<InteractionRaycaster>({
        {"HandleKeyboardInteraction", &InteractionRaycaster::HandleKeyboardInteraction},
    });
    return &table;
}

void InteractionRaycaster::OnEnable() {
    // A cooldown routine stopped midway never sets the flag back, so enabling and disabling both
    // do it.
    isReadyToInteract = true;
    raycastCoroutine = StartRoutine(RaycastRoutine());
}

void InteractionRaycaster::OnDisable() {
    if (raycastCoroutine) {
        StopRoutine(raycastCoroutine);
        raycastCoroutine.Clear();
    }
    if (GameObject* last = lastInteractable.Get()) {
        // Emptied before the message goes out, so a handler that leads back here cannot cause a
        // second exit.
        lastInteractable.Reset();
        last->SendMessage(LookExit);
    }
    currentInteractable.Reset();
    isReadyToInteract = true;
    if (Button* button = interactionButton.Get()) button->Owner().SetActive(false);
}

void InteractionRaycaster::OnFrame() {
    if (currentInteractable && GetInput().GetKeyDown("e")) HandleKeyboardInteraction();
}

void InteractionRaycaster::HandleKeyboardInteraction() {
    GameObject* target = currentInteractable.Get();
    if (!isReadyToInteract || !target) return;
    target->SendMessage(Interaction);
    // A press during the cooldown is dropped, not queued: one made 0.3 s after the last does
    // nothing.
    StartRoutine(InteractionCooldown());
}

Routine InteractionRaycaster::RaycastRoutine() {
    while (true) {
        Sample();
        co_await Wait::Seconds(SampleSeconds);
    }
}

void InteractionRaycaster::Sample() {
    GameObject* hitObject = nullptr;
    if (const PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>()) {
        const Transform& view = GetTransform();
        RaycastHit hit;
        if (physics->Raycast(view.Position(), view.Forward(), hit, interactDistance, interactionLayer)) hitObject = hit.gameObject.Get();
    } else if (!reportedNoPhysics) {
        reportedNoPhysics = true;
        Log::Error("InteractionRaycaster on " + Owner().Path() + ": the world has no physics, so the look ray hits nothing");
    }

    // Set before the messages, so handlers that ask for CurrentInteractable already get the new
    // object. Moving from A to B sends A its exit, then B its enter; moving from A to nothing
    // sends the exit alone.
    currentInteractable = hitObject;
    // A destroyed object and none are the same here: a gone object gets no exit.
    if (GameObject* last = lastInteractable.Get(); last != hitObject) {
        if (last) last->SendMessage(LookExit);
        // Read again through the reference, as the exit handler may have destroyed the new object.
        if (GameObject* current = currentInteractable.Get()) current->SendMessage(LookEnter);
    }
    lastInteractable = currentInteractable;
    if (Button* button = interactionButton.Get()) button->Owner().SetActive(currentInteractable.Get() != nullptr);
}

Routine InteractionRaycaster::InteractionCooldown() {
    isReadyToInteract = false;
    co_await Wait::Seconds(CooldownSeconds);
    isReadyToInteract = true;
}
