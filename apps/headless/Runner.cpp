/*
 * Plays the game without a window, at a fixed time step. GameSession loads the script and starts
 * the game, and each Step applies the script's input before advancing the world. RunGame drives a
 * session to its frame limit or the game's quit, while ErrorCounter sits in front of the log sink
 * and counts error lines.
 */
#include "apps/headless/Runner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "game/GameInstance.h"
#include "game/GameTrace.h"

namespace {

// Counts the error lines on their way to the sink the caller set.
class ErrorCounter {
public:
    // The sink captures this object's address, so the counter must stay in place, which is why
    // copying is deleted.
    ErrorCounter() {
        previous = Engine::Log::SetSink([this](const Engine::LogEntry& e) {
            if (e.level == Engine::LogLevel::Error) ++count;
            if (previous) previous(e);
        });
    }
    // Puts the caller's sink back, so counters have to end in the reverse order of their creation.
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
    if (!options.input.empty()) {
        script = Engine::InputScript::Load(options.input);
        // Leaves the game null, which is how Loaded reports the failure; Step and GetWorld must
        // not be called then.
        if (!script) return;
    }
    GameInstanceOptions launch;
    launch.assets = options.assets;
    launch.data = options.data;
    launch.seed = options.seed;
    launch.scene = options.scene;
    game = GameInstance::Start(std::move(launch), [this](Engine::World& world, const Engine::ProjectSettings&) {
        if (options.traceInterval > 0) world.AddSystem<GameTrace>(options.traceInterval);
    });
}

void GameSession::Step() {
    Engine::World& world = game->World();
    // Script time comes from the frame count, so it repeats exactly: at a dt of 0.5, frame 3 gets
    // 1.5 seconds.
    if (script) script->Apply(world, static_cast<double>(frames) * options.dt, game->Project().ui);
    world.Step(options.dt);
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
    // Read after the session's scope has closed, so errors logged during its teardown count too,
    // unlike in the summary line.
    result.errorLines = errors.Count();
    return result;
}
