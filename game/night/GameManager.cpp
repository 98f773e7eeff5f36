/*
 * Runs the nights of the gameplay scene. A clock counts each night, which ends when the time is up
 * or the doll quota is met; the completion flow then stops time, adds progress to the current
 * reward and waits for the next-night press, whose transition prepares the next night and starts a
 * new clock. A catch stops the clock and leads to the death panel, and a revive resumes from
 * nightElapsedTime. The flags nightActive, nightCompleted, isTransitioning and isPlayerDead decide
 * which path may begin, so they are set before the routine they guard is started.
 */
#include "game/night/GameManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterMover.h"
#include "engine/platform/RatePrompt.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/AdsSystem.h"
#include "game/night/DifficultyManager.h"

using namespace Engine;

namespace {

// The stored mode in which the player's chosen enemy is used; with another value the enemy is
// drawn at random.
constexpr std::string_view SpecificEnemyMode = "SpecificEnemy";
constexpr float DefaultNightDuration = 120;
constexpr int DefaultHoursInNight = 6;
// Seconds the opening night card stays opaque before it fades.
constexpr float NightCardHold = 2.5f;
constexpr float FadeInSeconds = 0.5f;
constexpr float FadeOutSeconds = 0.4f;
constexpr float UnlockStepDelay = 1.5f;      // real seconds of the pause before a night's progress
constexpr float NightProgress = 8;           // percent a completed night adds to the current reward
constexpr float BonusProgress = 19;          // percent the paid bonus adds, once a night
constexpr float ProgressFillSeconds = 0.25f;
// Floor for announcementDuration: a zero or negative scene value still shows the announcement for
// 0.2 s.
constexpr float MinimumAnnouncement = 0.2f;
// Real seconds the next night's card stays up after time has resumed.
constexpr float NextNightCardSeconds = 3;

// Halves go to the even neighbour, as the progress texts show them.
std::string Percent(float value) { return FormatNumber(static_cast<int>(std::nearbyint(value))) + "%"; }

// Moves an image's fill to a target. The image's earlier tween is killed first, so two never drive
// the same fill, and a duration of 0 writes the target at once. The tween ignores the time scale,
// because rewards fill while the game is paused at scale 0.
void FillTo(const Ref<Image>& image, Tween& tween, float target, float duration) {
    Image* fill = image.Get();
    if (!fill) return;
    tween.Kill(false);
    tween.Clear();
    fill->SetFillAmount(Math::Clamp01(fill->FillAmount()));
    if (duration <= 0) {
        fill->SetFillAmount(target);
        return;
    }
    tween = TweenFillAmount(*fill, target, duration).SetEase(Ease::OutQuad).SetUpdate(true);
}

void SetActive(const Ref<GameObject>& object, bool value) {
    if (GameObject* o = object.Get()) o->SetActive(value);
}

void SetOwnerActive(const Ref<Button>& button, bool value) {
    if (Button* b = button.Get()) b->Owner().SetActive(value);
}

}  // namespace

// Both ends of the range are included: with activateOnNight 3 and deactivateAfterNight 5 the
// object is on for nights 3, 4 and 5. A deactivateAfterNight below 1 means no last night, and the
// listed nights are taken out of the range.
bool NightlyObject::IsActive(int night) const {
    if (night < activateOnNight) return false;
    if (deactivateAfterNight >= 1 && night > deactivateAfterNight) return false;
    return std::find(nightsToDeactivate.begin(), nightsToDeactivate.end(), night) == nightsToDeactivate.end();
}

// Takes the level as a plain integer because the stored value is not range-checked: Medium (1) and
// values outside the enum both get 7 dolls.
int GameManager::QuotaFor(int difficultyLevel) {
    switch (difficultyLevel) {
        case 0: return 5;
        case 2: return 9;
        case 3: return 10;
        default: return 7;
    }
}

// ---------------------------------------------------------------- creation and first frame

void GameManager::OnCreate() {
    // A duplicate leaves before it reads settings or binds buttons; OnStart tests the instance
    // again for the same reason.
    if (instance && instance.Get() != this) {
        GetWorld().Destroy(Owner());
        return;
    }
    instance = this;

    const Preferences& prefs = GetWorld().GetPreferences();
    currentGameMode = prefs.GetString(GameModeKey, "Normal");
    // The stored night is where play continues; a player with nothing stored begins at night 1.
    currentNight = prefs.GetInt(NightPreferenceKey, 1);

    int level = static_cast<int>(DifficultyManager::Difficulty::Medium);
    if (const DifficultyManager* difficulty = DifficultyManager::Instance().Get())
        level = static_cast<int>(difficulty->GetCurrentDifficulty());
    else
        Log::Warning("GameManager: no DifficultyManager in the run; the Medium doll quota is used");
    totalPlushesRequired = QuotaFor(level);

    CheckRequiredReferences();

    // Listeners hold the manager weakly: a button may outlive it.
    const auto listen = [self = Ref<GameManager>(this)](const Ref<Button>& button, void (GameManager::*handler)()) {
        if (Button* b = button.Get())
            b->onClick.AddListener([self, handler] {
                if (GameManager* m = self.Get()) (m->*handler)();
            });
    };
    listen(menuButton, &GameManager::MenuReturn);
    listen(restartButton, &GameManager::Revive);
    listen(closeConfigButton, &GameManager::CloseConfigPanel);

    // Must come before hourInterval is derived: zero hours would divide by zero, and a night
    // without length would have no hours to count.
    if (nightDuration <= 0 || hoursInNight <= 0) {
        Log::Error("GameManager: a night of " + FormatNumber(nightDuration) + " s in " + FormatNumber(hoursInNight) +
                   " hours cannot be counted; " + FormatNumber(DefaultNightDuration) + " s in " +
                   FormatNumber(DefaultHoursInNight) + " hours are used");
        nightDuration = DefaultNightDuration;
        hoursInNight = DefaultHoursInNight;
    }
    // The default night of 120 s in 6 hours gives 20 s an hour.
    hourInterval = nightDuration / static_cast<float>(hoursInNight);
    listen(nextNightButton, &GameManager::ForceNextNight);
    listen(rewardedButton, &GameManager::OnRewardedButtonClicked);

    // The order matters: the stored flags are loaded first, the index then skips the entries they
    // mark as unlocked, and only after that is the current entry known and drawn.
    LoadAndApplyUnlockData();
    NormalizeUnlockIndex();
    HideAllUnlockPanels();
    UpdateCurrentUnlockUI(true);
    if (Button* bonus = rewardedButton.Get()) {
        bonus->Owner().SetActive(true);
        // Visible but not usable until a night has been completed and its progress step has run.
        bonus->interactable = false;
    }
    UpdateRewardedBonusLabel(BonusProgress);
}

