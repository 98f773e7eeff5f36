// The ad network's settings file, read and handed to the ad mediation's start-up.
#include "engine/ads/AdMediation.h"
#include "engine/ads/AdSettings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog quiet;
    const Engine::Ads::AdSettings settings = Engine::Ads::AdSettings::Load(Fuzz::WriteInput("ads.json", data, size));
    Engine::WorldSettings worldSettings;
    worldSettings.dataFolder = Fuzz::Scratch() / "data";
    Engine::World world(worldSettings);
    auto& ads = world.AddSystem<Engine::Ads::AdMediation>();
    ads.Init(settings.appKey, "fuzz");
    world.Step(1.0f / 60.0f);
    world.Step(1.0f);
    return 0;
}
