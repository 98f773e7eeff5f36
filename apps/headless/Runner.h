#pragma once
// A headless run of the game: the world stepped at a fixed real frame time with a seed and an
// input script, so runs repeat; the log goes to the current log sink, with the game's trace.
#include <cstdint>
#include <filesystem>
#include <string>

struct RunOptions {
    std::string scene;              // empty: the project's first scene
    int frames = 120;
    std::uint64_t seed = 1;
    std::filesystem::path input;    // the input script, or empty
    float dt = 1.0f / 60.0f;
    std::filesystem::path assets;
    std::filesystem::path data;     // the stored preferences' folder; empty: the user's data folder
    float traceInterval = 0.5f;     // real seconds between trace lines
};

struct RunResult {
    bool loaded = false;   // the project, the script and the first scene could be loaded
    int frames = 0;
    int errorLines = 0;
};

RunResult RunGame(const RunOptions& options);
