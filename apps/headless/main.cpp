// Headless runner: steps the world at a fixed real frame time with a seed, so runs repeat.
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/core/World.h"

int main(int argc, char** argv) {
    int frames = 120;
    std::uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--frames") frames = std::atoi(argv[i + 1]);
        else if (arg == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    Engine::WorldSettings settings;
    settings.seed = seed;
    Engine::World world(settings);
    world.SetFocus(true);
    for (int i = 0; i < frames && !world.GetApplication().QuitRequested(); ++i) world.Step(1.0f / 60.0f);
    std::cout << "ran " << frames << " frames, game time " << Engine::FormatNumber(world.GetTime().GameTime()) << " s\n";
    return 0;
}
