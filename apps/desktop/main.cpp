// Desktop front end: the game in a window.
//
//     vigil_desktop [--scene NAME] [--frames N] [--seed S] [--input FILE] [--assets DIR] [--data DIR]
//                   [--size WxH] [--screenshot FRAME:FILE]...
//
// --frames ends the run after N frames (0: run until the window closes). --screenshot writes the
// frame with that number as a PNG file; it may be given several times.
#include <SDL.h>

#include <charconv>
#include <iostream>
#include <optional>
#include <string_view>

#include "apps/desktop/DesktopApp.h"
#include "engine/core/Log.h"

namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

std::optional<DesktopOptions> ParseOptions(int argc, char** argv) {
    DesktopOptions o;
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
        else if (flag == "--assets") o.assets = value;
        else if (flag == "--data") o.data = value;
        else if (flag == "--size") {
            const std::size_t x = value.find('x');
            ok = x != std::string_view::npos && ParseNumber(value.substr(0, x), o.width) &&
                 ParseNumber(value.substr(x + 1), o.height) && o.width > 0 && o.height > 0;
        } else if (flag == "--screenshot") {
            const std::size_t colon = value.find(':');
            DesktopScreenshot s;
            ok = colon != std::string_view::npos && colon + 1 < value.size() &&
                 ParseNumber(value.substr(0, colon), s.frame) && s.frame >= 0;
            if (ok) {
                s.file = value.substr(colon + 1);
                o.screenshots.push_back(s);
            }
        } else {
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

}  // namespace

int main(int argc, char** argv) {
    const std::optional<DesktopOptions> options = ParseOptions(argc, argv);
    if (!options) {
        std::cerr << "usage: vigil_desktop [--scene NAME] [--frames N] [--seed S] [--input FILE] [--assets DIR]"
                     " [--data DIR] [--size WxH] [--screenshot FRAME:FILE]...\n";
        return 2;
    }
    Engine::Log::SetSink([](const Engine::LogEntry& e) {
        switch (e.level) {
            case Engine::LogLevel::Info: std::cout << e.text << "\n"; break;
            case Engine::LogLevel::Warning: std::cout << "Warning: " << e.text << "\n"; break;
            case Engine::LogLevel::Error: std::cout << "Error: " << e.text << "\n"; break;
        }
    });
    const int code = RunDesktop(*options);
    SDL_Quit();
    return code;
}
