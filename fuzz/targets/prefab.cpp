// A prefab file, loaded as an asset and instantiated twice into an empty scene (at its own
// transform and at a position), then played for two frames.
#include "engine/scene/SceneManager.h"
#include "fuzz/GameRun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog quiet;
    Fuzz::WriteProject("Empty", "empty_scene.json");
    static const bool emptyScene = [] {
        static const std::uint8_t text[] = R"({"objects": []})";
        Fuzz::WriteInput("empty_scene.json", text, sizeof text - 1);
        return true;
    }();
    (void)emptyScene;
    Fuzz::WriteInput("fuzzed_prefab.json", data, size);
    const std::unique_ptr<GameSession> game = Fuzz::StartGame("Empty");
    if (!game->Loaded()) return 0;
    Engine::World& world = game->GetWorld();
    Engine::SceneManager& scenes = *world.GetSystem<Engine::SceneManager>();
    if (auto prefab = scenes.Assets().Load<Engine::Prefab>("fuzzed_prefab.json")) {
        scenes.Instantiate(*prefab);
        scenes.Instantiate(*prefab, Engine::Vec3(1, 2, 3), Engine::Math::Identity());
    }
    game->Step();
    game->Step();
    world.Quit();
    return 0;
}
