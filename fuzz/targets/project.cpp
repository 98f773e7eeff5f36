// The project settings: read from text, then a world made with them and the game's systems, played
// for two frames with no scene (a physics step or a frame clamp that the reader let through must
// not stall or break the frame loop).
#include "engine/scene/ProjectSettings.h"
#include "fuzz/FuzzSupport.h"
#include "game/GameSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog quiet;
    const std::optional<Engine::ProjectSettings> project = Engine::ProjectSettings::Parse(Fuzz::Text(data, size), "project.json");
    if (!project) return 0;
    for (const Engine::SceneEntry& scene : project->scenes) Fuzz::Check(project->FindScene(scene.name) != nullptr, "listed scene found");
    Engine::AssetDatabase assets(Fuzz::Scratch());
    Engine::ComponentRegistry components;
    RegisterGameTypes(components, assets);
    Engine::WorldSettings settings;
    project->ApplyTo(settings);
    settings.dataFolder = Fuzz::Scratch() / "data";
    Engine::World world(settings);
    AddGameSystems(world, assets, components, *project);
    world.Step(1.0f / 60.0f);
    world.Step(0.5f);
    world.Quit();
    return 0;
}
