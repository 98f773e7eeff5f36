/*
 * Runs the main menu: it stores the chosen play mode, loads the gameplay scene behind a progress
 * bar, and keeps track of which enemies are unlocked. Preferences are the shared state: the play
 * methods write the mode there before the load starts, and an enemy counts as unlocked only by its
 * stored key, from which the blockers are redrawn. Unlocks come from the night reached or from a
 * rewarded ad, and both store the same key. One live menu at a time holds the instance slot, and
 * one loading routine at a time may run.
 */
#include "game/menu/MenuController.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/platform/Browser.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdsSystem.h"

using namespace Engine;

namespace {

constexpr std::string_view GameplayScene = "Gameplay";

// For optional panels: a handle that is unset or whose object is gone is passed over silently.
void SetShown(const Ref<GameObject>& panel, bool shown) {
    if (GameObject* p = panel.Get()) p->SetActive(shown);
}

}  // namespace

void MenuController::Fields(FieldVisitor& f) {
    f.Field("optionsPanel", optionsPanel);
    f.Field("difficultyPanel", difficultyPanel);
    f.Field("chooseEnemyPanel", chooseEnemyPanel);
    f.Field("loadingPanel", loadingPanel);
    f.Field("loadingSlider", loadingSlider);
    f.Field("easyToggle", easyToggle);
    f.Field("normalToggle", normalToggle);
    f.Field("hardToggle", hardToggle);
    f.Field("difficultyToggleGroup", difficultyToggleGroup);
    f.Field("resetNightButton", resetNightButton);
    f.Field("nightCounterTMP", nightCounterTMP);
    f.Field("audioSource", audioSource);
    f.Field("panelOpenSound", panelOpenSound);
    f.Field("discordLink", discordLink);
    f.Field("enemyUnlocks", enemyUnlocks);
}

const MessageTable* MenuController::Messages() const {
    // These are the handlers reachable by name. The reset and rewarded buttons are missing because
    // OnStart wires them in code.
    static const MessageTable table = MessageTable::Of<MenuController>({
        {"OnPlayButtonPressed", &MenuController::OnPlayButtonPressed},
        {"PlayWithSelectedEnemy", &MenuController::PlayWithSelectedEnemy},
        {"OpenChooseEnemyPanel", &MenuController::OpenChooseEnemyPanel},
        {"CloseChooseEnemyPanel", &MenuController::CloseChooseEnemyPanel},
        {"OnOptionsButtonPressed", &MenuController::OnOptionsButtonPressed},
        {"OnCloseOptionsPressed", &MenuController::OnCloseOptionsPressed},
        {"OnDifficultyButtonPressed", &MenuController::OnDifficultyButtonPressed},
        {"OnCloseDifficultyPanelPressed", &MenuController::OnCloseDifficultyPanelPressed},
        {"OpenDiscordLink", &MenuController::OpenDiscordLink},
        {"RefreshUnlocksByNightAndUI", &MenuController::RefreshUnlocksByNightAndUI},
        {"DebugResetAllEnemyUnlocks", &MenuController::DebugResetAllEnemyUnlocks},
    });
    return &table;
}

// ---------------------------------------------------------------- lifetime

void MenuController::OnCreate() {
    // The first live menu keeps the slot, and a later one destroys its whole owner object, not
    // just this component. A handle to a menu that is gone tests false, so a new menu can take
    // over the slot.
    if (instance && instance.Get() != this) {
        GetWorld().Destroy(Owner());
        return;
    }
    instance = this;
}

void MenuController::OnDestroy() {
    // This menu no longer resolves, so a slot that names no live menu named this one (or another
    // that is gone): either way it is empty now. A slot naming a live menu stays.
    if (!instance) instance.Reset();
}

void MenuController::OnStart() {
    SetShown(loadingPanel, false);
    if (Button* reset = resetNightButton.Get()) {
        reset->onClick.AddListener([self = Ref<MenuController>(this)] {
            if (MenuController* menu = self.Get()) menu->OnResetNightPressed();
        });
    }
    WireRewardedButtons();
    UpdateNightCounter();
    // Must come before the visuals are refreshed: blockers are drawn from the stored unlocks, so
    // the other order would show an enemy unlocked by night as still blocked.
    CheckAutoUnlocksByNight();
    RefreshAllUnlockVisuals();
    StartRoutine(AdDelay());
}

Routine MenuController::AdDelay() {
    co_await Wait::Seconds(InterstitialDelay);
    // Looked up after the wait, so an ads system that appears or goes away in the meantime is
    // handled; without one nothing is shown.
    if (AdsSystem* ads = AdsSystem::_instance.Get()) ads->OnShow_Interstitial();
}

// ---------------------------------------------------------------- play modes and loading

