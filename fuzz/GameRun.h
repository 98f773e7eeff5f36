#pragma once
// The game started the way the headless runner starts it, from the scratch folder: the game's own
// project with the fuzzed scene added to its scene list, and a data folder emptied for each input
// so that no input sees what another stored.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/headless/Runner.h"
#include "fuzz/FuzzSupport.h"

namespace Fuzz {

// Adds {"name": sceneName, "file": sceneFile} to the game's project and writes it to the scratch
// folder, once per process.
inline void WriteProject(const std::string& sceneName, const std::string& sceneFile) {
    static const bool written = [&] {
        nlohmann::json project = nlohmann::json::parse(std::ifstream(Assets() / "project.json"), nullptr, true, true);
        project["scenes"].push_back({{"name", sceneName}, {"file", sceneFile}});
        std::ofstream(Scratch() / "project.json") << project.dump(2);
        return true;
    }();
    (void)written;
}

// A session of the game on the scratch folder, with `scene` loaded first.
inline std::unique_ptr<GameSession> StartGame(const std::string& scene) {
    std::error_code ec;
    std::filesystem::remove_all(Scratch() / "data", ec);
    RunOptions options;
    options.scene = scene;
    options.assets = Scratch();
    options.data = Scratch() / "data";
    options.traceInterval = 0;
    return std::make_unique<GameSession>(options);
}

}  // namespace Fuzz
