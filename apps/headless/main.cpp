// Headless runner: steps the world at a fixed real frame time with a seed and an input script,
// so runs repeat; the log goes to standard output.
//
//     vigil_headless [--scene NAME] [--frames N] [--seed S] [--input FILE] [--dt SECONDS] [--assets DIR] [--data DIR]
//
// Without --scene it runs the project's first scene, or an empty world when the project lists none.
// --data names the folder of the stored preferences (the user's data folder otherwise), so that a
// run can start from nothing stored.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "game/GameSetup.h"
#include "engine/core/World.h"
#include "engine/scene/InputScript.h"
#include "engine/scene/SceneManager.h"

namespace {

struct Options {
    std::string scene;
    int frames = 120;
    std::uint64_t seed = 1;
    std::string input;
    float dt = 1.0f / 60.0f;
    std::string assets = VIGIL_ASSETS_DIR;
    std::string data;
};

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options o;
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
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::cerr << "usage: vigil_headless [--scene NAME] [--frames N] [--seed S] [--input FILE] [--dt SECONDS]"
                     " [--assets DIR] [--data DIR]\n";
        return 2;
    }
    LogToStandardOutput();

    const std::filesystem::path assetsFolder = options->assets;
    const std::optional<Engine::ProjectSettings> project = Engine::ProjectSettings::Load(assetsFolder / "project.json");
    if (!project) return 1;
    std::optional<Engine::InputScript> script;
    if (!options->input.empty()) {
        script = Engine::InputScript::Load(options->input);
        if (!script) return 1;
    }

    Engine::AssetDatabase assets(assetsFolder);
    Engine::ComponentRegistry components;
    RegisterGameTypes(components, assets);

    Engine::WorldSettings settings;
    project->ApplyTo(settings);
    settings.seed = options->seed;
    settings.dataFolder = options->data;
    Engine::World world(settings);
    AddGameSystems(world, assets, components, *project);
    Engine::SceneManager* scenes = world.GetSystem<Engine::SceneManager>();
    if (!scenes) {
        Engine::Log::Error("The game's setup adds no scene manager");
        return 1;
    }

    const std::string first = !options->scene.empty() ? options->scene
                              : project->scenes.empty() ? std::string()
                                                        : project->scenes.front().name;
    if (!first.empty() && !scenes->LoadSceneNow(first)) return 1;
    world.SetFocus(true);

    int frame = 0;
    for (; frame < options->frames && !world.GetApplication().QuitRequested(); ++frame) {
        if (script) script->Apply(world.GetInput(), static_cast<double>(frame) * options->dt);
        world.Step(options->dt);
    }
    world.Quit();

    const std::size_t objects = world.FindObjectsOfType<Engine::GameObject>(true).size();
    std::cout << "ran " << frame << " frames of " << (scenes->ActiveScene().empty() ? "no scene" : scenes->ActiveScene())
              << ", game time " << Engine::FormatNumber(world.GetTime().GameTime()) << " s, " << objects << " objects\n";
    return 0;
}
