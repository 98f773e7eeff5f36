#pragma once
// The night manager of the gameplay scene. It reads the play mode, the night and the difficulty at
// creation, starts the stored night at its first frame (through the T-Rex intro when the T-Rex was
// chosen), counts the hour clock in scaled time, activates one predator a night, runs the catch,
// the death panel and the paid revive, and between nights pauses the game, advances the unlock
// queue and brings on the next night. All timing lives in routines and tweens; there is no frame
// step. The scene's first manager claims Instance; a second one destroys its own object.
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Timeline.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "game/ai/BaseDinoAI.h"
#include "game/night/AudioManager.h"
#include "game/night/PlushSpawnManager.h"
#include "game/player/Player.h"

// A scene object switched on and off by night number.
struct NightlyObject {
    Engine::Ref<Engine::GameObject> target;   // a record without one is skipped
    int activateOnNight = 1;                  // first night on which the target is active
    int deactivateAfterNight = 0;             // last night on which it is active; 0: no last night
    std::vector<int> nightsToDeactivate;      // nights on which it is inactive

    bool IsActive(int currentNight) const;

    void Fields(Engine::FieldVisitor& f) {
        f.Field("target", target);
        f.Field("activateOnNight", activateOnNight);
        f.Field("deactivateAfterNight", deactivateAfterNight);
        f.Field("nightsToDeactivate", nightsToDeactivate);
    }
};

// One reward of the unlock queue. Only the unlock is stored; the percent starts from the scene's
// value each time the gameplay scene loads.
struct UnlockableItem {
    Engine::Ref<Engine::GameObject> targetToActivate;   // the reward, switched on once unlocked
    Engine::Ref<Engine::GameObject> panel;              // the item's progress panel
    Engine::Ref<Engine::Image> progressFill;
    Engine::Ref<Engine::Text> progressText;             // "{0}%"
    Engine::Ref<Engine::Image> lockImage;
    Engine::Ref<Engine::GameObject> unlockedImage;      // switched on once unlocked
    Engine::Ref<Engine::GameObject> unlockedTMP_GO;     // switched on once unlocked
    float currentPercent = 0;                           // 0 to 100
    bool isUnlocked = false;
    Engine::Tween progressTween;
    Engine::Tween lockTween;

    void Fields(Engine::FieldVisitor& f) {
        f.Field("targetToActivate", targetToActivate);
        f.Field("panel", panel);
        f.Field("progressFill", progressFill);
        f.Field("progressText", progressText);
        f.Field("lockImage", lockImage);
        f.Field("unlockedImage", unlockedImage);
        f.Field("unlockedTMP_GO", unlockedTMP_GO);
        f.Field("currentPercent", currentPercent);
    }
};

class GameManager : public Engine::Component {
public:
    static constexpr std::string_view TypeNameText = "GameManager";
    static constexpr std::string_view NightPreferenceKey = "CurrentNight";

    // The loaded gameplay scene's manager; test it for presence first where no gameplay scene may
    // be loaded. Never cleared: a manager destroyed with its scene reads as absent.
    static const Engine::Ref<GameManager>& Instance() { return instance; }

    // ---- the predators' side
    // The attacker has reached the player: the clock stops, the attacker is paused and its
    // jumpscare plays, then the death panel. Ignored while the player is dead, once the night is
    // completed and while the next night is being brought on.
    void StartJumpscare(BaseDinoAI* attacker);
    bool IsPlayerDead() const { return isPlayerDead; }

    // ---- scene bindings
    // Counts one doll; the night is completed when the count reaches the quota while it runs.
    void Collect();
    void OpenConfigPanel();
    void CloseConfigPanel();
    // The revive button: asks for a rewarded ad while the player is dead.
    void Revive();
    // The revive ad has paid: the same night resumes at the time of the catch with a new predator.
    void ReviveRewarded();
    // Back to the menu, at normal speed.
    void MenuReturn();
    void ShowDeathUI();
    // The next-night button.
    void ForceNextNight();
    // The unlock bonus button's action, for scene bindings.
    void ApplyRewardedBonus();

    const Engine::MessageTable* Messages() const override;
    void Fields(Engine::FieldVisitor& f) override;

    Engine::Ref<AudioManager> audioManager;
    int dollsCollected = 0;
    Engine::Ref<Engine::GameObject> configPanel;
    // Every predator placed in the scene, inactive at first; a position in this list is the
    // enemy's id for the menu's choice.
    std::vector<Engine::Ref<BaseDinoAI>> sceneEnemies;
    std::vector<Engine::Ref<Engine::GameObject>> spawnPoints;
    Engine::Ref<Engine::Timeline> tRexIntroCutscene;
    int tRexEnemyIndex = 0;   // position of the T-Rex in sceneEnemies
    std::vector<Engine::Ref<Engine::GameObject>> uiToDisableDuringCutscene;
    Engine::Ref<Engine::Camera> playerCamera;
    Engine::Ref<Engine::GameObject> deathPanel;
    Engine::Ref<Engine::Button> menuButton;
    Engine::Ref<Engine::Button> restartButton;
    Engine::Ref<Engine::Button> closeConfigButton;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    static constexpr std::string_view GameModeKey = "GameMode";
    static constexpr std::string_view SelectedEnemyKey = "SelectedEnemyIndex";
    static constexpr std::string_view UnlockItemKeyPrefix = "UnlockItemStatus_";

