#pragma once
// The predators' components under the names scene data gives them.
#include "engine/scene/ComponentRegistry.h"
#include "game/ai/DinosaurTremor.h"

inline void RegisterAiComponents(Engine::ComponentRegistry& components) {
    components.Register<DinosaurTremor>("DinosaurTremor");
}
