#pragma once
// The flamethrower's switch: the visible flame and its damage zone (the object that carries the
// DamageTrigger) go on and off together. A control in the scene binds to ControlFlames.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/render/ParticleSystem.h"

class FlameController : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "FlameController";

    Engine::Ref<Engine::GameObject> damageZone;          // the flame's damage volume
    Engine::Ref<Engine::ParticleSystem> flameParticles;  // the visible flame

    // Either object may be unset; the other still switches.
    void ControlFlames(bool isOn);

    void Fields(Engine::FieldVisitor& f) override {
        f.Field("damageZone", damageZone);
        f.Field("flameParticles", flameParticles);
    }
    const Engine::MessageTable* Messages() const override;
};
