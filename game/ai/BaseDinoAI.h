#pragma once
// What the night manager knows of a predator. It keeps every predator of the level in a list, switches
// one on each night and calls Respawn, and calls PauseAI on the one that caught the player.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class BaseDinoAI : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "BaseDinoAI";

    // Holds this predator's jumpscare camera, timeline and effects; may be absent, and then the death
    // panel comes up at once.
    Engine::Ref<Engine::GameObject> jumpscareSystemParent;

    // From now until the next Respawn the predator stands still: agent stopped, state routines
    // stopped, its frame step idle.
    virtual void PauseAI() = 0;
    // Called after the predator was placed and switched on: clear the pause, drop old routines and
    // enter the first state afresh.
    virtual void Respawn() = 0;

    void Fields(Engine::FieldVisitor& f) override { f.Field("jumpscareSystemParent", jumpscareSystemParent); }

protected:
    BaseDinoAI() = default;
};