// Logs each unset reference instead of stopping at the first, so one run reports them together. It
// aborts nothing; the code that uses these references tests them again.
bool GameManager::CheckRequiredReferences() {
    bool complete = true;
    const auto require = [&](const RefBase& ref, std::string_view field) {
        if (ref) return;
        Log::Error("GameManager on " + Owner().Path() + ": '" + std::string(field) + "' is not set; its step is skipped");
        complete = false;
    };
    require(audioManager, "audioManager");
    require(dolls, "dolls");
    require(configPanel, "configPanel");
    require(hourTMP, "hourTMP");
    require(nightTMP, "nightTMP");
    require(nightPanelGroup, "nightPanelGroup");
    require(deathPanel, "deathPanel");
    require(menuButton, "menuButton");
    require(restartButton, "restartButton");
    require(closeConfigButton, "closeConfigButton");
    return complete;
}

void GameManager::OnStart() {
    if (instance.Get() != this) return;   // a duplicate on its way out
    if (AdsSystem* ads = AdsSystem::_instance.Get()) ads->OnShow_Interstitial();
    UpdateDollCounter();
    StartNight();
}

// Picks the opening of the first night. The cutscene sequence spawns, applies the toggles and
// starts the clock itself once the cutscene is over, so this method returns without doing any of
// it.
void GameManager::StartNight() {
    const int selected = GetWorld().GetPreferences().GetInt(SelectedEnemyKey, -1);
    if (currentGameMode == SpecificEnemyMode && selected == tRexEnemyIndex && tRexIntroCutscene) {
        StartRoutine(TRexIntroSequence());
        return;
    }
    if (PlushSpawnManager* spawner = plushSpawnManager.Get()) spawner->SpawnDocuments();
    SpawnNewEnemy();
    ApplyNightlyToggles();
    PlayNightStartClip();
    nightElapsedTime = 0;
    nightRoutine = StartRoutine(NightCycle(0, true));
}

// ---------------------------------------------------------------- the clock

Routine GameManager::NightCycle(float startTime, bool showPanelAnimation) {
    nightActive = true;
    // A revive passes the time already played, so the card opens only for a clock that starts at
    // zero. Callers that have the overlay up already pass false.
    if (startTime == 0 && showPanelAnimation) ShowNightPanelAtStart();
    // Resumes the hour that matches the start time: with 20 s hours, a revive at 50 s shows hour 2
    // again.
    int hour = static_cast<int>(std::floor(startTime / hourInterval));
    UpdateHourText(hour);
    float elapsed = startTime;
    while (elapsed < nightDuration) {
        // Lets the clock end by itself when the flag was cleared while it waited for the frame.
        if (!nightActive) co_return;
        co_await Wait::NextFrame();
        elapsed += GetTime().DeltaTime();
        nightElapsedTime = elapsed;
        // Hours follow the elapsed time rather than a second running sum, which would fall a hair
        // short of the last hour; still one hour a frame, so a long frame's remainder carries.
        const bool hourDue = hour < static_cast<int>(std::floor(elapsed / hourInterval)) ||
                             (elapsed >= nightDuration && hour < hoursInNight);
        // With 20 s hours, a long frame that takes elapsed from 39 to 61 moves hour 1 to 2 now and
        // to 3 in the next frame.
        if (hourDue) {
            ++hour;
            if (hour <= hoursInNight) UpdateHourText(hour);
        }
    }
    // Running out of time completes the night whatever the doll count. The flag is tested again
    // because it may have been cleared during the last wait.
    if (nightActive) OnNightCompleted();
}

// Counts from "0 AM" at the start to "6 AM" at the end of a six-hour night.
void GameManager::UpdateHourText(int hour) {
    if (Text* t = hourTMP.Get()) t->text = FormatTemplate("{0} AM", {FormatNumber(hour)});
}

void GameManager::ShowNightNumber() {
    if (Text* t = nightTMP.Get()) t->text = FormatTemplate("Night {0}", {FormatNumber(currentNight)});
}

void GameManager::UpdateDollCounter() {
    if (Text* t = dolls.Get())
        t->text = FormatTemplate("{0}/{1}", {FormatNumber(dollsCollected), FormatNumber(totalPlushesRequired)});
}

