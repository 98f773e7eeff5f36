#pragma once
// Plays the real game headless, as ./scripts/run.sh does, with an input script of the test's own,
// and keeps the log and the trace for the test to read.
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "apps/headless/Runner.h"
#include "engine/core/Log.h"
#include "game/GameTrace.h"
#include "support/TestWorld.h"

namespace Testing {

struct GameRun {
    TempFolder folder;
    RunResult result;
    std::vector<std::string> lines;
    std::vector<std::string> errors;
    std::vector<std::map<std::string, std::string>> trace;

    // Runs `seconds` of real time from `scene` (the project's first when empty), with the script
    // text given; a run may continue in the same data folder, as a player's next launch would.
    void Play(const std::string& scene, float seconds, const std::string& script = {}) {
        RunOptions options;
        options.scene = scene;
        options.assets = VIGIL_ASSETS_DIR;
        options.data = folder.Path() / "data";
        options.frames = static_cast<int>(seconds * 60);
        if (!script.empty()) {
            options.input = folder.Path() / "input.txt";
            std::ofstream(options.input) << script;
        }
        Engine::LogCapture log;
        result = RunGame(options);
        for (const Engine::LogEntry& e : log.Entries()) {
            lines.push_back(e.text);
            if (e.level == Engine::LogLevel::Error) errors.push_back(e.text);
            if (auto fields = GameTrace::Parse(e.text); !fields.empty()) trace.push_back(std::move(fields));
        }
    }

    // The first trace line on which `field` reads `value`, or nullptr.
    const std::map<std::string, std::string>* FirstWith(const std::string& field, const std::string& value) const {
        for (const auto& t : trace)
            if (auto it = t.find(field); it != t.end() && it->second == value) return &t;
        return nullptr;
    }
    bool Logged(std::string_view fragment) const {
        for (const std::string& l : lines)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
};

}  // namespace Testing