void MenuController::OnPlayButtonPressed() {
    // A press during a load is dropped before the preferences are touched, so it can neither start
    // a second load nor change the mode of the one under way.
    if (loading.IsRunning()) return;
    Preferences& prefs = GetWorld().GetPreferences();
    prefs.SetString(GameModeKey, "Normal");
    prefs.Save();
    StartGame();
}

void MenuController::PlayWithSelectedEnemy(int enemyIndex) {
    if (loading.IsRunning()) return;
    Preferences& prefs = GetWorld().GetPreferences();
    prefs.SetString(GameModeKey, "SpecificEnemy");
    // Stored as given, without a check against the unlock entries.
    prefs.SetInt(SelectedEnemyKey, enemyIndex);
    prefs.Save();
    StartGame();
}

// The handle kept here is what both play methods test, so the guard lifts by itself when the
// routine ends after a failed load.
void MenuController::StartGame() { loading = StartRoutine(LoadSceneAsyncRoutine(std::string(GameplayScene))); }

// The name is taken by value because the routine outlives the call that started it: a reference to
// the caller's temporary string would dangle after the first wait.
Routine MenuController::LoadSceneAsyncRoutine(std::string sceneName) {
    SetShown(loadingPanel, true);
    if (Slider* bar = loadingSlider.Get()) bar->SetValue(0);
    SceneManager* scenes = GetWorld().GetSystem<SceneManager>();
    std::shared_ptr<AsyncOperation> load = scenes ? scenes->LoadSceneAsync(sceneName) : nullptr;
    // A load that fails ends the routine with the panel hidden, so the next press can try again.
    const auto fail = [&] {
        SetShown(loadingPanel, false);
        Log::Error("MenuController: loading '" + sceneName + "' failed");
    };
    if (!load) {
        fail();
        co_return;
    }
    // Holds the finished scene back, so that the bar can be filled and shown before the menu is
    // replaced.
    load->SetAllowSceneActivation(false);
    while (load->Progress() < AsyncOperation::ReadyProgress) {
        // Done while still short of ready means the load failed; without this test the loop would
        // wait forever.
        if (load->IsDone()) {
            fail();
            co_return;
        }
        // The target is progress scaled so that ready equals 1, and the bar moves towards it by at
        // most the frame's seconds. At 0.2 with a target of 0.5, a frame of 0.02 s gives 0.22, so
        // a full sweep takes at least a second.
        if (Slider* bar = loadingSlider.Get())
            bar->SetValue(Math::MoveTowards(bar->Value(), load->Progress() / AsyncOperation::ReadyProgress,
                                            GetTime().DeltaTime()));
        co_await Wait::NextFrame();
    }
    // The load can be ready long before the slowed bar gets there, so the bar jumps to full and
    // LoadedHold keeps it visible.
    if (Slider* bar = loadingSlider.Get()) bar->SetValue(1);
    co_await Wait::Seconds(LoadedHold);
    load->SetAllowSceneActivation(true);
    // A scene that activates unloads the menu with this routine; one that is refused comes back here.
    while (!load->IsDone()) co_await Wait::NextFrame();
    if (load->Failed()) fail();
}

// ---------------------------------------------------------------- panels and the link

void MenuController::OpenChooseEnemyPanel() { SetShown(chooseEnemyPanel, true); }
void MenuController::CloseChooseEnemyPanel() { SetShown(chooseEnemyPanel, false); }
// The options and difficulty panels are required: an unset one is the scene's fault, reported
// by the dead-handle error the event boundary logs.
void MenuController::OnOptionsButtonPressed() { optionsPanel->SetActive(true); }
void MenuController::OnCloseOptionsPressed() { optionsPanel->SetActive(false); }
void MenuController::OnDifficultyButtonPressed() { difficultyPanel->SetActive(true); }
void MenuController::OnCloseDifficultyPanelPressed() { difficultyPanel->SetActive(false); }

void MenuController::OpenDiscordLink() {
    if (Browser* browser = GetWorld().GetSystem<Browser>()) browser->OpenLink(discordLink);
    else Log::Error("MenuController: the world has no browser to open the chat group's link");
}

// ---------------------------------------------------------------- night counter and unlocks

std::string MenuController::PrefKey(int enemyIndex) {
    // The enemy index is appended to the prefix, so index 3 gives the prefix followed by 3.
    // Entries with the same index therefore share one unlock.
    return FormatTemplate("{0}{1}", {EnemyUnlockedKeyPrefix, std::to_string(enemyIndex)});
}

bool MenuController::IsUnlocked(const Preferences& prefs, const EnemyUnlockEntry& entry) {
    // A missing key reads as 0, which is locked; only exactly 1 counts as unlocked.
    return prefs.GetInt(PrefKey(entry.enemyIndex), 0) == 1;
}

