#pragma once
// A headless run of the game: the world stepped at a fixed real frame time with a seed and an
// input script, so runs repeat; the log goes to the current log sink, with the game's trace.
// Tests and benchmarks play the real scenes through GameSession the way the runner does.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/scene/InputScript.h"
#include "engine/scene/ProjectSettings.h"
#include "game/GameInstance.h"

struct RunOptions {
    std::string scene;              // empty: the project's first scene
    int frames = 120;
    std::uint64_t seed = 1;
    std::filesystem::path input;    // the input script, or empty
    float dt = 1.0f / 60.0f;
    std::filesystem::path assets;
    std::filesystem::path data;     // the stored preferences' folder; empty: the user's data folder
    float traceInterval = 0.5f;     // real seconds between trace lines; 0: no trace
};

// The game's world made from the project in the assets folder, with the first scene loaded.
class GameSession {
public:
    explicit GameSession(const RunOptions& options);
    // The project, the script and the first scene could be loaded.
    bool Loaded() const { return game != nullptr; }
    // One frame, with the script's input for its start time.
    void Step();
    int Frames() const { return frames; }
    Engine::World& GetWorld() { return game->World(); }
    const Engine::ProjectSettings& Project() const { return game->Project(); }

private:
    RunOptions options;
    std::optional<Engine::InputScript> script;
    std::unique_ptr<GameInstance> game;
    int frames = 0;
};

struct RunResult {
    bool loaded = false;   // the project, the script and the first scene could be loaded
    int frames = 0;
    int errorLines = 0;
};

// Plays options.frames frames (fewer if the game quits) and ends with a summary line.
RunResult RunGame(const RunOptions& options);