void GameManager::PlayNightStartClip() {
    if (AudioSource* source = sfxSource.Get(); source && nightStartClip) source->PlayOneShot(nightStartClip);
}

// Tweens on the overlay are killed before it is shown: the opening card's sequence would otherwise
// go on changing the alpha set here and then hide the object in its completion callback.
void GameManager::ShowOverlay(float alpha) {
    CanvasGroup* group = nightPanelGroup.Get();
    if (!group) return;
    KillTweens(*group, true);
    group->Owner().SetActive(true);
    group->SetAlpha(alpha);
}

void GameManager::ShowNightPanelAtStart() {
    ShowNightNumber();
    ShowOverlay(1);
    CanvasGroup* group = nightPanelGroup.Get();
    if (!group) return;
    // SetTarget ties the whole sequence to the group, which is how ShowOverlay finds and kills it.
    // Left alone, the card holds for 2.5 s, fades for 0.4 s and is hidden after 2.9 s.
    TweenSequence(GetWorld())
        .SetTarget(*group)
        .AppendInterval(NightCardHold)
        .Append(TweenAlpha(*group, 0, FadeOutSeconds))
        .OnComplete([g = Ref<CanvasGroup>(group)] {
            if (CanvasGroup* c = g.Get()) c->Owner().SetActive(false);
        });
}

// Opens the night with a cutscene. The interface and the player are off while it plays, the
// overlay covers the change from cutscene to game, and the night is set up behind it before the
// player gets control.
Routine GameManager::TRexIntroSequence() {
    for (const Ref<GameObject>& ui : uiToDisableDuringCutscene) SetActive(ui, false);
    if (Strider::Player* p = playerController.Get()) p->SetEnabled(false);
    float cutsceneLength = 0;
    if (Timeline* cutscene = tRexIntroCutscene.Get()) {
        cutscene->Owner().SetActive(true);
        cutscene->Play();
        cutsceneLength = cutscene->duration;
    }
    // Leaves the cutscene's last second for the overlay: a 10 s timeline waits 9 s here, then the
    // overlay fades in for 0.5 s and holds for 0.5 s. A cutscene of a second or less waits 0 s.
    co_await Wait::Seconds(std::max(0.0f, cutsceneLength - 1));

    ShowOverlay(0);
    if (CanvasGroup* group = nightPanelGroup.Get()) TweenAlpha(*group, 1, FadeInSeconds);
    co_await Wait::Seconds(1);

    if (Timeline* cutscene = tRexIntroCutscene.Get()) cutscene->Owner().SetActive(false);
    if (PlushSpawnManager* spawner = plushSpawnManager.Get()) spawner->SpawnDocuments();
    // Activates the entry directly instead of going through SpawnNewEnemy, so an index out of
    // range or an empty slot places no enemy rather than a random one.
    if (tRexEnemyIndex >= 0 && tRexEnemyIndex < static_cast<int>(sceneEnemies.size()))
        if (BaseDinoAI* trex = sceneEnemies[static_cast<std::size_t>(tRexEnemyIndex)].Get()) ActivateEnemy(*trex);
    ApplyNightlyToggles();
    PlayNightStartClip();
    ShowNightNumber();
    // No card animation, since the overlay is already opaque with the night number on it; it is
    // faded out below while the clock runs.
    nightRoutine = StartRoutine(NightCycle(0, false));
    if (Strider::Player* p = playerController.Get()) p->SetEnabled(true);
    for (const Ref<GameObject>& ui : uiToDisableDuringCutscene) SetActive(ui, true);

    if (CanvasGroup* group = nightPanelGroup.Get()) {
        const Tween fade = TweenAlpha(*group, 0, FadeOutSeconds);
        co_await fade.WaitForCompletion();
    }
    if (CanvasGroup* group = nightPanelGroup.Get()) group->Owner().SetActive(false);
}

// Writes on as well as off, so a target is right whatever state the last night left it in. When
// two records share a target the later one decides, with the items applied before the NPCs.
void GameManager::ApplyNightlyToggles() {
    for (const auto* list : {&nightlyItems, &nightlyNpcs})
        for (const NightlyObject& record : *list)
            if (GameObject* target = record.target.Get()) target->SetActive(record.IsActive(currentNight));
}

// ---------------------------------------------------------------- dolls and the end of a night

void GameManager::Collect() {
    dollsCollected = std::max(0, dollsCollected + 1);
    UpdateDollCounter();
    // With a quota of 7 the seventh doll ends the night at once, without waiting for the clock. A
    // doll picked up while nightActive is false raises the counter but ends nothing.
    if (nightActive && dollsCollected >= totalPlushesRequired && !nightCompleted) OnNightCompleted();
}

// Ends the night for both the clock and the last doll. From here until PrepareNextNightContent
// clears it, nightCompleted refuses a second completion by dolls and a catch.
void GameManager::OnNightCompleted() {
    hasCompletedAtLeastOneNight = true;
    nightCompleted = true;
    nightActive = false;
    if (nightRoutine) {
        StopRoutine(nightRoutine);
        nightRoutine.Clear();
    }
    // Keeps ForceNextNight from acting until the completion flow has added this night's progress.
    nextNightAllowed = false;
    // Two flows side by side would each add progress, so an earlier one is stopped.
    if (nightEndFlowCo) StopRoutine(nightEndFlowCo);
    nightEndFlowCo = StartRoutine(HandleNightCompletionFlow());
}

