/*
 * Gives a world its scene manager, built from the asset database, component registry and project
 * settings that the caller passes in.
 */
#include "apps/headless/Setup.h"

#include "engine/scene/SceneManager.h"

void RegisterGameTypes(Engine::ComponentRegistry& /*components*/, Engine::AssetDatabase& /*assets*/) {}

void AddGameSystems(Engine::World& world, Engine::AssetDatabase& assets, const Engine::ComponentRegistry& components,
                    const Engine::ProjectSettings& project) {
    world.AddSystem<Engine::SceneManager>(assets, components, project);
}
