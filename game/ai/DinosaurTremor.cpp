/*
 * Shakes the player's camera on request while the player stands in the trigger sphere. The trigger
 * callbacks keep the presence flag and find the camera, TriggerTremor starts at most one Shake
 * routine, and OnDisable undoes whatever that routine left behind.
 */
#include "game/ai/DinosaurTremor.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/player/Player.h"

using namespace Engine;

void DinosaurTremor::OnStart() {
    if (auto* sphere = Owner().GetComponent<SphereCollider>()) sphere->SetTrigger(true);
    else Log::Error("DinosaurTremor on " + Owner().Name() + " needs a SphereCollider on its object to notice the player");
}

void DinosaurTremor::OnDisable() {
    isPlayerInArea = false;
    StopRoutine(tremorCoroutine);
    tremorCoroutine.Clear();
    if (shaking) {
        // Only a shake in progress has moved the camera; restoring at other times would write an
        // outdated position.
        if (GameObject* camera = playerCamera.Get()) camera->GetTransform().SetLocalPosition(cameraInitialPosition);
        shaking = false;
    }
}

void DinosaurTremor::OnTriggerEnter(Collider& other) {
    if (!other.Owner().CompareTag(playerTag)) return;
    // Set even if the camera search below fails; Shake tests for the camera itself.
    isPlayerInArea = true;
    if (playerCamera) return;
    const auto* player = other.Owner().GetComponent<Strider::Player>();
    if (player && player->Main().Camera()) {
        playerCamera = player->Main().Camera()->Owner();
    } else {
        Log::Warning("DinosaurTremor on " + Owner().Name() +
                     ": the player camera was not found automatically; assign playerCamera in the scene");
    }
}

void DinosaurTremor::OnTriggerExit(Collider& other) {
    if (other.Owner().CompareTag(playerTag)) isPlayerInArea = false;
}

void DinosaurTremor::TriggerTremor(float syncDelay) {
    if (!isPlayerInArea || tremorCoroutine.IsRunning()) return;
    tremorCoroutine = StartRoutine(Shake(syncDelay));
}

Routine DinosaurTremor::Shake(float syncDelay) {
    co_await Wait::Seconds(syncDelay);
    // Checked again because the player may have left during the delay. A request dropped here is
    // not counted, so it uses up none of the strong shakes.
    if (!isPlayerInArea || !playerCamera) {
        tremorCoroutine.Clear();
        co_return;
    }
    ++tremorCount;
    const float amplitude = tremorCount <= StrongTremors ? strongTremorIntensity : lightTremorIntensity;
    // Each offset is added to this position and not to the previous offset, so the camera cannot
    // drift. At amplitude 0.5 a draw of -0.4 moves it by -0.2.
    cameraInitialPosition = playerCamera->GetTransform().LocalPosition();
    shaking = true;
    for (float elapsed = 0; elapsed < tremorDuration;) {
        // A camera destroyed mid-shake leaves nothing to shake or restore.
        GameObject* camera = playerCamera.Get();
        if (!camera) break;
        Random& random = GetRandom();
        const float a = random.Range(-1.0f, 1.0f), b = random.Range(-1.0f, 1.0f);
        camera->GetTransform().SetLocalPosition(cameraInitialPosition + Vec3(a * amplitude, b * amplitude, 0));
        elapsed += GetTime().DeltaTime();
        co_await Wait::NextFrame();
    }
    if (GameObject* camera = playerCamera.Get()) camera->GetTransform().SetLocalPosition(cameraInitialPosition);
    shaking = false;
    tremorCoroutine.Clear();
}
