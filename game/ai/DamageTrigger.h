#pragma once
// The flame's damage volume. It sits on the flamethrower's damage-zone object, which the flame
// switch turns on and off with the flame, and on every physics step burns each collider inside it
// that belongs to a dinosaur: every such collider counts on its own, so a dinosaur with several
// colliders in the flame takes the damage several times per step.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"

class DamageTrigger : public Engine::Component, public Engine::TriggerReceiver {
public:
    static constexpr std::string_view TypeNameText = "DamageTrigger";

    float damagePerSecond = 4;                           // per collider in contact
    Engine::LayerMask targetLayers = Engine::LayerMask::All;  // only colliders on these layers burn

    void Fields(Engine::FieldVisitor& f) override;
    void OnTriggerStay(Engine::Collider& other) override;

protected:
    void OnCreate() override;
};
