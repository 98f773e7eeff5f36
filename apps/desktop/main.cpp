// Desktop front end: the game in a window.
//
//     vigil_desktop [--scene NAME] [--frames N] [--seed S] [--input FILE] [--assets DIR] [--data DIR]
//                   [--size WxH] [--screenshot FRAME:FILE]...
//
// --frames ends the run after N frames (0: run until the window closes). --screenshot writes the
// frame with that number as a PNG file; it may be given several times.
#include <SDL.h>

#include <iostream>
#include <optional>
#include <string_view>

#include "apps/CommandLine.h"
#include "apps/desktop/DesktopApp.h"

namespace {

std::optional<DesktopOptions> ParseOptions(int argc, char** argv) {
    using CommandLine::ParseNumber;
    DesktopOptions o;
    o.assets = VIGIL_ASSETS_DIR;
    const bool ok = CommandLine::ParseFlags(argc, argv, [&o](std::string_view flag, std::string_view value) -> std::optional<bool> {
        if (flag == "--size") {
            const std::size_t x = value.find('x');
            return x != std::string_view::npos && ParseNumber(value.substr(0, x), o.width) &&
                   ParseNumber(value.substr(x + 1), o.height) && o.width > 0 && o.height > 0;
        }
        if (flag == "--screenshot") {
            const std::size_t colon = value.find(':');
            DesktopScreenshot s;
            if (colon == std::string_view::npos || colon + 1 >= value.size() ||
                !ParseNumber(value.substr(0, colon), s.frame) || s.frame < 0)
                return false;
            s.file = value.substr(colon + 1);
            o.screenshots.push_back(s);
            return true;
        }
        return CommandLine::TakeRunFlag(o, flag, value);
    });
    return ok ? std::optional<DesktopOptions>(o) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<DesktopOptions> options = ParseOptions(argc, argv);
    if (!options) {
        std::cerr << "usage: vigil_desktop [--scene NAME] [--frames N] [--seed S] [--input FILE] [--assets DIR]"
                     " [--data DIR] [--size WxH] [--screenshot FRAME:FILE]...\n";
        return 2;
    }
    CommandLine::LogToStandardOutput();
    const int code = RunDesktop(*options);
    SDL_Quit();
    return code;
}
