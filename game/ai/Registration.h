#pragma once
// The predators' components under the names scene data gives them.
#include "engine/scene/ComponentRegistry.h"
#include "game/ai/DamageTrigger.h"
#include "game/ai/DinosaurAI.h"
#include "game/ai/DinosaurTremor.h"
#include "game/ai/TrexAI.h"

inline void RegisterAiComponents(Engine::ComponentRegistry& components) {
    components.Register<DinosaurTremor>("DinosaurTremor");
    components.Register<TrexAI>("TrexAI");
    components.Register<DinosaurAI>("DinosaurAI");
    components.Register<DamageTrigger>("DamageTrigger");
}
