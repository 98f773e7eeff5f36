#pragma once
// The player's torch. It switches a light rig on and off (from an on-screen toggle or scene
// bindings, with a click), follows the camera late in each frame (the position at once, the
// rotation lagging), and while on eases the light's intensity towards one of three bands by how far
// a ray along the beam reaches: nearer surfaces give a brighter light. No battery, no key.
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Messages.h"
#include "engine/render/Light.h"
#include "engine/ui/Widgets.h"

class FlashlightController : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "FlashlightController";

    // With the click: the toggle's listener, and for scene bindings.
    void SetOn(bool value);
    void SetOn(bool value, bool playSound);
    bool IsOn() const { return _isOn; }

    void Fields(Engine::FieldVisitor& f) override {
        f.Field("cameraTransform", cameraTransform);
        f.Field("flashlight", flashlight);
        f.Field("spotlightObject", spotlightObject);
        f.Field("uiToggle", uiToggle);
        f.Field("startOn", startOn);
        f.Field("toggleSound", toggleSound);
        f.Field("rotationSpeed", rotationSpeed);
        f.Field("shortMaxDistance", shortMaxDistance);
        f.Field("mediumMaxDistance", mediumMaxDistance);
        f.Field("longMaxDistance", longMaxDistance);
        f.Field("shortIntensity", shortIntensity);
        f.Field("mediumIntensity", mediumIntensity);
        f.Field("longIntensity", longIntensity);
        f.Field("intensitySmoothSpeed", intensitySmoothSpeed);
        f.Field("hitLayers", hitLayers);
    }
    const Engine::MessageTable* Messages() const override;

    Engine::Ref<Engine::GameObject> cameraTransform;   // what the rig follows
    Engine::Ref<Engine::GameObject> flashlight;        // the rig's root, switched with the torch
    // Its position and forward cast the distance ray; the light's own object when not set.
    Engine::Ref<Engine::GameObject> spotlightObject;
    Engine::Ref<Engine::Toggle> uiToggle;
    bool startOn = false;
    Engine::AssetRef<Engine::AudioClip> toggleSound;
    float rotationSpeed = 10;
    // Band edges in metres, used in order whatever their values: short <= medium <= long.
    float shortMaxDistance = 3;
    float mediumMaxDistance = 10;
    float longMaxDistance = 50;   // the ray's length
    float shortIntensity = 1.2f;
    float mediumIntensity = 0.9f;
    float longIntensity = 0.6f;   // beyond medium, or nothing hit
    float intensitySmoothSpeed = 8;
    Engine::LayerMask hitLayers = Engine::LayerMask::All;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    float TargetIntensity() const;

    bool _isOn = false;
    Engine::Ref<Engine::AudioSource> _audio;
    Engine::Ref<Engine::Light> _light;
    Engine::Ref<Engine::GameObject> _spotlightTransform;
};
