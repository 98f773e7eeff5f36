#include "apps/headless/Runner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "game/GameSetup.h"
#include "game/GameTrace.h"

namespace {

// Counts the error lines on their way to the sink the caller set.
class ErrorCounter {
public:
    ErrorCounter() {
        previous = Engine::Log::SetSink([this](const Engine::LogEntry& e) {
            if (e.level == Engine::LogLevel::Error) ++count;
            if (previous) previous(e);
        });
    }
    ~ErrorCounter() { Engine::Log::SetSink(previous); }
    ErrorCounter(const ErrorCounter&) = delete;
    ErrorCounter& operator=(const ErrorCounter&) = delete;
    int Count() const { return count; }

private:
    Engine::Log::Sink previous;
    int count = 0;
};

}  // namespace

GameSession::GameSession(const RunOptions& o) : options(o) {
    project = Engine::ProjectSettings::Load(options.assets / "project.json");
    if (!project) return;
    if (!options.input.empty()) {
        script = Engine::InputScript::Load(options.input);
        if (!script) return;
    }
    assets = std::make_unique<Engine::AssetDatabase>(options.assets);
    RegisterGameTypes(components, *assets);

    Engine::WorldSettings settings;
    project->ApplyTo(settings);
    settings.seed = options.seed;
    settings.dataFolder = options.data;
    world = std::make_unique<Engine::World>(settings);
    AddGameSystems(*world, *assets, components, *project);
    if (options.traceInterval > 0) world->AddSystem<GameTrace>(options.traceInterval);
    Engine::SceneManager* scenes = world->GetSystem<Engine::SceneManager>();
    if (!scenes) {
        Engine::Log::Error("The game's setup adds no scene manager");
        return;
    }
    const std::string first = !options.scene.empty() ? options.scene
                              : project->scenes.empty() ? std::string()
                                                        : project->scenes.front().name;
    if (!first.empty() && !scenes->LoadSceneNow(first)) return;
    loaded = true;
    world->SetFocus(true);
}

void GameSession::Step() {
    if (script) script->Apply(*world, static_cast<double>(frames) * options.dt, project->ui);
    world->Step(options.dt);
    ++frames;
}

RunResult RunGame(const RunOptions& options) {
    RunResult result;
    ErrorCounter errors;
    {
        GameSession session(options);
        result.loaded = session.Loaded();
        if (result.loaded) {
            Engine::World& world = session.GetWorld();
            while (session.Frames() < options.frames && !world.GetApplication().QuitRequested()) session.Step();
            world.Quit();
            result.frames = session.Frames();
            const Engine::SceneManager* scenes = world.GetSystem<Engine::SceneManager>();
            const std::size_t objects = world.FindObjectsOfType<Engine::GameObject>(true).size();
            Engine::Log::Info("ran " + std::to_string(result.frames) + " frames of " +
                              (scenes->ActiveScene().empty() ? "no scene" : scenes->ActiveScene()) + ", game time " +
                              Engine::FormatNumber(world.GetTime().GameTime()) + " s, " + std::to_string(objects) +
                              " objects, " + std::to_string(errors.Count()) + " error lines");
        }
    }
    result.errorLines = errors.Count();
    return result;
}
