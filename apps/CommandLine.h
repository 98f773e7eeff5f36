#pragma once
// What the game's programs share on their command line: "--flag value" pairs, whole numbers read
// exactly, and the log written to standard output.
#include <charconv>
#include <functional>
#include <iostream>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"

namespace CommandLine {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Hands each pair to `take`, which answers true when it took the value, false for a bad value and
// nullopt for a flag it does not know. False, with the reason on standard error, at the first fault.
inline bool ParseFlags(int argc, char** argv,
                       const std::function<std::optional<bool>(std::string_view flag, std::string_view value)>& take) {
    for (int i = 1; i < argc; i += 2) {
        const std::string_view flag = argv[i];
        if (i + 1 >= argc) {
            std::cerr << flag << " needs a value\n";
            return false;
        }
        const std::string_view value = argv[i + 1];
        const std::optional<bool> taken = take(flag, value);
        if (!taken) {
            std::cerr << "unknown option " << flag << "\n";
            return false;
        }
        if (!*taken) {
            std::cerr << flag << ": bad value " << value << "\n";
            return false;
        }
    }
    return true;
}

// The flags every program that plays the game takes: --scene, --frames, --seed, --input, --assets,
// --data. nullopt for any other flag, as ParseFlags expects.
template <class Options>
std::optional<bool> TakeRunFlag(Options& o, std::string_view flag, std::string_view value) {
    if (flag == "--scene") o.scene = value;
    else if (flag == "--frames") return ParseNumber(value, o.frames) && o.frames >= 0;
    else if (flag == "--seed") return ParseNumber(value, o.seed);
    else if (flag == "--input") o.input = value;
    else if (flag == "--assets") o.assets = value;
    else if (flag == "--data") o.data = value;
    else return std::nullopt;
    return true;
}

inline void LogToStandardOutput() {
    Engine::Log::SetSink([](const Engine::LogEntry& e) {
        switch (e.level) {
            case Engine::LogLevel::Info: std::cout << e.text << "\n"; break;
            case Engine::LogLevel::Warning: std::cout << "Warning: " << e.text << "\n"; break;
            case Engine::LogLevel::Error: std::cout << "Error: " << e.text << "\n"; break;
        }
    });
}

}  // namespace CommandLine
