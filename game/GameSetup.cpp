/*
 * Holds the one list of types and the one list of systems that make up the game. The two functions
 * are used in turn: the first fills the component registry and the asset database, the second
 * hands both to the scene manager of a new world. Loading a scene afterwards sets off the
 * navigation build through the scene manager's event.
 */
#include "game/GameSetup.h"

#include "engine/ads/AdMediation.h"
#include "engine/animation/Registration.h"
#include "engine/animation/Timeline.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Registration.h"
#include "engine/localization/Localization.h"
#include "engine/localization/Registration.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/Registration.h"
#include "engine/navigation/StaticGeometry.h"
#include "engine/notifications/LocalNotifications.h"
#include "engine/perception/Registration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Registration.h"
#include "engine/platform/Browser.h"
#include "engine/platform/RatePrompt.h"
#include "engine/render/Registration.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Registration.h"
#include "game/ads/Registration.h"
#include "game/ai/Registration.h"
#include "game/menu/Registration.h"
#include "game/night/Registration.h"
#include "game/player/Registration.h"
#include "game/player/TouchInput.h"
#include "game/props/Registration.h"

// Engine types go in first, then the game's own. Registrars that also take the asset database can
// add asset types besides components; the player's are split over two calls.
void RegisterGameTypes(Engine::ComponentRegistry& components, Engine::AssetDatabase& assets) {
    Engine::RegisterPhysics(components, assets);
    Engine::RegisterNavigation(components);
    Engine::RegisterPerception(components);
    Engine::RegisterAudio(components, assets);
    Engine::RegisterAnimation(components, assets);
    Engine::RegisterLocalization(components, assets);
    Engine::RegisterRender(components, assets);
    Engine::RegisterUi(components, assets);
    RegisterNightComponents(components);
    RegisterAdsComponents(components);
    RegisterAiComponents(components);
    RegisterMenuComponents(components);
    RegisterPropsComponents(components);
    Strider::RegisterPlayerComponents(components);
    Strider::RegisterPlayerAssets(assets);
}

// The registry arrives const, so nothing can be registered from here: RegisterGameTypes has to run
// before it. The world is left without a scene, which is the caller's to load.
void AddGameSystems(Engine::World& world, Engine::AssetDatabase& assets, const Engine::ComponentRegistry& components,
                    const Engine::ProjectSettings& project, std::unique_ptr<Engine::AudioBackend> audio) {
    // Physics and navigation are kept as references because the scene handler below needs both.
    auto& physics = world.AddSystem<Engine::PhysicsWorld>(project.physics);
    auto& navigation = world.AddSystem<Engine::NavigationSystem>();
    world.AddSystem<Strider::TouchInput>();
    auto& scenes = world.AddSystem<Engine::SceneManager>(assets, components, project);
    // The navigation mesh comes from each scene's static geometry, once the scene stands.
    scenes.sceneLoaded.Subscribe([&physics, &navigation](const std::string&) {
        // Runs on every scene load, the first included, as the handler is subscribed before a
        // caller can load one. The scene's name is ignored: the geometry is collected from the
        // physics world. The captured references stay valid after this function returns, since
        // they name systems the world owns.
        navigation.Build(Engine::CollectStaticGeometry(physics));
    });
    // Takes over the audio back end; a null one is passed on as it is.
    world.AddSystem<Engine::AudioSystem>(std::move(audio));
    world.AddSystem<Engine::Ads::AdMediation>();
    world.AddSystem<Engine::LocalNotifications>();
    world.AddSystem<Engine::RatePrompt>();
    world.AddSystem<Engine::Browser>();
    // The tables' folder is derived from the asset root: a root of "assets" gives
    // "assets/localization".
    world.AddSystem<Engine::Localization>(Engine::LocalizationSettings{assets.Root() / "localization"});
    world.AddSystem<Engine::TweenSystem>();
    world.AddSystem<Engine::TimelineSystem>();
}
