// A scene file, loaded by the scene manager as the first scene of a game session, woken, and
// played for two frames.
#include "fuzz/GameRun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog quiet;
    Fuzz::WriteProject("Fuzzed", "fuzzed_scene.json");
    Fuzz::WriteInput("fuzzed_scene.json", data, size);
    const std::unique_ptr<GameSession> game = Fuzz::StartGame("Fuzzed");
    if (game->Loaded()) {
        game->Step();
        game->Step();
        game->GetWorld().Quit();
    }
    return 0;
}
