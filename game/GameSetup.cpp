#include "game/GameSetup.h"

#include "engine/ads/AdMediation.h"
#include "engine/animation/Registration.h"
#include "engine/animation/Timeline.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Registration.h"
#include "engine/localization/Localization.h"
#include "engine/localization/Registration.h"
#include "engine/notifications/LocalNotifications.h"
#include "engine/platform/Browser.h"
#include "engine/platform/RatePrompt.h"
#include "engine/render/Registration.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Registration.h"
#include "game/ads/Registration.h"
#include "game/night/Registration.h"

void RegisterGameTypes(Engine::ComponentRegistry& components, Engine::AssetDatabase& assets) {
    Engine::RegisterAudio(components, assets);
    Engine::RegisterAnimation(components, assets);
    Engine::RegisterLocalization(components, assets);
    Engine::RegisterRender(components, assets);
    Engine::RegisterUi(components, assets);
    RegisterNightComponents(components);
    RegisterAdsComponents(components);
}

void AddGameSystems(Engine::World& world, Engine::AssetDatabase& assets, const Engine::ComponentRegistry& components,
                    const Engine::ProjectSettings& project) {
    world.AddSystem<Engine::SceneManager>(assets, components, project);
    world.AddSystem<Engine::AudioSystem>();
    world.AddSystem<Engine::Ads::AdMediation>();
    world.AddSystem<Engine::LocalNotifications>();
    world.AddSystem<Engine::RatePrompt>();
    world.AddSystem<Engine::Browser>();
    world.AddSystem<Engine::Localization>(Engine::LocalizationSettings{assets.Root() / "localization"});
    world.AddSystem<Engine::TweenSystem>();
    world.AddSystem<Engine::TimelineSystem>();
}