void GameManager::OpenConfigPanel() { SetActive(configPanel, true); }

void GameManager::CloseConfigPanel() { SetActive(configPanel, false); }

// ---------------------------------------------------------------- between nights

void GameManager::LoadAndApplyUnlockData() {
    const Preferences& prefs = GetWorld().GetPreferences();
    for (std::size_t i = 0; i < unlockQueue.size(); ++i) {
        UnlockableItem& item = unlockQueue[i];
        // The entry's position in the queue is part of its key, and Unlock builds the same one.
        // Reordering the queue in the scene would hand a stored unlock to a different reward.
        item.isUnlocked = prefs.GetInt(std::string(UnlockItemKeyPrefix) + std::to_string(i), 0) == 1;
        if (!item.isUnlocked) continue;
        SetActive(item.targetToActivate, true);
        SetActive(item.unlockedImage, true);
        SetActive(item.unlockedTMP_GO, true);
    }
}

// Moves the index forward past unlocked entries and never back: with entries 0 and 1 unlocked,
// index 0 becomes 2. HasUnlockPending bounds the loop, so it has to turn false once the index is
// past the end.
void GameManager::NormalizeUnlockIndex() {
    currentUnlockIndex = std::max(currentUnlockIndex, 0);
    while (HasUnlockPending() && unlockQueue[static_cast<std::size_t>(currentUnlockIndex)].isUnlocked) ++currentUnlockIndex;
    HideAllUnlockPanels();
}

void GameManager::HideAllUnlockPanels() {
    for (const UnlockableItem& item : unlockQueue) SetActive(item.panel, false);
}

void GameManager::UpdateCurrentUnlockUI(bool forceInstant) {
    if (!HasUnlockPending()) return;
    UnlockableItem& item = unlockQueue[static_cast<std::size_t>(currentUnlockIndex)];
    // A full reward has no room for the bonus, so its button goes away.
    if (item.currentPercent >= 100) SetOwnerActive(rewardedButton, false);
    UpdateItemUI(item, forceInstant);
}

// A reward at 27 % (one night's 8 and one bonus of 19) shows "27%" and leaves both images filled
// to 0.73.
void GameManager::UpdateItemUI(UnlockableItem& item, bool forceInstant) {
    // Both images empty as the reward fills: full at 0 %, empty at 100 %.
    const float target = 1 - Math::Clamp01(item.currentPercent / 100);
    if (Text* text = item.progressText.Get()) text->text = Percent(item.currentPercent);
    const float duration = forceInstant ? 0 : ProgressFillSeconds;
    FillTo(item.progressFill, item.progressTween, target, duration);
    FillTo(item.lockImage, item.lockTween, target, duration);
}

// A bonus of 19 reads "+19%"; 0 leaves the label empty, which is how a used bonus is shown.
void GameManager::UpdateRewardedBonusLabel(float bonusPercent) {
    Text* label = rewardedBonusTMP.Get();
    if (!label) return;
    // Built by appending: GCC 12 reports a false overlap for "literal" + temporary string.
    label->text.clear();
    if (bonusPercent > 0) label->text.append("+").append(Percent(bonusPercent));
}

// From here until ResumeGameTime, waits have to count real seconds and tweens have to ignore the
// time scale, or they would not end.
void GameManager::PauseGameBetweenNights() {
    GetTime().SetTimeScale(0);
    if (Strider::Player* p = playerController.Get()) p->SetEnabled(false);
}

// Sets the scale to 1 instead of restoring an earlier one, so the two pauses on the way to the
// next night, one in the completion flow and one in the transition, need only one resume.
void GameManager::ResumeGameTime() {
    GetTime().SetTimeScale(1);
    if (Strider::Player* p = playerController.Get()) p->SetEnabled(true);
}

// Fades the overlay from clear to opaque. It ignores the time scale because the transition may run
// it with time already stopped, where a scaled fade would keep its caller waiting for ever.
// Without an overlay it returns at once.
Routine GameManager::FadeOverlayIn() {
    ShowOverlay(0);
    if (CanvasGroup* group = nightPanelGroup.Get()) {
        const Tween fade = TweenAlpha(*group, 1, FadeInSeconds).SetUpdate(true);
        co_await fade.WaitForCompletion();
    }
}

// The pause after a night. With a reward pending it shows that reward, adds the night's progress
// and leaves the next step to the button; with none left it runs the transition to the next night
// directly.
Routine GameManager::HandleNightCompletionFlow() {
    co_await Wait::For(StartRoutine(FadeOverlayIn()));
    // Time stops only after the overlay has finished its fade.
    PauseGameBetweenNights();
    // Needed again here: a bonus paid late may have unlocked the current entry since the index was
    // last moved.
    NormalizeUnlockIndex();
    if (!HasUnlockPending()) {
        HideAllUnlockPanels();
        co_await Wait::For(StartRoutine(EndNightTransition_WithAnnouncementAndNightCard()));
        co_return;
    }

    RefreshUnlockPanelsVisibility();
    // Shown at once but usable only after this night's progress step.
    if (Button* next = nextNightButton.Get()) {
        next->Owner().SetActive(true);
        next->interactable = false;
    }
    if (Button* bonus = rewardedButton.Get()) {
        bonus->Owner().SetActive(true);
        bonus->interactable = false;
    }
    UpdateRewardedBonusLabel(BonusProgress);
    co_await Wait::RealSeconds(UnlockStepDelay);

    UnlockableItem& item = unlockQueue[static_cast<std::size_t>(currentUnlockIndex)];
    // At 8 % a night and with no bonus a reward fills on the 13th night: twelve nights give 96,
    // and the clamp turns 104 into 100.
    item.currentPercent = std::clamp(item.currentPercent + NightProgress, 0.0f, 100.0f);
    UpdateCurrentUnlockUI(false);
    if (item.currentPercent >= 100) {
        item.currentPercent = 100;
        UpdateCurrentUnlockUI(true);
        CompleteCurrentUnlock_NoAdvance();
    } else if (!rewardedUsedThisNight && HasUnlockPending()) {
        // The bonus is offered only for a reward that is still incomplete and on which this
        // night's bonus has not been spent.
        SetRewardedInteractable(true);
    }

    // Set before either branch below, because ForceNextNight returns while it is false.
    nextNightAllowed = true;
    if (Button* next = nextNightButton.Get()) next->interactable = true;
    else ForceNextNight();   // nothing to press: go on as a press would
}

