/*
 * Brings up a run of the game in two stages. Construction takes the parsed project and fills the
 * type tables; Begin then builds the world, adds the systems and loads the first scene. Start
 * joins the two and drops the half-built object when a stage fails, so a caller gets either a
 * running instance or nullptr.
 */
#include "game/GameInstance.h"

#include <optional>

#include "engine/core/Log.h"
#include "game/GameSetup.h"

GameInstance::GameInstance(Engine::ProjectSettings project, const std::filesystem::path& assetsFolder)
    : project(std::move(project)), assets(assetsFolder) {
    RegisterGameTypes(components, assets);
}

std::unique_ptr<GameInstance> GameInstance::Start(GameInstanceOptions options,
                                                const std::function<void(Engine::World&, const Engine::ProjectSettings&)>& addSystems) {
    std::optional<Engine::ProjectSettings> project = Engine::ProjectSettings::Load(options.assets / "project.json");
    if (!project) return nullptr;
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<GameInstance> session(new GameInstance(std::move(*project), options.assets));
    if (!session->Begin(options, addSystems)) return nullptr;
    return session;
}

bool GameInstance::Begin(GameInstanceOptions& options, const std::function<void(Engine::World&, const Engine::ProjectSettings&)>& addSystems) {
    Engine::WorldSettings settings;
    project.ApplyTo(settings);
    // Set after ApplyTo, so the caller's seed and data folder win over anything the project put
    // there.
    settings.seed = options.seed;
    settings.dataFolder = options.data;
    world = std::make_unique<Engine::World>(settings);
    AddGameSystems(*world, assets, components, project, std::move(options.audio));
    // An empty function is skipped, since calling one would throw.
    if (addSystems) addSystems(*world, project);
    scenes = world->GetSystem<Engine::SceneManager>();
    if (!scenes) {
        Engine::Log::Error("The game's setup adds no scene manager");
        return false;
    }
    const std::string first = !options.scene.empty() ? options.scene
                              : project.scenes.empty() ? std::string()
                                                       : project.scenes.front().name;
    // With no scene asked for and none in the project, first is empty: nothing is loaded and the
    // start still succeeds.
    if (!first.empty() && !scenes->LoadSceneNow(first)) return false;
    world->SetFocus(true);
    return true;
}
