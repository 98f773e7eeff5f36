#pragma once
// Where the engine's modules and the game's meet: every component type and asset loader that the
// game's data may name, and the world's systems. Each module offers a function that registers its
// own (RegisterPhysics(components, assets), ...) and is called from here.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ProjectSettings.h"

// Before the world exists: the names scene and prefab files may use.
void RegisterGameTypes(Engine::ComponentRegistry& components, Engine::AssetDatabase& assets);

// The world's systems, in the order they take their turns in the frame. Sound goes to the given back
// end; without one, the null back end keeps its clock silently.
void AddGameSystems(Engine::World& world, Engine::AssetDatabase& assets, const Engine::ComponentRegistry& components,
                    const Engine::ProjectSettings& project, std::unique_ptr<Engine::AudioBackend> audio = nullptr);