// Shows at most one panel, that of the current locked entry, and only in the pause after a
// completed night; the others are hidden.
void GameManager::RefreshUnlockPanelsVisibility() {
    const bool showCurrent = hasCompletedAtLeastOneNight && HasUnlockPending() && nightCompleted;
    for (std::size_t i = 0; i < unlockQueue.size(); ++i) {
        const UnlockableItem& item = unlockQueue[i];
        SetActive(item.panel, showCurrent && static_cast<int>(i) == currentUnlockIndex && !item.isUnlocked);
    }
}

// Finds the panel through the current index, so it has to run before the index moves on.
void GameManager::DeactivateCurrentItemPanel() {
    if (HasUnlockPending()) SetActive(unlockQueue[static_cast<std::size_t>(currentUnlockIndex)].panel, false);
    else HideAllUnlockPanels();
}

// A button that is hidden keeps its state.
void GameManager::SetRewardedInteractable(bool value) {
    Button* bonus = rewardedButton.Get();
    if (bonus && bonus->Owner().ActiveInHierarchy()) bonus->interactable = value;
}

// Takes the same path as a press of the button, so the same guards and the same ad apply.
void GameManager::ApplyRewardedBonus() { OnRewardedButtonClicked(); }

// Asks for an ad that pays the bonus. rewardedProcessing refuses further presses while the payment
// is open, and the reward's index is kept with the request because the current index may have
// moved on by the time the ad pays.
void GameManager::OnRewardedButtonClicked() {
    if (rewardedProcessing || rewardedUsedThisNight || !HasUnlockPending()) return;
    rewardedProcessing = true;
    SetRewardedInteractable(false);
    // Numbers the requests so that a late payment can be told from a new one: if request 1 is
    // still unpaid when a later night asks for request 2, the payment of 1 no longer matches and
    // is handled as lapsed.
    const int request = ++bonusRequest;
    const int itemIndex = currentUnlockIndex;
    AdsSystem* ads = AdsSystem::_instance.Get();
    if (!ads) {
        Log::Warning("GameManager: no ad manager in the run; the unlock bonus is granted without an ad");
        OnBonusPaid(request, itemIndex);
        return;
    }
    ads->OnShow_Reward([self = Ref<GameManager>(this), request, itemIndex] {
        if (GameManager* manager = self.Get()) manager->OnBonusPaid(request, itemIndex);
    });
}

void GameManager::OnBonusPaid(int request, int itemIndex) {
    if (!rewardedProcessing || request != bonusRequest) {
        // Lapsed: the item it was asked for still gains it, and the night now running is left alone.
        if (itemIndex >= 0 && itemIndex < static_cast<int>(unlockQueue.size()))
            AddBonus(unlockQueue[static_cast<std::size_t>(itemIndex)], itemIndex);
        // Leaves before the flags below are touched, so the bonus of the present night can still
        // be used.
        return;
    }
    ApplyRewardedBonusInternal();
    rewardedProcessing = false;
    // Marks the bonus as spent until PrepareNextNightContent clears it for the next night.
    rewardedUsedThisNight = true;
    SetOwnerActive(rewardedButton, false);
    UpdateRewardedBonusLabel(0);
}

// Adds the bonus to the current entry. If that fills it, the entry is unlocked and marked to be
// passed at the next transition.
void GameManager::ApplyRewardedBonusInternal() {
    if (!HasUnlockPending()) return;
    UnlockableItem& item = unlockQueue[static_cast<std::size_t>(currentUnlockIndex)];
    item.currentPercent = std::clamp(item.currentPercent + BonusProgress, 0.0f, 100.0f);
    UpdateCurrentUnlockUI(false);
    if (item.currentPercent >= 100) {
        item.currentPercent = 100;
        UpdateCurrentUnlockUI(true);
        CompleteCurrentUnlock_NoAdvance();
    }
}

// Pays a lapsed bonus to the entry it was asked for: one at 85 % reaches 104, is clamped to 100
// and unlocks. It leaves the button and pendingAdvanceToNextItem alone, since they belong to the
// present night, and an entry unlocked meanwhile gains nothing.
void GameManager::AddBonus(UnlockableItem& item, int itemIndex) {
    if (item.isUnlocked) return;
    item.currentPercent = std::clamp(item.currentPercent + BonusProgress, 0.0f, 100.0f);
    UpdateItemUI(item, false);
    if (item.currentPercent >= 100) {
        item.currentPercent = 100;
        UpdateItemUI(item, true);
        Unlock(item, itemIndex);
    }
}

