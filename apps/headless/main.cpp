// Headless runner: plays the game without a display, from the project's first scene or the one
// named, with an input script; the log and the game's trace go to standard output.
//
//     vigil_headless [--scene NAME] [--frames N] [--seed S] [--input FILE] [--dt SECONDS] [--assets DIR] [--data DIR]
//
// --data names the folder of the stored preferences (the user's data folder otherwise), so that a
// run can start from nothing stored. Exits with 1 when the project, the script or the scene cannot
// be loaded, 2 for bad options, 3 when the run wrote an error line.
#include <cmath>
#include <iostream>
#include <optional>
#include <string_view>

#include "apps/CommandLine.h"
#include "apps/headless/Runner.h"

namespace {

std::optional<RunOptions> ParseOptions(int argc, char** argv) {
    using CommandLine::ParseNumber;
    RunOptions o;
    o.assets = VIGIL_ASSETS_DIR;
    const bool ok = CommandLine::ParseFlags(argc, argv, [&o](std::string_view flag, std::string_view value) -> std::optional<bool> {
        if (flag == "--dt") return ParseNumber(value, o.dt) && o.dt > 0 && std::isfinite(o.dt);
        return CommandLine::TakeRunFlag(o, flag, value);
    });
    return ok ? std::optional<RunOptions>(o) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<RunOptions> options = ParseOptions(argc, argv);
    if (!options) {
        std::cerr << "usage: vigil_headless [--scene NAME] [--frames N] [--seed S] [--input FILE] [--dt SECONDS]"
                     " [--assets DIR] [--data DIR]\n";
        return 2;
    }
    CommandLine::LogToStandardOutput();
    const RunResult result = RunGame(*options);
    return !result.loaded ? 1 : result.errorLines > 0 ? 3 : 0;
}
