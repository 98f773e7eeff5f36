/*
 * Runs a torch that switches on and off, adapts its brightness to the distance of what it points
 * at and follows the camera. OnCreate settles the audio source, the light and the beam's object,
 * and OnStart connects the toggle and applies startOn. From then on OnFrame eases the intensity
 * and OnLateFrame moves the object.
 */
#include "game/props/FlashlightController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Engine;

namespace {
// A switched-on light this dim or dimmer starts again from the far band.
constexpr float DarkIntensity = 0.01f;
}  // namespace

const MessageTable* FlashlightController::Messages() const {
    // SetOn is overloaded, so the cast is needed to pick the version with one argument, the one
    // that plays the click.
    static const MessageTable table = MessageTable::Of<FlashlightController>({
        {"SetOn", static_cast<void (FlashlightController::*)(bool)>(&FlashlightController::SetOn)},
    });
    return &table;
}

void FlashlightController::OnCreate() {
    if (AudioSource* own = Owner().GetComponent<AudioSource>()) {
        _audio = own;
    } else if (toggleSound) {
        AudioSource& added = Owner().AddComponent<AudioSource>();
        added.SetPlayOnAwake(false);
        _audio = added;
    }
    if (GameObject* rig = flashlight.Get()) _light = rig->GetComponentInChildren<Light>(true);
    // Without a separate spotlight object the distance ray starts from the light's own object.
    if (spotlightObject) _spotlightTransform = spotlightObject;
    else if (Light* light = _light.Get()) _spotlightTransform = light->Owner();
}

void FlashlightController::OnStart() {
    if (Toggle* toggle = uiToggle.Get()) {
        toggle->onValueChanged.AddListener([self = Ref<FlashlightController>(this)](bool value) {
            if (FlashlightController* torch = self.Get()) torch->SetOn(value);
        });
        // Notifies, with the click, only when this changes the toggle.
        toggle->SetIsOn(startOn);
    }
    // Still needed after the toggle: one that already matched startOn sends no notification, and
    // the torch would not take its state. Silent, so the click is not played twice.
    SetOn(startOn, false);
}

void FlashlightController::SetOn(bool value) { SetOn(value, true); }

void FlashlightController::SetOn(bool value, bool playSound) {
    _isOn = value;
    if (GameObject* rig = flashlight.Get()) rig->SetActive(_isOn);
    if (AudioSource* audio = _audio.Get(); playSound && audio && toggleSound) audio->PlayOneShot(toggleSound);
    if (Light* light = _light.Get(); _isOn && light && light->intensity <= DarkIntensity) light->intensity = longIntensity;
}

float FlashlightController::TargetIntensity() const {
    // Each limit is raised to at least the one before it. Limits of 5, 3 and 10 become 5, 5 and
    // 10, which leaves the medium band empty.
    const float s = std::max(shortMaxDistance, 0.0f);
    const float m = std::max(mediumMaxDistance, s);
    const float l = std::max(longMaxDistance, m);
    const PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>();
    const Transform& beam = _spotlightTransform->GetTransform();
    RaycastHit hit;
    if (!physics || !physics->Raycast(beam.Position(), beam.Forward(), hit, l, QueryFilter{hitLayers, TriggerRule::Ignore}))
        return longIntensity;
    if (hit.distance <= s) return shortIntensity;
    if (hit.distance <= m) return mediumIntensity;
    return longIntensity;
}

void FlashlightController::OnFrame() {
    Light* light = _light.Get();
    if (!_isOn || !light || !_spotlightTransform) return;
    // The clamp stops a long frame from overshooting: at speed 8 a frame of 0.05 s closes 0.4 of
    // the gap, while one of 0.5 s would give 4 and lands on the target instead.
    const float k = Math::Clamp01(GetTime().DeltaTime() * intensitySmoothSpeed);
    light->intensity += (TargetIntensity() - light->intensity) * k;
}

void FlashlightController::OnLateFrame() {
    const GameObject* camera = cameraTransform.Get();
    if (!camera) return;
    Transform& rig = GetTransform();
    const Transform& view = camera->GetTransform();
    rig.SetPosition(view.Position());
    // The position is copied outright but the rotation trails: at speed 10 and 0.02 s per frame it
    // covers a fifth of the remaining turn.
    rig.SetRotation(Math::Slerp(rig.Rotation(), view.Rotation(), std::min(1.0f, rotationSpeed * GetTime().DeltaTime())));
}
