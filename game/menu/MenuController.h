#pragma once
// The main menu. It opens and closes the menu's panels, starts the game in one of two play modes
// (it stores the mode and loads "Gameplay" behind a loading bar), asks the ad manager for an
// interstitial 40 s of scaled time after its first frame, and opens the players' chat group.
// It also shows the night reached, resets it to night 1, and keeps the unlockable enemies: an
// enemy unlocks for good once the stored night reaches its required night, or when the player
// watches a rewarded ad for it; a blocker object covers its play button while it is locked.
//
// Buttons of the menu scene are bound to the public handlers; the difficulty panel's controls
// are bound to the live DifficultyManager, which an earlier visit may have kept. The menu never
// changes the time scale: its timers and its bar run on scaled time.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Messages.h"
#include "engine/core/Object.h"
#include "engine/core/Preferences.h"
#include "engine/core/Routine.h"
#include "engine/ui/Widgets.h"

class MenuController : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "MenuController";

    // One unlockable enemy, edited in the menu scene. Entries that share an enemyIndex share one
    // stored key and unlock together.
    struct EnemyUnlockEntry {
        int enemyIndex = 0;      // the enemy's stable id; it names the stored key
        int requiredNight = 3;   // the night from which it unlocks by itself (at least night 1)
        Engine::Ref<Engine::Button> rewardedButton;   // asks for a rewarded ad that unlocks it
        Engine::Ref<Engine::GameObject> blocker;      // covers its play button while it is locked

        void Fields(Engine::FieldVisitor& f) {
            f.Field("enemyIndex", enemyIndex);
            f.Field("requiredNight", requiredNight);
            f.Field("rewardedButton", rewardedButton);
            f.Field("blocker", blocker);
        }
    };

    // The scene's menu; a second menu while this one lives destroys its own object.
    static inline Engine::Ref<MenuController> instance;

    // Set in the menu scene. The options and difficulty panels are required; the rest is optional
    // and its step is skipped when unset.
    Engine::Ref<Engine::GameObject> optionsPanel;
    Engine::Ref<Engine::GameObject> difficultyPanel;
    Engine::Ref<Engine::GameObject> chooseEnemyPanel;
    Engine::Ref<Engine::GameObject> loadingPanel;
    Engine::Ref<Engine::Slider> loadingSlider;   // 0 to 1
    // The difficulty panel's controls, bound in the scene; the menu reads none of them.
    Engine::Ref<Engine::Toggle> easyToggle, normalToggle, hardToggle;
    Engine::Ref<Engine::GameObject> difficultyToggleGroup;
    Engine::Ref<Engine::Button> resetNightButton;
    Engine::Ref<Engine::Text> nightCounterTMP;
    Engine::Ref<Engine::AudioSource> audioSource;      // plays the unlock sound
    Engine::AssetRef<Engine::AudioClip> panelOpenSound;   // the unlock sound
    // The players' chat group, opened in the system browser; an http or https link.
    std::string discordLink;
    std::vector<EnemyUnlockEntry> enemyUnlocks;

    // Store the play mode and load "Gameplay". A press while a load is under way does nothing.
    void OnPlayButtonPressed();
    // Nothing here tests whether the enemy is unlocked: its blocker covers the button meanwhile.
    void PlayWithSelectedEnemy(int enemyIndex);
    // Panels: opening one never closes another.
    void OpenChooseEnemyPanel();
    void CloseChooseEnemyPanel();
    void OnOptionsButtonPressed();
    void OnCloseOptionsPressed();
    void OnDifficultyButtonPressed();
    void OnCloseDifficultyPanelPressed();
    void OpenDiscordLink();
    void RefreshUnlocksByNightAndUI();
    // Maintenance: every entry locked again; the next menu start unlocks by night again.
    void DebugResetAllEnemyUnlocks();

    void Fields(Engine::FieldVisitor& f) override;
    const Engine::MessageTable* Messages() const override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    static constexpr std::string_view GameModeKey = "GameMode";
    static constexpr std::string_view SelectedEnemyKey = "SelectedEnemyIndex";
    static constexpr std::string_view EnemyUnlockedKeyPrefix = "EnemyUnlocked_";
    static constexpr std::string_view CurrentNightKey = "CurrentNight";
    static constexpr float InterstitialDelay = 40;   // scaled seconds after the first frame
    static constexpr float LoadedHold = 2;           // scaled seconds the full bar holds

    static std::string PrefKey(int enemyIndex);
    static bool IsUnlocked(const Engine::Preferences& prefs, const EnemyUnlockEntry& entry);
    // Stores the unlock and hides the blocker; the sound needs the menu. A reward may arrive after
    // the menu is gone, so nothing here may need it: what is gone is skipped.
    static void Unlock(Engine::Preferences& prefs, const EnemyUnlockEntry& entry, MenuController* menu);

    void StartGame();
    Engine::Routine LoadSceneAsyncRoutine(std::string sceneName);
    Engine::Routine AdDelay();
    void WireRewardedButtons();
    void UpdateNightCounter();
    void CheckAutoUnlocksByNight();
    void RefreshAllUnlockVisuals();
    void ApplyVisual(const EnemyUnlockEntry& entry);
    void OnResetNightPressed();
    void OnRewardedButtonPressed(int entryIndex);
    void PlayUnlockSound();

    Engine::RoutineHandle loading;
};
