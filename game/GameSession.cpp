/*
 * Turns a project folder and a set of options into a running game. Start reads project.json,
 * constructs the session, which registers the types, and leaves the rest to Begin. Begin works in
 * a fixed order: settings, world, the game's systems, the caller's systems, first scene, focus. A
 * failure at any of its checks makes Start return nullptr.
 */
#include "game/GameSession.h"

#include <optional>

#include "engine/core/Log.h"
#include "game/GameSetup.h"

GameSession::GameSession(Engine::ProjectSettings project, const std::filesystem::path& assetsFolder)
    : project(std::move(project)), assets(assetsFolder) {
    RegisterGameTypes(components, assets);
}

std::unique_ptr<GameSession> GameSession::Start(GameSessionOptions options,
                                                const std::function<void(Engine::World&)>& addSystems) {
    std::optional<Engine::ProjectSettings> project = Engine::ProjectSettings::Load(options.assets / "project.json");
    if (!project) return nullptr;
    std::unique_ptr<GameSession> session(new GameSession(std::move(*project), options.assets));
    if (!session->Begin(options, addSystems)) return nullptr;
    return session;
}

bool GameSession::Begin(GameSessionOptions& options, const std::function<void(Engine::World&)>& addSystems) {
    Engine::WorldSettings settings;
    project.ApplyTo(settings);
    settings.seed = options.seed;
    settings.dataFolder = options.data;
    world = std::make_unique<Engine::World>(settings);
    // Moves the audio back end out of the caller's options, which is why Begin takes them by
    // non-const reference; options.audio is null afterwards.
    AddGameSystems(*world, assets, components, project, std::move(options.audio));
    if (addSystems) addSystems(*world);
    // Looked up only after all systems are in; the pointer is borrowed from the world, which owns
    // the scene manager.
    scenes = world->GetSystem<Engine::SceneManager>();
    if (!scenes) {
        Engine::Log::Error("The game's setup adds no scene manager");
        return false;
    }
    // A scene named in the options wins, then the first in the project's list. With scenes A and B
    // and no option set, A is loaded.
    const std::string first = !options.scene.empty() ? options.scene
                              : project.scenes.empty() ? std::string()
                                                       : project.scenes.front().name;
    if (!first.empty() && !scenes->LoadSceneNow(first)) return false;
    world->SetFocus(true);
    return true;
}
