#pragma once
// A gameplay level for the night manager: a floor and the player with its camera, three predators
// that count the calls of the enemy contract (each with a jumpscare holding a 2 s timeline), two
// spawn points, the night UI, the music, and on request the ad manager on the SDK's test network.
// The manager is built as a scene builds it: fields from data, then its creation call-back.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ads/AdMediation.h"
#include "engine/animation/Timeline.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/RatePrompt.h"
#include "engine/scene/DataReader.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "game/ads/AdsSystem.h"
#include "game/ai/BaseDinoAI.h"
#include "game/night/DifficultyManager.h"
#include "game/night/GameManager.h"
#include "game/player/PlayerRig.h"

namespace Testing {

class FakeDino : public BaseDinoAI {
public:
    int pauses = 0;
    int respawns = 0;
    void PauseAI() override { ++pauses; }
    void Respawn() override { ++respawns; }
};

// An assets folder of its own: the ad settings, and a "Menu" scene for the return to the menu.
struct NightAssets {
    TempFolder folder;
    Engine::AssetDatabase assets;
    Engine::ProjectSettings project;

    NightAssets() : assets(Prepared(folder)) { project.scenes = {{"Menu", "scenes/menu.json"}}; }

private:
    static std::filesystem::path Prepared(const TempFolder& f) {
        std::filesystem::copy(std::filesystem::path(VIGIL_ASSETS_DIR) / "settings", f.Path() / "settings",
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(f.Path() / "scenes");
        std::ofstream(f.Path() / "scenes" / "menu.json") << R"({"objects": [{"name": "MenuRoot"}]})";
        return f.Path();
    }
};

struct NightRig {
    Engine::LogCapture log;
    NightAssets files;
    Engine::ComponentRegistry components;
    PlayerRig rig;
    Engine::World& world;
    Engine::Ads::AdMediation& sdk;
    Engine::SceneManager& scenes;
    Engine::Data::ObjectPaths paths;
    std::vector<FakeDino*> enemies;
    std::vector<Engine::GameObject*> spawns;
    Engine::Text* hour = nullptr;
    Engine::Text* night = nullptr;
    Engine::Text* dolls = nullptr;
    Engine::CanvasGroup* overlay = nullptr;
    Engine::GameObject* deathPanel = nullptr;
    Engine::GameObject* configPanel = nullptr;
    Engine::Button* menuButton = nullptr;
    Engine::Button* reviveButton = nullptr;
    Engine::Button* closeButton = nullptr;
    GameManager* manager = nullptr;
    // The manager's fields as the scene gives them; tests change them before Create.
    Engine::Data::Json fields;

    NightRig()
        : world(rig.t.world),
          sdk(world.AddSystem<Engine::Ads::AdMediation>()),
          scenes(world.AddSystem<Engine::SceneManager>(files.assets, components, files.project)) {
        world.AddSystem<Engine::AudioSystem>(std::make_unique<Engine::NullAudioBackend>());
        world.AddSystem<Engine::RatePrompt>();
        world.AddSystem<Engine::TweenSystem>();
        world.AddSystem<Engine::TimelineSystem>();
        paths.Add("Player", rig.object);
        paths.Add("Player/Camera", rig.camera);

        Engine::GameObject& music = Object("Music");
        music.AddComponent<AudioManager>();
        Engine::GameObject& canvas = Object("Canvas");
        hour = &Object("Hour", &canvas).AddComponent<Engine::Text>();
        dolls = &Object("Dolls", &canvas).AddComponent<Engine::Text>();
        overlay = &Object("Overlay", &canvas).AddComponent<Engine::CanvasGroup>();
        overlay->Owner().SetActive(false);
        night = &Object("Night", &overlay->Owner()).AddComponent<Engine::Text>();
        configPanel = &Object("Config", &canvas);
        configPanel->SetActive(false);
        closeButton = &Object("Close", configPanel).AddComponent<Engine::Button>();
        deathPanel = &Object("Death", &canvas);
        deathPanel->SetActive(false);
        menuButton = &Object("Menu", deathPanel).AddComponent<Engine::Button>();
        reviveButton = &Object("Revive", deathPanel).AddComponent<Engine::Button>();

        for (int i = 0; i < 3; ++i) {
            Engine::GameObject& o = Object("Enemy" + std::to_string(i));
            o.SetActive(false);
            FakeDino& dino = o.AddComponent<FakeDino>();
            Engine::GameObject& jumpscare = Object("Jumpscare", &o);
            jumpscare.SetActive(false);
            jumpscare.AddComponent<Engine::Timeline>().duration = 2;
            dino.jumpscareSystemParent = jumpscare;
            enemies.push_back(&dino);
        }
        for (int i = 0; i < 2; ++i) {
            Engine::GameObject& s = Object("Spawn" + std::to_string(i));
            s.GetTransform().SetPosition({10.0f * static_cast<float>(i + 1), 0, 5});
            s.GetTransform().SetEulerAngles({0, 90.0f * static_cast<float>(i + 1), 0});
            spawns.push_back(&s);
        }

        fields = {{"audioManager", "Music"},
                  {"dolls", "Canvas/Dolls"},
                  {"configPanel", "Canvas/Config"},
                  {"hourTMP", "Canvas/Hour"},
                  {"nightTMP", "Canvas/Overlay/Night"},
                  {"nightPanelGroup", "Canvas/Overlay"},
                  {"playerController", "Player"},
                  {"sceneEnemies", {"Enemy0", "Enemy1", "Enemy2"}},
                  {"spawnPoints", {"Spawn0", "Spawn1"}},
                  {"playerCamera", "Player/Camera"},
                  {"deathPanel", "Canvas/Death"},
                  {"menuButton", "Canvas/Death/Menu"},
                  {"restartButton", "Canvas/Death/Revive"},
                  {"closeConfigButton", "Canvas/Config/Close"}};
    }