    // Doll quota by difficulty level.
    static int QuotaFor(int difficultyLevel);

    bool CheckRequiredReferences();
    void StartNight();
    Engine::Routine NightCycle(float startTime, bool showPanelAnimation);
    void ShowNightPanelAtStart();
    void UpdateHourText(int hour);
    Engine::Routine TRexIntroSequence();
    void ApplyNightlyToggles();
    void OnNightCompleted();
    void ShowNightNumber();
    void UpdateDollCounter();
    void PlayNightStartClip();
    // Shows the overlay at `alpha` with its running tweens completed first, so that a night card's
    // completion cannot switch it off again.
    void ShowOverlay(float alpha);

    // ---- between nights
    bool HasUnlockPending() const {
        return currentUnlockIndex >= 0 && currentUnlockIndex < static_cast<int>(unlockQueue.size());
    }
    void LoadAndApplyUnlockData();
    void NormalizeUnlockIndex();
    void HideAllUnlockPanels();
    void UpdateCurrentUnlockUI(bool forceInstant);
    void UpdateItemUI(UnlockableItem& item, bool forceInstant);
    void UpdateRewardedBonusLabel(float bonusPercent);
    Engine::Routine HandleNightCompletionFlow();
    Engine::Routine EndNightTransition_WithAnnouncementAndNightCard();
    // Covers the screen with the overlay, fading in over real time.
    Engine::Routine FadeOverlayIn();
    void PrepareNextNightContent();
    void PauseGameBetweenNights();
    void ResumeGameTime();
    void RefreshUnlockPanelsVisibility();
    void DeactivateCurrentItemPanel();
    void SetRewardedInteractable(bool value);
    void OnRewardedButtonClicked();
    // A bonus ad has paid for the request numbered `request`, made for the item at `itemIndex`.
    void OnBonusPaid(int request, int itemIndex);
    void ApplyRewardedBonusInternal();
    void AddBonus(UnlockableItem& item, int itemIndex);
    void CompleteCurrentUnlock_NoAdvance();
    void Unlock(UnlockableItem& item, int itemIndex);

    void SpawnNewEnemy();
    void SpawnRandomEnemy();
    void ActivateEnemy(BaseDinoAI& enemy);
    void DespawnAllEnemies();
    Engine::Routine WaitForJumpscare(Engine::Ref<Engine::Timeline> timeline, Engine::Ref<Engine::GameObject> parent);

    Engine::Ref<Engine::Text> dolls;
    Engine::Ref<Engine::Text> hourTMP;
    Engine::Ref<Engine::Text> nightTMP;
    Engine::Ref<Engine::CanvasGroup> nightPanelGroup;   // the night overlay carrying the night card
    Engine::Ref<Engine::AudioSource> sfxSource;
    Engine::AssetRef<Engine::AudioClip> nightStartClip;
    Engine::AssetRef<Engine::AudioClip> nightEndClip;
    Engine::Ref<Engine::GameObject> nightAnnouncementPanel;
    float announcementDuration = 1.2f;   // seconds the end-of-night announcement stays
    float nightDuration = 120;           // seconds of scaled time
    int hoursInNight = 6;
    Engine::Ref<PlushSpawnManager> plushSpawnManager;
    Engine::Ref<Engine::GameObject> playerResetPosition;
    Engine::Ref<Strider::Player> playerController;
    std::vector<NightlyObject> nightlyItems;
    std::vector<NightlyObject> nightlyNpcs;

    bool isPlayerDead = false;
    int totalPlushesRequired = 7;
    Engine::RoutineHandle nightRoutine;
    bool nightActive = false;
    int currentNight = 1;
    float hourInterval = 20;
    float nightElapsedTime = 0;   // scaled seconds into the night; a revive resumes from it
    bool isTransitioning = false;
    std::string currentGameMode;

    std::vector<UnlockableItem> unlockQueue;
    Engine::Ref<Engine::Button> nextNightButton;
    Engine::Ref<Engine::Button> rewardedButton;
    Engine::Ref<Engine::Text> rewardedBonusTMP;
    int currentUnlockIndex = 0;
    bool hasCompletedAtLeastOneNight = false;
    bool nightCompleted = false;
    bool rewardedProcessing = false;
    bool rewardedUsedThisNight = false;
    Engine::RoutineHandle nightEndFlowCo;
    bool pendingAdvanceToNextItem = false;
    // The unlock step of this night's pause is done: the next-night button may now be used, so
    // the index can never move on before the step it depends on.
    bool nextNightAllowed = false;
    // Numbers bonus requests; a reward for an older one than the latest, or one that lapsed when
    // the next night was prepared, goes to the item it was asked for and nothing else.
    int bonusRequest = 0;

    static inline Engine::Ref<GameManager> instance;
};