// Leaves currentUnlockIndex on the finished entry, so its panel stays up at 100 % until
// ForceNextNight hides it and moves on.
void GameManager::CompleteCurrentUnlock_NoAdvance() {
    Unlock(unlockQueue[static_cast<std::size_t>(currentUnlockIndex)], currentUnlockIndex);
    pendingAdvanceToNextItem = true;
    SetOwnerActive(rewardedButton, false);
}

// Shows the reward and saves it at once, so that LoadAndApplyUnlockData finds it at the next visit
// to the scene.
void GameManager::Unlock(UnlockableItem& item, int itemIndex) {
    SetActive(item.targetToActivate, true);
    SetActive(item.unlockedImage, true);
    SetActive(item.unlockedTMP_GO, true);
    item.isUnlocked = true;
    Preferences& prefs = GetWorld().GetPreferences();
    prefs.SetInt(std::string(UnlockItemKeyPrefix) + std::to_string(itemIndex), 1);
    prefs.Save();
}

// Leaves the pause for the next night. It acts only after the completed night's progress step, and
// the two flags changed first make a second press during the transition do nothing.
void GameManager::ForceNextNight() {
    if (isTransitioning || !nightCompleted || !nextNightAllowed) return;
    nextNightAllowed = false;
    isTransitioning = true;
    if (AdsSystem* ads = AdsSystem::_instance.Get()) ads->OnShow_Interstitial();
    DeactivateCurrentItemPanel();
    // Only past the item that unlocked: a bonus paid during the transition unlocks an item that
    // the next pause already passes, and moving on again there would skip the one after it.
    if (pendingAdvanceToNextItem) {
        pendingAdvanceToNextItem = false;
        if (HasUnlockPending() && unlockQueue[static_cast<std::size_t>(currentUnlockIndex)].isUnlocked) ++currentUnlockIndex;
    }
    // Passes entries that a late bonus has unlocked further along the queue.
    NormalizeUnlockIndex();
    SetOwnerActive(nextNightButton, false);
    StartRoutine(EndNightTransition_WithAnnouncementAndNightCard());
}

Routine GameManager::EndNightTransition_WithAnnouncementAndNightCard() {
    // Set here as well, because the completion flow comes straight to this routine when no reward
    // is pending.
    isTransitioning = true;
    co_await Wait::For(StartRoutine(FadeOverlayIn()));

    PauseGameBetweenNights();
    SetActive(nightAnnouncementPanel, true);
    if (AudioSource* source = sfxSource.Get(); source && nightEndClip) source->PlayOneShot(nightEndClip);
    // Counts real seconds, since the time scale is 0 here.
    co_await Wait::RealSeconds(std::max(MinimumAnnouncement, announcementDuration));

    SetActive(nightAnnouncementPanel, false);
    // The next night is prepared while time is stopped, and the card gets its new number only
    // after currentNight has been raised.
    PrepareNextNightContent();
    ShowNightNumber();
    ResumeGameTime();
    // The world already moves behind the card for these 3 s and the 0.4 s fade, but the night's
    // clock has not started and isTransitioning still refuses a catch.
    co_await Wait::RealSeconds(NextNightCardSeconds);

    if (CanvasGroup* group = nightPanelGroup.Get()) {
        const Tween fade = TweenAlpha(*group, 0, FadeOutSeconds).SetUpdate(true);
        co_await fade.WaitForCompletion();
    }
    if (CanvasGroup* group = nightPanelGroup.Get()) group->Owner().SetActive(false);
    nightElapsedTime = 0;
    if (nightRoutine) StopRoutine(nightRoutine);
    nightRoutine = StartRoutine(NightCycle(0, false));
    // From here on a catch counts again.
    isTransitioning = false;
}

// Swaps the night's content in a fixed order: the old enemies and dolls go first, then the night
// number rises, and the toggles and spawns that follow work for the new night.
void GameManager::PrepareNextNightContent() {
    DespawnAllEnemies();
    if (PlushSpawnManager* spawner = plushSpawnManager.Get()) spawner->ClearExistingDocuments();

    ++currentNight;
    Preferences& prefs = GetWorld().GetPreferences();
    // Stored as the night begins, so a player who leaves during it comes back to this night and
    // not to the one already completed.
    prefs.SetInt(NightPreferenceKey, currentNight);
    prefs.Save();

    const Strider::Player* player = playerController.Get();
    if (const GameObject* reset = playerResetPosition.Get(); player && reset) {
        GameObject& body = player->Owner();
        CharacterMover* mover = body.GetComponent<CharacterMover>();
        // The mover is off while the transform is written directly, so the jump does not go
        // through it. When the player or the reset position is unset, the player stays where the
        // last night ended.
        if (mover) mover->SetEnabled(false);
        body.GetTransform().SetPosition(reset->GetTransform().Position());
        body.GetTransform().SetRotation(reset->GetTransform().Rotation());
        if (mover) mover->SetEnabled(true);
    }

    dollsCollected = 0;
    UpdateDollCounter();
    nightElapsedTime = 0;
    rewardedUsedThisNight = false;
    // Cleared while isTransitioning is still true, so there is no moment between the two in which
    // a catch could begin.
    nightCompleted = false;
    rewardedProcessing = false;   // a bonus still unpaid lapses with its night
    if (Button* bonus = rewardedButton.Get()) {
        bonus->Owner().SetActive(true);
        bonus->interactable = false;
    }
    UpdateRewardedBonusLabel(BonusProgress);
    ApplyNightlyToggles();
    if (PlushSpawnManager* spawner = plushSpawnManager.Get()) spawner->SpawnDocuments();
    // Relies on the despawn above: a random pick considers inactive enemies only.
    SpawnNewEnemy();
    PlayNightStartClip();
}