void MenuController::WireRewardedButtons() {
    for (std::size_t i = 0; i < enemyUnlocks.size(); ++i) {
        Button* button = enemyUnlocks[i].rewardedButton.Get();
        if (!button) continue;
        // Only what code added earlier goes; the scene's own bindings stay.
        button->onClick.RemoveAllListeners();
        // The position is captured by value, since the loop variable is gone by the time of a
        // click. It is the place in enemyUnlocks, not the entry's enemyIndex, and is checked
        // against the list again on each press.
        button->onClick.AddListener([self = Ref<MenuController>(this), i] {
            if (MenuController* menu = self.Get()) menu->OnRewardedButtonPressed(static_cast<int>(i));
        });
    }
}

void MenuController::UpdateNightCounter() {
    if (Text* counter = nightCounterTMP.Get())
        counter->text = std::to_string(GetWorld().GetPreferences().GetInt(CurrentNightKey, 1));
}

void MenuController::CheckAutoUnlocksByNight() {
    Preferences& prefs = GetWorld().GetPreferences();
    const int night = prefs.GetInt(CurrentNightKey, 1);
    for (const EnemyUnlockEntry& entry : enemyUnlocks) {
        // A required night below 1 counts as 1, so such an entry unlocks at the first check on
        // night 1. One that requires night 3 stays locked on night 2. Entries already unlocked are
        // skipped, which spares a needless save.
        if (night < std::max(1, entry.requiredNight) || IsUnlocked(prefs, entry)) continue;
        prefs.SetInt(PrefKey(entry.enemyIndex), 1);
        prefs.Save();
    }
}

void MenuController::RefreshAllUnlockVisuals() {
    for (const EnemyUnlockEntry& entry : enemyUnlocks) ApplyVisual(entry);
}

void MenuController::ApplyVisual(const EnemyUnlockEntry& entry) {
    // Drawn from the stored key each time, so the blocker is active exactly while the enemy is
    // locked.
    if (GameObject* blocker = entry.blocker.Get()) blocker->SetActive(!IsUnlocked(GetWorld().GetPreferences(), entry));
}

void MenuController::RefreshUnlocksByNightAndUI() {
    CheckAutoUnlocksByNight();
    RefreshAllUnlockVisuals();
}

// Only the night goes back to 1. Stored unlock keys are left alone, so enemies unlocked on later
// nights stay available.
void MenuController::OnResetNightPressed() {
    Preferences& prefs = GetWorld().GetPreferences();
    prefs.SetInt(CurrentNightKey, 1);
    prefs.Save();
    UpdateNightCounter();
    CheckAutoUnlocksByNight();
    RefreshAllUnlockVisuals();
}

void MenuController::OnRewardedButtonPressed(int entryIndex) {
    if (entryIndex < 0 || static_cast<std::size_t>(entryIndex) >= enemyUnlocks.size()) return;
    const EnemyUnlockEntry& entry = enemyUnlocks[static_cast<std::size_t>(entryIndex)];
    Preferences& prefs = GetWorld().GetPreferences();
    // An enemy unlocked since the last redraw costs no ad: its blocker is just brought in line
    // with the stored state.
    if (IsUnlocked(prefs, entry)) {
        ApplyVisual(entry);
        return;
    }
    // With an ads system the unlock happens only inside the reward callback; until that runs, the
    // entry stays locked.
    if (AdsSystem* ads = AdsSystem::_instance.Get()) {
        // The entry is copied: its handles are weak, and the reward may come after the menu is gone.
        ads->OnShow_Reward([&prefs, entry, self = Ref<MenuController>(this)] { Unlock(prefs, entry, self.Get()); });
        return;
    }
    Log::Warning("AdsSystem._instance is null \u2014 unlocking for testing.");
    Unlock(prefs, entry, this);
}

// Works without a live menu: the unlock is stored first, then the blocker is hidden if it still
// exists, and a null menu only means no sound.
void MenuController::Unlock(Preferences& prefs, const EnemyUnlockEntry& entry, MenuController* menu) {
    prefs.SetInt(PrefKey(entry.enemyIndex), 1);
    prefs.Save();
    if (GameObject* blocker = entry.blocker.Get()) blocker->SetActive(false);
    if (menu) menu->PlayUnlockSound();
}

void MenuController::PlayUnlockSound() {
    AudioSource* source = audioSource.Get();
    if (source && panelOpenSound) source->PlayOneShot(panelOpenSound);
}

void MenuController::DebugResetAllEnemyUnlocks() {
    Preferences& prefs = GetWorld().GetPreferences();
    for (const EnemyUnlockEntry& entry : enemyUnlocks) {
        // Deleting the key makes it read as locked again. The night check is not run here, so
        // enemies whose night has been reached stay blocked until the next check unlocks them
        // again.
        prefs.DeleteKey(PrefKey(entry.enemyIndex));
        if (GameObject* blocker = entry.blocker.Get()) blocker->SetActive(true);
    }
    prefs.Save();
    Log::Info("[MenuController] All enemy unlocks were reset. Blockers reactivated.");
}
