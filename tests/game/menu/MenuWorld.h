#pragma once
// A world with everything the menu, the splash and the settings talk to: scene loading over a
// small test project written here ("Splash", "Menu" and "Gameplay"), the ad SDK on its test
// network, local notifications in memory on a set clock, a recording browser and translation
// tables. The menu scene holds the run-long managers, the menu and a difficulty button bound to
// the live difficulty manager, as the game's menu does.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ads/AdMediation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Registration.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/notifications/LocalNotifications.h"
#include "engine/platform/Browser.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Registration.h"
#include "game/ads/Registration.h"
#include "game/menu/Registration.h"
#include "game/night/Registration.h"
#include "support/TestWorld.h"

namespace MenuTesting {

using namespace Engine;

inline constexpr std::int64_t Now = 1'800'000'000;   // the notification clock, seconds since the epoch

inline constexpr const char* MenuScene = R"({"objects": [
  {"name": "Managers", "components": [{"type": "DifficultyManager"}, {"type": "AdsSystem"}, {"type": "NotificationPushManager"}]},
  {"name": "Menu", "components": [{"type": "MenuController", "fields": {
    "optionsPanel": "Options", "difficultyPanel": "Difficulty", "loadingPanel": "Loading", "loadingSlider": "Loading/Bar"}}]},
  {"name": "Options", "active": false},
  {"name": "Difficulty", "active": false, "children": [
    {"name": "Hard", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": {"live": "DifficultyManager"}, "handler": "SetHard"}]}}]}]},
  {"name": "Loading", "children": [{"name": "Bar", "components": [{"type": "Slider"}]}]}
]})";

inline void Write(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

struct MenuWorld {
    // loadSeconds: real time an asynchronous load takes to be ready.
    explicit MenuWorld(float loadSeconds = 0, std::string locale = "en_US.UTF-8")
        : t(Settings(std::move(locale))), assets(project.Path()) {
        Write(project.Path() / "Scenes/Splash.json", R"({"objects": [{"name": "Splash", "components": [{"type": "SplashScreen"}]}]})");
        Write(project.Path() / "Scenes/Menu.json", MenuScene);
        Write(project.Path() / "Scenes/Gameplay.json", R"({"objects": [{"name": "Night"}]})");
        std::filesystem::create_directories(project.Path() / "settings");
        std::filesystem::copy_file(std::filesystem::path(VIGIL_ASSETS_DIR) / "settings/ads.json", project.Path() / "settings/ads.json");
        // French first, so that the localization's own start choice differs from the menu's
        // first-run fallback to English.
        Write(project.Path() / "localization/game.tsv",
              "Term\tFrench\tEnglish\tSpanish\n"
              "notification1\tRappel 1\tReminder 1\n"
              "notification2\tRappel 2\tReminder 2\n"
              "notification3\tRappel 3\tReminder 3\n"
              "notification4\tRappel 4\tReminder 4\n"
              "notification5\tRappel 5\tReminder 5\n"
              "notification6\tRappel 6\tReminder 6\n");

        RegisterUi(components, assets);
        RegisterAudio(components, assets);
        RegisterNightComponents(components);
        RegisterAdsComponents(components);
        RegisterMenuComponents(components);
        ProjectSettings p;
        p.scenes = {{"Splash", "Scenes/Splash.json"}, {"Menu", "Scenes/Menu.json"}, {"Gameplay", "Scenes/Gameplay.json"}};
        scenes = &t.world.AddSystem<SceneManager>(assets, components, p, SceneManagerSettings{loadSeconds});
        audio = &t.world.AddSystem<AudioSystem>();
        sdk = &t.world.AddSystem<Ads::AdMediation>();
        notifications = &t.world.AddSystem<LocalNotifications>(std::make_unique<MemoryNotificationBackend>());
        notifications->SetClock([] { return Now; });
        browser = &t.world.AddSystem<Browser>();
        localization = &t.world.AddSystem<Localization>(LocalizationSettings{project.Path() / "localization"});
    }

    void Seconds(float s) { t.Frames(static_cast<int>(std::lround(s * 60))); }
    // Rewrites a scene file; loads read it at the end of the asking frame.
    void SetScene(std::string_view name, std::string_view text) {
        Write(project.Path() / "Scenes" / (std::string(name) + ".json"), text);
    }
    template <class T>
    std::size_t Count() const {
        return t.world.FindObjectsOfType<T>(true).size();
    }
    Preferences& Prefs() { return t.world.GetPreferences(); }
    // What the next run would read.
    Preferences Saved() { return Preferences(t.world.GetPreferences().File()); }

    Testing::TempFolder project;   // the assets folder
    Testing::TestWorld t;
    AssetDatabase assets;
    ComponentRegistry components;
    SceneManager* scenes = nullptr;
    AudioSystem* audio = nullptr;
    Ads::AdMediation* sdk = nullptr;
    LocalNotifications* notifications = nullptr;
    Browser* browser = nullptr;
    Localization* localization = nullptr;

private:
    static WorldSettings Settings(std::string locale) {
        WorldSettings s;
        s.systemLocale = std::move(locale);
        return s;
    }
};

}  // namespace MenuTesting