// ---------------------------------------------------------------- predators

void GameManager::SpawnNewEnemy() {
    if (spawnPoints.empty()) {
        Log::Warning("Cannot spawn enemy: No spawn points have been assigned.");
        return;
    }
    // A missing choice (-1), an index out of range or an empty slot falls through to a random
    // enemy, so the night still gets one when there is an inactive one.
    if (currentGameMode == SpecificEnemyMode) {
        const int index = GetWorld().GetPreferences().GetInt(SelectedEnemyKey, -1);
        if (index >= 0 && index < static_cast<int>(sceneEnemies.size()))
            if (BaseDinoAI* chosen = sceneEnemies[static_cast<std::size_t>(index)].Get()) {
                ActivateEnemy(*chosen);
                return;
            }
    }
    SpawnRandomEnemy();
}

// Leaves active enemies out, so one that is already in the night is not moved to another spawn
// point.
void GameManager::SpawnRandomEnemy() {
    std::vector<BaseDinoAI*> candidates;
    for (const Ref<BaseDinoAI>& entry : sceneEnemies)
        if (BaseDinoAI* enemy = entry.Get(); enemy && !enemy->Owner().ActiveInHierarchy()) candidates.push_back(enemy);
    if (candidates.empty()) {
        Log::Warning("No inactive enemies to spawn.");
        return;
    }
    // The upper bound is exclusive: three candidates give an index of 0, 1 or 2.
    ActivateEnemy(*candidates[static_cast<std::size_t>(GetRandom().Range(0, static_cast<int>(candidates.size())))]);
}

void GameManager::ActivateEnemy(BaseDinoAI& enemy) {
    // Tested here too because the cutscene sequence calls this without going through
    // SpawnNewEnemy.
    if (spawnPoints.empty()) {
        Log::Warning("Cannot spawn enemy: No spawn points have been assigned.");
        return;
    }
    const int index = GetRandom().Range(0, static_cast<int>(spawnPoints.size()));
    const GameObject* point = spawnPoints[static_cast<std::size_t>(index)].Get();
    if (!point) {
        Log::Error("GameManager on " + Owner().Path() + ": spawn point " + FormatNumber(index) +
                   " is empty; no enemy is placed");
        return;
    }
    const Vec3 position = point->GetTransform().Position();
    // An enemy with an agent is moved through the agent, so that its place on the navigation mesh
    // changes along with the object.
    if (NavMeshAgent* agent = enemy.Owner().GetComponent<NavMeshAgent>()) agent->Warp(position);
    else enemy.GetTransform().SetPosition(position);
    enemy.GetTransform().SetRotation(point->GetTransform().Rotation());
    // Switched on only after it stands at its spawn point, and reset by Respawn once it is active.
    enemy.Owner().SetActive(true);
    enemy.Respawn();
}

// Enemies are scene objects used again in later nights, so they are switched off and not
// destroyed.
void GameManager::DespawnAllEnemies() {
    for (const Ref<BaseDinoAI>& entry : sceneEnemies)
        if (BaseDinoAI* enemy = entry.Get(); enemy && enemy->Owner().ActiveInHierarchy()) enemy->Owner().SetActive(false);
}

// ---------------------------------------------------------------- the catch, death and revive

void GameManager::StartJumpscare(BaseDinoAI* attacker) {
    // One catch at a time: a second attacker is ignored until the revive, and so is a catch after
    // the night has ended or during the change to the next one.
    if (isPlayerDead || nightCompleted || isTransitioning) return;
    if (!attacker) {
        Log::Error("GameManager: a jumpscare was asked for without an attacker; it is ignored");
        return;
    }
    if (AudioManager* music = audioManager.Get()) music->PlayDeathMusic();
    isPlayerDead = true;
    // The clock stops but nightElapsedTime keeps the moment of the catch, from which a revive goes
    // on.
    nightActive = false;
    if (nightRoutine) {
        StopRoutine(nightRoutine);
        nightRoutine.Clear();
    }
    // Held weakly and tested again below, in case the attacker does not outlive PauseAI.
    const Ref<BaseDinoAI> caught(attacker);
    attacker->PauseAI();

    // An attacker without a jumpscare object goes straight to the death panel.
    if (GameObject* jumpscare = caught ? caught->jumpscareSystemParent.Get() : nullptr) {
        if (Camera* camera = playerCamera.Get()) {
            if (Strider::Player* player = camera->Owner().GetComponentInParent<Strider::Player>(true))
                player->SetEnabled(false);
            // Switched off only after the player has been looked up from it; WaitForJumpscare
            // switches it on again before the death panel shows.
            camera->Owner().SetActive(false);
        }
        jumpscare->SetActive(true);
        if (Timeline* timeline = jumpscare->GetComponentInChildren<Timeline>()) {
            timeline->Play();
            StartRoutine(WaitForJumpscare(timeline, jumpscare));
            return;
        }
    }
    ShowDeathUI();
}