    Engine::GameObject& Object(const std::string& name, Engine::GameObject* parent = nullptr) {
        Engine::GameObject& o = world.CreateObject(name, parent);
        paths.Add(o.Path(), o);
        return o;
    }

    Engine::Preferences& Prefs() { return world.GetPreferences(); }

    // The run's managers that come from the scenes before the gameplay scene.
    void WithDifficulty(int level) {
        Prefs().SetInt("Difficulty", level);
        world.CreateObject("Difficulty").AddComponent<DifficultyManager>();
    }
    // The ad manager, started and with its ads loaded.
    AdsSystem& WithAds() {
        AdsSystem& ads = world.CreateObject("Ads").AddComponent<AdsSystem>();
        Seconds(1);
        return ads;
    }

    // The manager created; its first frame comes with the next frame.
    GameManager& Create(const char* name = "GameManager") {
        Engine::GameObject& o = world.CreateObject(name);
        o.SetActive(false);
        GameManager& m = o.AddComponent<GameManager>();
        Engine::Data::FieldReader reader(fields, {"test"}, files.assets, &paths, &files.project);
        m.Fields(reader);
        reader.Finish();
        o.SetActive(true);
        if (!manager) manager = &m;
        return m;
    }
    // Created and through its first frame.
    GameManager& Started() {
        GameManager& m = Create();
        Frames(1);
        return m;
    }

    void Frames(int count, float dt = kFrame) { rig.t.Frames(count, dt); }
    // Whole frames at `fps` that cover `seconds`.
    void Seconds(float seconds, float fps = 60) {
        Frames(static_cast<int>(std::ceil(seconds * fps - 1e-3f)), 1.0f / fps);
    }

    std::vector<FakeDino*> Active() const {
        std::vector<FakeDino*> out;
        for (FakeDino* e : enemies)
            if (e->Owner().ActiveInHierarchy()) out.push_back(e);
        return out;
    }
    FakeDino& OnlyActive() const {
        const std::vector<FakeDino*> active = Active();
        EXPECT_EQ(active.size(), 1u);
        return active.empty() ? *enemies.front() : *active.front();
    }
    // The night's predator catches the player; with no jumpscare object the death panel comes at once.
    FakeDino& CatchWithoutJumpscare() const {
        FakeDino& hunter = OnlyActive();
        hunter.jumpscareSystemParent.Reset();
        manager->StartJumpscare(&hunter);
        return hunter;
    }
    bool AtASpawnPoint(const FakeDino& e) const {
        for (const Engine::GameObject* s : spawns)
            if (glm::length(e.GetTransform().Position() - s->GetTransform().Position()) < 1e-4f) return true;
        return false;
    }
    bool OverlayShown() const { return overlay->Owner().ActiveSelf(); }
    bool CameraOn() const { return rig.camera.ActiveSelf(); }
    bool ControllerOn() const { return rig.player.Enabled(); }
};

}  // namespace Testing
