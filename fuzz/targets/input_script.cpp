// An input script: parsed, then applied to a world with a canvas at each time it names, one frame
// stepped after each.
#include <algorithm>

#include "engine/ads/AdMediation.h"
#include "engine/scene/InputScript.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog quiet;
    std::optional<Engine::InputScript> script = Engine::InputScript::Parse(Fuzz::Text(data, size), "input.txt");
    if (!script) return 0;
    std::vector<double> times;
    for (const Engine::InputScript::Change& c : script->Changes()) times.push_back(c.time);
    // Changes may come in any order and share a time. Sorting first lets unique drop every repeat,
    // as it removes only neighbours: 0.5, 0.2, 0.5 becomes 0.2, 0.5.
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    // One frame is stepped per time, so this bounds the work a long script can cause.
    if (times.size() > 64) times.resize(64);

    Engine::WorldSettings settings;
    settings.dataFolder = Fuzz::Scratch() / "data";
    Engine::World world(settings);
    world.AddSystem<Engine::Ads::AdMediation>();
    world.CreateObject("Canvas");
    for (double t : times) {
        script->Apply(world, t);
        world.Step(1.0f / 60.0f);
    }
    // The sizes match only when no two changes share a time and the cap cut none off. Three
    // changes at 0.5, 0.2, 0.5 leave two times, and the check is skipped.
    if (times.size() == script->Changes().size()) {
        // A script without changes has no last time, so it is applied at 0 and must count as
        // finished too.
        script->Apply(world, times.empty() ? 0 : times.back());
        Fuzz::Check(script->Finished(), "every change is applied by the time of the last");
    }
    return 0;
}
