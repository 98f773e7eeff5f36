#pragma once
// One run of the game, set up the same way for the headless runner, the desktop window and tests:
// the project settings, every registered type, the world with the game's systems, and the first
// scene loaded with focus given.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"

struct GameInstanceOptions {
    std::filesystem::path assets;
    std::filesystem::path data;     // the stored preferences' folder; empty: the user's data folder
    std::uint64_t seed = 1;
    std::string scene;              // empty: the project's first scene
    std::unique_ptr<Engine::AudioBackend> audio;   // empty: the silent null back end
};

class GameInstance {
public:
    // nullptr when the project or the first scene cannot be loaded (the reason is logged). Systems
    // a front end adds (its drawer) come after the game's, before the first scene loads.
    static std::unique_ptr<GameInstance> Start(GameInstanceOptions options,
                                              const std::function<void(Engine::World&, const Engine::ProjectSettings&)>& addSystems = {});

    Engine::World& World() { return *world; }
    const Engine::ProjectSettings& Project() const { return project; }
    Engine::SceneManager& Scenes() { return *scenes; }

private:
    GameInstance(Engine::ProjectSettings project, const std::filesystem::path& assets);
    bool Begin(GameInstanceOptions& options,
               const std::function<void(Engine::World&, const Engine::ProjectSettings&)>& addSystems);

    Engine::ProjectSettings project;
    Engine::AssetDatabase assets;
    Engine::ComponentRegistry components;
    std::unique_ptr<Engine::World> world;
    Engine::SceneManager* scenes = nullptr;
};
