#include "apps/headless/Runner.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/InputScript.h"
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

RunResult RunGame(const RunOptions& options) {
    RunResult result;
    ErrorCounter errors;
    const auto finish = [&] {
        result.errorLines = errors.Count();
        return result;
    };

    const std::optional<Engine::ProjectSettings> project = Engine::ProjectSettings::Load(options.assets / "project.json");
    if (!project) return finish();
    std::optional<Engine::InputScript> script;
    if (!options.input.empty()) {
        script = Engine::InputScript::Load(options.input);
        if (!script) return finish();
    }

    Engine::AssetDatabase assets(options.assets);
    Engine::ComponentRegistry components;
    RegisterGameTypes(components, assets);

    Engine::WorldSettings settings;
    project->ApplyTo(settings);
    settings.seed = options.seed;
    settings.dataFolder = options.data;
    Engine::World world(settings);
    AddGameSystems(world, assets, components, *project);
    world.AddSystem<GameTrace>(options.traceInterval);
    Engine::SceneManager* scenes = world.GetSystem<Engine::SceneManager>();
    if (!scenes) {
        Engine::Log::Error("The game's setup adds no scene manager");
        return finish();
    }

    const std::string first = !options.scene.empty() ? options.scene
                              : project->scenes.empty() ? std::string()
                                                        : project->scenes.front().name;
    if (!first.empty() && !scenes->LoadSceneNow(first)) return finish();
    result.loaded = true;
    world.SetFocus(true);

    for (; result.frames < options.frames && !world.GetApplication().QuitRequested(); ++result.frames) {
        if (script) script->Apply(world, static_cast<double>(result.frames) * options.dt, project->ui);
        world.Step(options.dt);
    }
    world.Quit();

    const std::size_t objects = world.FindObjectsOfType<Engine::GameObject>(true).size();
    Engine::Log::Info("ran " + std::to_string(result.frames) + " frames of " +
                      (scenes->ActiveScene().empty() ? "no scene" : scenes->ActiveScene()) + ", game time " +
                      Engine::FormatNumber(world.GetTime().GameTime()) + " s, " + std::to_string(objects) + " objects, " +
                      std::to_string(errors.Count()) + " error lines");
    return finish();
}
