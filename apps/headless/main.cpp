// Headless runner: plays the game without a display, from the project's first scene or the one
// named, with an input script; the log and the game's trace go to standard output.
//
//     vigil_headless [--scene NAME] [--frames N] [--seed S] [--input FILE] [--dt SECONDS] [--assets DIR] [--data DIR]
//
// --data names the folder of the stored preferences (the user's data folder otherwise), so that a
// run can start from nothing stored. Exits with 1 when the project, the script or the scene cannot
// be loaded, 2 for bad options, 3 when the run wrote an error line.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "apps/headless/Runner.h"
#include "engine/core/Log.h"

namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

std::optional<RunOptions> ParseOptions(int argc, char** argv) {
    RunOptions o;
    o.assets = VIGIL_ASSETS_DIR;
    for (int i = 1; i < argc; i += 2) {
        const std::string_view flag = argv[i];
        if (i + 1 >= argc) {
            std::cerr << flag << " needs a value\n";
            return std::nullopt;
        }
        const std::string_view value = argv[i + 1];
        bool ok = true;
        if (flag == "--scene") o.scene = value;
        else if (flag == "--frames") ok = ParseNumber(value, o.frames) && o.frames >= 0;
        else if (flag == "--seed") ok = ParseNumber(value, o.seed);
        else if (flag == "--input") o.input = value;
        else if (flag == "--dt") ok = ParseNumber(value, o.dt) && o.dt > 0 && std::isfinite(o.dt);
        else if (flag == "--assets") o.assets = value;
        else if (flag == "--data") o.data = value;
        else {
            std::cerr << "unknown option " << flag << "\n";
            return std::nullopt;
        }
        if (!ok) {
            std::cerr << flag << ": bad value " << value << "\n";
            return std::nullopt;
        }
    }
    return o;
}

void LogToStandardOutput() {
    Engine::Log::SetSink([](const Engine::LogEntry& e) {
        switch (e.level) {
            case Engine::LogLevel::Info: std::cout << e.text << "\n"; break;
            case Engine::LogLevel::Warning: std::cout << "Warning: " << e.text << "\n"; break;
            case Engine::LogLevel::Error: std::cout << "Error: " << e.text << "\n"; break;
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<RunOptions> options = ParseOptions(argc, argv);
    if (!options) {
        std::cerr << "usage: vigil_headless [--scene NAME] [--frames N] [--seed S] [--input FILE] [--dt SECONDS]"
                     " [--assets DIR] [--data DIR]\n";
        return 2;
    }
    LogToStandardOutput();
    const RunResult result = RunGame(*options);
    return !result.loaded ? 1 : result.errorLines > 0 ? 3 : 0;
}