// Holds both objects weakly, because either may be gone when the wait ends. A timeline that is
// already gone waits 0 s.
Routine GameManager::WaitForJumpscare(Ref<Timeline> timeline, Ref<GameObject> parent) {
    co_await Wait::Seconds(timeline ? timeline->duration : 0);
    SetActive(parent, false);
    if (Camera* camera = playerCamera.Get()) camera->Owner().SetActive(true);
    ShowDeathUI();
}

void GameManager::ShowDeathUI() {
    SetActive(deathPanel, true);
    if (RatePrompt* prompt = GetWorld().GetSystem<RatePrompt>()) prompt->RequestPrompt();
}

void GameManager::Revive() {
    // Without a catch there is nothing to revive from, so no ad is asked for.
    if (!isPlayerDead) return;
    AdsSystem* ads = AdsSystem::_instance.Get();
    if (!ads) {
        Log::Warning("GameManager: no ad manager in the run; the revive is granted without an ad");
        ReviveRewarded();
        return;
    }
    // The reward may come after the scene is gone; then it does nothing.
    ads->OnShow_Reward([self = Ref<GameManager>(this)] {
        if (GameManager* manager = self.Get()) manager->ReviveRewarded();
    });
}

// Undoes the catch: music, panel, player, camera and flag go back, the enemies are replaced, and
// the clock resumes. A player caught at 70 s of a 120 s night goes on at hour 3 with 50 s left,
// and the dolls already collected still count.
void GameManager::ReviveRewarded() {
    if (AudioManager* music = audioManager.Get()) music->PlayAmbientMusic();
    SetActive(deathPanel, false);
    if (Strider::Player* player = GetWorld().FindObjectOfType<Strider::Player>(true)) player->SetEnabled(true);
    if (Camera* camera = playerCamera.Get()) camera->Owner().SetActive(true);
    isPlayerDead = false;
    GetTime().SetTimeScale(1);
    // Must precede the spawn: it makes the attacker inactive, so the random pick can choose from
    // the whole list again.
    DespawnAllEnemies();
    SpawnNewEnemy();
    if (nightRoutine) StopRoutine(nightRoutine);
    nightActive = true;
    nightRoutine = StartRoutine(NightCycle(nightElapsedTime, true));
}

void GameManager::MenuReturn() {
    if (AdsSystem* ads = AdsSystem::_instance.Get()) ads->OnShow_Interstitial();
    // The menu's timers and loading bar run on scaled time: a return from the pause between
    // nights must not leave them frozen.
    GetTime().SetTimeScale(1);
    if (SceneManager* scenes = GetWorld().GetSystem<SceneManager>()) scenes->LoadScene("Menu");
    else Log::Error("GameManager: no scene manager; the menu cannot be loaded");
}

// ---------------------------------------------------------------- data

const MessageTable* GameManager::Messages() const {
    // The names are what a sender has to use to reach these handlers, so renaming one cuts off
    // whatever is bound to it.
    static const MessageTable table = MessageTable::Of<GameManager>({
        {"Collect", &GameManager::Collect},
        {"OpenConfigPanel", &GameManager::OpenConfigPanel},
        {"CloseConfigPanel", &GameManager::CloseConfigPanel},
        {"Revive", &GameManager::Revive},
        {"ReviveRewarded", &GameManager::ReviveRewarded},
        {"MenuReturn", &GameManager::MenuReturn},
        {"ShowDeathUI", &GameManager::ShowDeathUI},
        {"ForceNextNight", &GameManager::ForceNextNight},
        {"ApplyRewardedBonus", &GameManager::ApplyRewardedBonus},
    });
    return &table;
}

// Names the values that scene data sets. State of the running night, such as currentNight,
// dollsCollected and the flags, is not listed, so it comes from the code and the preferences.
void GameManager::Fields(FieldVisitor& f) {
    f.Field("audioManager", audioManager);
    f.Field("dolls", dolls);
    f.Field("configPanel", configPanel);
    f.Field("hourTMP", hourTMP);
    f.Field("nightTMP", nightTMP);
    f.Field("nightPanelGroup", nightPanelGroup);
    f.Field("sfxSource", sfxSource);
    f.Field("nightStartClip", nightStartClip);
    f.Field("nightEndClip", nightEndClip);
    f.Field("nightAnnouncementPanel", nightAnnouncementPanel);
    f.Field("announcementDuration", announcementDuration);
    f.Field("nightDuration", nightDuration);
    f.Field("hoursInNight", hoursInNight);
    f.Field("plushSpawnManager", plushSpawnManager);
    f.Field("playerResetPosition", playerResetPosition);
    f.Field("playerController", playerController);
    f.Field("nightlyItems", nightlyItems);
    f.Field("nightlyNpcs", nightlyNpcs);
    f.Field("sceneEnemies", sceneEnemies);
    f.Field("spawnPoints", spawnPoints);
    f.Field("tRexIntroCutscene", tRexIntroCutscene);
    f.Field("tRexEnemyIndex", tRexEnemyIndex);
    f.Field("uiToDisableDuringCutscene", uiToDisableDuringCutscene);
    f.Field("playerCamera", playerCamera);
    f.Field("deathPanel", deathPanel);
    f.Field("menuButton", menuButton);
    f.Field("restartButton", restartButton);
    f.Field("closeConfigButton", closeConfigButton);
    f.Field("unlockQueue", unlockQueue);
    f.Field("nextNightButton", nextNightButton);
    f.Field("rewardedButton", rewardedButton);
    f.Field("rewardedBonusTMP", rewardedBonusTMP);
}
