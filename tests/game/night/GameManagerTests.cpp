// The night manager through a night: the hour clock at several frame rates, the doll quota, the
// per-night objects, the night card and the T-Rex intro, which predator comes out where, the catch
// and its jumpscare, the death panel, the revive paid or not, and the return to the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/night/NightRig.h"

using namespace Engine;
using Testing::FakeDino;
using Testing::NightRig;

namespace {

// ---------------------------------------------------------------- the clock

class ClockTest : public ::testing::TestWithParam<float> {
protected:
    NightRig n;
    float fps = GetParam();
    // The same simulated seconds are cut into 30, 60 or 120 frames each. The clock has to give the
    // same hours whatever the frame length.
    void Run(float seconds) { n.Seconds(seconds, fps); }
};

// A night of 120 s and 6 hours makes an hour of 20 s. The steps are read 0.1 s before and after
// their due time: 19.9 s shows 0, 20.1 s shows 1, 119.9 s shows 5 and 120.1 s shows 6. The margin
// keeps the sums of frame times from deciding the result.
TEST_P(ClockTest, HoursStepEveryTwentySecondsAndTheLastOneShowsAsTheNightEnds) {
    n.Started();
    EXPECT_EQ(n.hour->text, "0 AM");
    Run(19.9f);
    EXPECT_EQ(n.hour->text, "0 AM");
    Run(0.2f);
    EXPECT_EQ(n.hour->text, "1 AM");
    Run(99.8f);
    EXPECT_EQ(n.hour->text, "5 AM") << "just before the end";
    Run(0.2f);
    EXPECT_EQ(n.hour->text, "6 AM");
    // The predator is still active after the last hour, so it could still report a catch. The
    // manager has to refuse it by the state of the night.
    FakeDino& hunter = n.OnlyActive();
    n.manager->StartJumpscare(&hunter);
    EXPECT_EQ(hunter.pauses, 0) << "the night is over: no catch";
}

TEST_P(ClockTest, ClockStandsAtTimeScaleZero) {
    n.Started();
    Run(30);
    n.world.GetTime().SetTimeScale(0);
    // These 30 s must add nothing. The clock stands at 30 s, so 9.9 s more make 39.9 and still
    // show 1 AM, and 0.2 s more pass 40 and show 2 AM. Had the stopped time counted, the clock
    // would already be at 3 AM.
    Run(30);
    EXPECT_EQ(n.hour->text, "1 AM");
    n.world.GetTime().SetTimeScale(1);
    Run(9.9f);
    EXPECT_EQ(n.hour->text, "1 AM");
    Run(0.2f);
    EXPECT_EQ(n.hour->text, "2 AM");
}

TEST_P(ClockTest, ReviveAtFiftySecondsResumesAtTwoAndStepsTenSecondsLater) {
    n.Started();
    Run(50);
    n.manager->StartJumpscare(&n.OnlyActive());
    // The five seconds spent dead are not part of the night. The clock resumes at 50 s: 9.8 s
    // later it is at 59.8 and shows 2 AM, and 0.3 s later it has passed 60 and shows 3 AM.
    Run(5);
    n.manager->ReviveRewarded();
    EXPECT_EQ(n.hour->text, "2 AM");
    Run(9.8f);
    EXPECT_EQ(n.hour->text, "2 AM");
    Run(0.3f);
    EXPECT_EQ(n.hour->text, "3 AM");
    EXPECT_FALSE(n.OverlayShown()) << "no night card";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ClockTest, ::testing::Values(30.0f, 60.0f, 120.0f));

TEST(NightClock, LongFrameCountsOneHourAndTheRestFollowsOneAFrame) {
    NightRig n;
    n.fields["nightDuration"] = 0.6f;   // 0.1 s an hour
    n.Started();
    // One frame covers three hours of 0.1 s, but the clock steps once per frame. The next two
    // short frames bring the other two hours, and the third adds none, as the total of about 0.336
    // s is short of 0.4.
    n.Frames(1, 0.3333f);
    EXPECT_EQ(n.hour->text, "1 AM");
    n.Frames(1, 0.001f);
    EXPECT_EQ(n.hour->text, "2 AM");
    n.Frames(1, 0.001f);
    EXPECT_EQ(n.hour->text, "3 AM");
    n.Frames(1, 0.001f);
    EXPECT_EQ(n.hour->text, "3 AM") << "caught up";
}

TEST(NightClock, NightThatCannotBeCountedFallsBackToTheDefaults) {
    // A zero length, a zero hour count and negative values of both would make the length of an
    // hour useless as a divisor or a limit. Each pair has to be reported once and replaced.
    for (const auto& [duration, hours] : {std::pair{0.0f, 6}, std::pair{120.0f, 0}, std::pair{-5.0f, -1}}) {
        SCOPED_TRACE(hours);
        NightRig n;
        n.fields["nightDuration"] = duration;
        n.fields["hoursInNight"] = hours;
        n.Started();
        EXPECT_EQ(n.log.Count(LogLevel::Error), 1u);
        // A first step just after 20 s shows that the default length and the default hour count
        // are both in use, since 120 divided by 6 gives that hour.
        n.Seconds(20.1f);
        EXPECT_EQ(n.hour->text, "1 AM");
    }
}

// ---------------------------------------------------------------- creation

class QuotaTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(QuotaTest, DifficultySetsTheDollQuota) {
    const auto [level, quota] = GetParam();
    NightRig n;
    n.WithDifficulty(level);
    n.Started();
    EXPECT_EQ(n.dolls->text, "0/" + std::to_string(quota));
}

// Levels 0 to 3 have quotas of their own. 7 and -1 are no levels and get 7, the quota of level 1,
// because the stored value reaches the manager unchecked.
INSTANTIATE_TEST_SUITE_P(Levels, QuotaTest,
                         ::testing::Values(std::pair{0, 5}, std::pair{1, 7}, std::pair{2, 9}, std::pair{3, 10},
                                           std::pair{7, 7}, std::pair{-1, 7}));

TEST(NightCreation, WithoutTheRunsManagersTheNightStillRuns) {
    NightRig n;
    n.Started();
    EXPECT_EQ(n.dolls->text, "0/7") << "the Medium quota";
    EXPECT_EQ(n.log.CountContaining("no DifficultyManager"), 1u);
    EXPECT_EQ(n.log.CountContaining("Showing Interstitial Ad"), 0u) << "no ad manager, no interstitial";
    EXPECT_EQ(n.Active().size(), 1u);
}

TEST(NightCreation, WithTheAdManagerTheFirstFrameAsksForTheInterstitial) {
    NightRig n;
    n.WithAds();
    // Cleared after the ad manager is set up, so the count below covers only what the night's
    // start asks for.
    n.log.Clear();
    n.Started();
    EXPECT_EQ(n.log.CountContaining("Showing Interstitial Ad"), 1u);
}

TEST(NightCreation, StoredModeAndNightAreRead) {
    NightRig n;
    n.Prefs().SetInt("CurrentNight", 4);
    n.Started();
    EXPECT_EQ(n.night->text, "Night 4");
}

TEST(NightCreation, MissingRequiredReferenceIsNamedOnceAndItsStepSkipped) {
    NightRig n;
    n.fields.erase("hourTMP");
    n.fields.erase("deathPanel");
    n.Started();
    EXPECT_EQ(n.log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(n.log.CountContaining("GameManager on GameManager: 'hourTMP' is not set"), 1u);
    EXPECT_EQ(n.log.CountContaining("'deathPanel' is not set"), 1u);
    n.manager->StartJumpscare(&n.OnlyActive());
    // Three seconds outlast the jumpscare, which ends after about two, so the step that would open
    // the panel has been reached. The error count must still be the two from creation.
    n.Seconds(3);
    EXPECT_EQ(n.log.Count(LogLevel::Error), 2u) << "the catch runs without the panel";
    EXPECT_TRUE(n.manager->IsPlayerDead());
}

TEST(NightCreation, SecondManagerDestroysItselfAndChangesNothing) {
    NightRig n;
    GameManager& first = n.Create("First");
    Ref<GameObject> second = n.Create("Second").Owner();
    EXPECT_FALSE(second);
    EXPECT_EQ(GameManager::Instance().Get(), &first);
    n.Frames(2);
    // Two started nights would each bring out a predator, so one active predator after two frames
    // shows that a single night began.
    EXPECT_EQ(n.Active().size(), 1u) << "one night started, with one predator";
}

// ---------------------------------------------------------------- per-night objects and dolls

TEST(NightlyObjects, ActiveOnTheirNights) {
    struct Case {
        int activateOn, deactivateAfter;
        std::vector<int> skipped;
        std::vector<bool> nights1to7;
    };
    // A record is active from its first night through its last one, both included, and a last
    // night of 0 means no end. Skipped nights are taken out of that range: from 3 with no end,
    // skipping 4 and 6, leaves 3, 5 and 7.
    const std::vector<Case> cases = {
        {1, 0, {}, {true, true, true, true, true, true, true}},
        {3, 5, {}, {false, false, true, true, true, false, false}},
        {3, 0, {4, 6}, {false, false, true, false, true, false, true}},
        {2, 2, {}, {false, true, false, false, false, false, false}},
        {1, 3, {2}, {true, false, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        // The target is left empty, as the decision depends on the night number alone and needs no
        // object.
        const NightlyObject record{{}, c.activateOn, c.deactivateAfter, c.skipped};
        for (int night = 1; night <= 7; ++night) {
            SCOPED_TRACE(std::to_string(c.activateOn) + "-" + std::to_string(c.deactivateAfter) + " night " +
                         std::to_string(night));
            // Nights count from 1 and the expected values from 0, hence the subtraction: night 3
            // reads element 2.
            EXPECT_EQ(record.IsActive(night), c.nights1to7[static_cast<std::size_t>(night - 1)]);
        }
    }
}

TEST(NightlyObjects, SwitchedByTheStoredNightWhenItStarts) {
    NightRig n;
    GameObject& lamp = n.Object("Lamp");
    GameObject& guard = n.Object("Guard");
    guard.SetActive(false);
    // The second item has no target. It must be passed over without stopping the records after it,
    // which is why the guard is still expected to be switched on. Tonight is night 2, so the lamp,
    // due from night 3, goes off.
    n.fields["nightlyItems"] = {{{"target", "Lamp"}, {"activateOnNight", 3}}, {{"activateOnNight", 1}}};
    n.fields["nightlyNpcs"] = {{{"target", "Guard"}, {"activateOnNight", 2}, {"nightsToDeactivate", {5}}}};
    n.Prefs().SetInt("CurrentNight", 2);
    n.Started();
    EXPECT_FALSE(lamp.ActiveSelf());
    EXPECT_TRUE(guard.ActiveSelf());
}

TEST(Dolls, CountedAgainstTheQuotaOnlyWhileTheNightRuns) {
    NightRig n;
    n.WithDifficulty(0);   // 5 dolls
    n.Started();
    // The player is dead from here to the revive, so the five dolls reach the quota at a time when
    // it cannot end the night.
    n.CatchWithoutJumpscare();
    for (int i = 0; i < 5; ++i) n.manager->Collect();
    EXPECT_EQ(n.dolls->text, "5/5") << "counted while dead";
    n.manager->ReviveRewarded();
    EXPECT_EQ(n.dolls->text, "5/5") << "a revive keeps the count";
    // The clock reaching 1 AM after 30 s proves that the night still runs with the count standing
    // at the quota. Reaching it is tested when a doll is collected, not at the revive or in each
    // frame.
    n.Seconds(30);
    EXPECT_EQ(n.hour->text, "1 AM") << "the night did not end at the quota while it stood";

    // This is the first doll collected while the night runs and the quota is met. It completes the
    // night at 6 of 5, after which catches are refused but dolls still count.
    n.manager->Collect();
    EXPECT_EQ(n.dolls->text, "6/5");
    FakeDino& next = n.OnlyActive();
    n.manager->StartJumpscare(&next);
    EXPECT_EQ(next.pauses, 0) << "completed: no catch";
    n.manager->Collect();
    EXPECT_EQ(n.dolls->text, "7/5");
    n.Seconds(0.6f);
    EXPECT_EQ(n.world.GetTime().TimeScale(), 0) << "paused between nights";
}

TEST(ConfigPanel, OpensAndClosesWithoutTouchingTime) {
    NightRig n;
    n.Started();
    n.manager->OpenConfigPanel();
    EXPECT_TRUE(n.configPanel->ActiveSelf());
    // Closing goes through the button, so its binding is tested together with the method behind
    // it.
    EXPECT_TRUE(n.closeButton->Press());
    EXPECT_FALSE(n.configPanel->ActiveSelf());
    EXPECT_EQ(n.world.GetTime().TimeScale(), 1);
}

// ---------------------------------------------------------------- the night card and the intro

TEST(NightCard, ShownAtTheFirstNightAndFadedAfterTwoAndAHalfSeconds) {
    NightRig n;
    n.Started();
    EXPECT_TRUE(n.OverlayShown());
    EXPECT_EQ(n.night->text, "Night 1");
    // The card is full at 2.4 s, already fading at 2.6 s and gone at 3.0 s. The fade therefore
    // starts between the first two and takes no more than half a second.
    n.Seconds(2.4f);
    EXPECT_EQ(n.overlay->Alpha(), 1);
    n.Seconds(0.2f);
    EXPECT_LT(n.overlay->Alpha(), 1);
    n.Seconds(0.4f);
    EXPECT_FALSE(n.OverlayShown());
}

TEST(NightCard, ReviveAtTimeZeroShowsAFullCardAgain) {
    NightRig n;
    n.Started();
    FakeDino& first = n.OnlyActive();
    // Without a jumpscare object the death comes at once. The revive can then follow in the same
    // frame, while the clock still stands at zero, which is the condition for showing the card
    // again.
    first.jumpscareSystemParent.Reset();
    n.manager->StartJumpscare(&first);   // before the clock's first step
    n.manager->Revive();                 // no ad manager: granted at once
    EXPECT_EQ(n.log.CountContaining("granted without an ad"), 1u);
    n.Frames(1);
    EXPECT_TRUE(n.OverlayShown()) << "the first card's completion did not switch the new one off";
    EXPECT_EQ(n.overlay->Alpha(), 1);
    // The second card has its own full duration, counted from the revive: still there after 2.4 s
    // and gone 0.6 s later.
    n.Seconds(2.4f);
    EXPECT_TRUE(n.OverlayShown());
    n.Seconds(0.6f);
    EXPECT_FALSE(n.OverlayShown());
}

struct IntroCase {
    const char* name;
    bool spawnPoints;
    int trexIndex;
    bool trexActivated;
};

class IntroTest : public ::testing::TestWithParam<IntroCase> {};

TEST_P(IntroTest, CutsceneThenTheNightWithTheControllerAndUiBack) {
    const IntroCase c = GetParam();
    NightRig n;
    GameObject& cutscene = n.Object("Intro");
    cutscene.SetActive(false);
    cutscene.AddComponent<Timeline>().duration = 3;
    GameObject& hud = n.Object("Hud");
    n.fields["tRexIntroCutscene"] = "Intro";
    n.fields["uiToDisableDuringCutscene"] = {"Hud"};
    // The same index names the T-Rex and the chosen enemy, so all the cases count as choosing it
    // and play the cutscene. Index 5 lies beyond the rig's enemies, so the intro has to finish
    // without bringing out a predator.
    n.fields["tRexEnemyIndex"] = c.trexIndex;
    if (!c.spawnPoints) n.fields["spawnPoints"] = Data::Json::array();
    n.Prefs().SetString("GameMode", "SpecificEnemy");
    n.Prefs().SetInt("SelectedEnemyIndex", c.trexIndex);
    n.Started();

    EXPECT_TRUE(cutscene.ActiveSelf());
    EXPECT_FALSE(hud.ActiveSelf());
    EXPECT_FALSE(n.ControllerOn());
    EXPECT_TRUE(n.Active().empty());
    // The cutscene lasts 3 s. At 2.1 s the fade-in has begun, and at 3.1 s the cutscene is over
    // and the night has taken its place.
    n.Seconds(2.1f);
    EXPECT_TRUE(n.OverlayShown()) << "the fade-in begins a second before the cutscene ends";
    n.Seconds(1);
    EXPECT_FALSE(cutscene.ActiveSelf());
    EXPECT_TRUE(hud.ActiveSelf());
    EXPECT_TRUE(n.ControllerOn());
    EXPECT_EQ(n.night->text, "Night 1");
    EXPECT_EQ(n.Active().size(), c.trexActivated ? 1u : 0u);
    if (c.trexActivated) {
        EXPECT_EQ(n.Active().front(), n.enemies[static_cast<std::size_t>(c.trexIndex)]);
        // A count of one shows that the intro places the T-Rex once and the night's start does not
        // place it again.
        EXPECT_EQ(n.Active().front()->respawns, 1);
    }
    EXPECT_EQ(n.log.CountContaining("No spawn points"), c.spawnPoints ? 0u : 1u);
    n.Seconds(0.5f);
    EXPECT_FALSE(n.OverlayShown());
    // About 23.6 s have passed since the start. Without the 3 s of cutscene that leaves some 20.6
    // s of night, just past the first hour of 20 s.
    n.Seconds(20);
    EXPECT_EQ(n.hour->text, "1 AM") << "the clock started at the intro's third step";
}

INSTANTIATE_TEST_SUITE_P(Intros, IntroTest,
                         ::testing::Values(IntroCase{"TRex", true, 1, true}, IntroCase{"NoSpawnPoints", false, 1, false},
                                           IntroCase{"IndexOutOfRange", true, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Intro, WithoutACutsceneTheChosenTRexStartsTheNightDirectly) {
    NightRig n;
    // The index and the choice match as in the intro tests, but no cutscene is named, so the night
    // begins in the first frame with its own card.
    n.fields["tRexEnemyIndex"] = 1;
    n.Prefs().SetString("GameMode", "SpecificEnemy");
    n.Prefs().SetInt("SelectedEnemyIndex", 1);
    n.Started();
    EXPECT_EQ(&n.OnlyActive(), n.enemies[1]);
    EXPECT_TRUE(n.OverlayShown()) << "the night card";
}

// ---------------------------------------------------------------- which predator, where

TEST(Enemies, ChosenOrRandomByMode) {
    struct Case {
        const char* mode;
        int index;
        int expected;   // -1: any one
    };
    // The rig has enemies 0 to 2, so -1 and 3 are out of range and fall back to a random choice.
    // In the other modes, an unknown one included, a valid index of 2 is ignored. In the random
    // cases the test accepts any enemy.
    for (const Case c : {Case{"SpecificEnemy", 2, 2}, Case{"SpecificEnemy", -1, -1}, Case{"SpecificEnemy", 3, -1},
                         Case{"Normal", 2, -1}, Case{"Whatever", 2, -1}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.index));
        NightRig n;
        n.Prefs().SetString("GameMode", c.mode);
        n.Prefs().SetInt("SelectedEnemyIndex", c.index);
        n.Started();
        FakeDino& first = n.OnlyActive();
        EXPECT_EQ(first.respawns, 1);
        EXPECT_TRUE(n.AtASpawnPoint(first));
        if (c.expected >= 0) {
            EXPECT_EQ(&first, n.enemies[static_cast<std::size_t>(c.expected)]);
        }
        // Without a jumpscare the catch is over at once, so the revive can be called directly and
        // the choice is made a second time with the same settings.
        first.jumpscareSystemParent.Reset();
        n.manager->StartJumpscare(&first);
        n.manager->ReviveRewarded();
        FakeDino& second = n.OnlyActive();
        EXPECT_TRUE(n.AtASpawnPoint(second));
        if (c.expected >= 0) {
            EXPECT_EQ(&second, n.enemies[static_cast<std::size_t>(c.expected)]) << "at every revive";
        }
    }
}

TEST(Enemies, PlacedWithTheSpawnPointsFacing) {
    NightRig n;
    // With a single spawn point the random choice is fixed, so the facing can be compared with
    // that point's 180 degrees.
    n.fields["spawnPoints"] = {"Spawn1"};
    n.Started();
    const FakeDino& e = n.OnlyActive();
    EXPECT_NEAR(e.GetTransform().EulerAngles().y, 180, 1e-3f);
}

TEST(Enemies, EmptyEntriesAreSkipped) {
    NightRig n;
    // An enemy that is already active is no candidate. With entry 0 active and entry 1 empty,
    // Enemy2 is the one possible choice, whatever the random pick.
    n.enemies[0]->Owner().SetActive(true);
    n.fields["sceneEnemies"] = {"Enemy0", nullptr, "Enemy2"};
    n.Prefs().SetString("GameMode", "SpecificEnemy");
    n.Prefs().SetInt("SelectedEnemyIndex", 1);
    n.Started();
    EXPECT_EQ(n.enemies[2]->respawns, 1) << "the only inactive one left";
    EXPECT_EQ(n.enemies[0]->respawns, 0);
}

TEST(Enemies, NoneToChooseOrNowhereToPlaceThemWarnsEachTime) {
    {
        NightRig n;
        n.fields["spawnPoints"] = Data::Json::array();
        n.Started();
        EXPECT_TRUE(n.Active().empty());
        // No predator is out, so an inactive one is passed directly to get the player killed. The
        // revive then tries to place an enemy again, which gives the second warning.
        n.manager->StartJumpscare(n.enemies[0]);
        n.manager->ReviveRewarded();
        EXPECT_TRUE(n.Active().empty());
        EXPECT_EQ(n.log.CountContaining("Cannot spawn enemy: No spawn points have been assigned."), 2u);
    }
    {
        NightRig n;
        // All enemies are switched on before the night starts, so none is left to choose. The
        // active ones must not be moved or respawned in place of a new one.
        for (FakeDino* e : n.enemies) e->Owner().SetActive(true);
        n.Started();
        EXPECT_EQ(n.log.CountContaining("No inactive enemies to spawn."), 1u);
        for (FakeDino* e : n.enemies) EXPECT_EQ(e->respawns, 0);
    }
}

// ---------------------------------------------------------------- the catch, death and revive

TEST(Catch, JumpscarePlaysThenTheDeathPanelAndPaidReviveResumesTheNight) {
    NightRig n;
    n.WithAds();
    n.Started();
    // 75 s is 15 s into the hour that shows 3 AM. It lies between two steps, so the end of the
    // test can tell whether the exact time was kept or just the hour.
    n.Seconds(75);
    FakeDino& hunter = n.OnlyActive();
    GameObject& jumpscare = *hunter.jumpscareSystemParent;
    const int respawnsBefore = hunter.respawns;
    n.manager->StartJumpscare(&hunter);
    EXPECT_TRUE(n.manager->IsPlayerDead());
    EXPECT_EQ(hunter.pauses, 1);
    EXPECT_FALSE(n.CameraOn());
    EXPECT_FALSE(n.ControllerOn());
    EXPECT_TRUE(jumpscare.ActiveSelf());
    EXPECT_TRUE(jumpscare.GetComponent<Timeline>()->IsPlaying());
    // The jumpscare lasts 2 s. The panel is still hidden at 1.9 s and up at 2.1 s, when the
    // jumpscare is off and the player's camera is back.
    n.Seconds(1.9f);
    EXPECT_FALSE(n.deathPanel->ActiveSelf());
    n.Seconds(0.2f);
    EXPECT_TRUE(n.deathPanel->ActiveSelf());
    EXPECT_FALSE(jumpscare.ActiveSelf());
    EXPECT_TRUE(n.CameraOn());
    EXPECT_EQ(n.Prefs().GetInt(RatePrompt::kRequestsKey), 1) << "the rate prompt was asked";
    EXPECT_EQ(n.hour->text, "3 AM");

    // The revive has to restore normal speed itself, so the scale is put out of place before the
    // button is pressed.
    n.world.GetTime().SetTimeScale(0.5f);
    EXPECT_TRUE(n.reviveButton->Press());
    // This leaves time for the rewarded ad to pay. The revive happens when the reward arrives, not
    // at the press.
    n.Seconds(1.5f);
    EXPECT_FALSE(n.manager->IsPlayerDead());
    EXPECT_FALSE(n.deathPanel->ActiveSelf());
    EXPECT_TRUE(n.ControllerOn());
    EXPECT_TRUE(n.CameraOn());
    EXPECT_EQ(n.world.GetTime().TimeScale(), 1);
    EXPECT_EQ(n.hour->text, "3 AM");
    EXPECT_FALSE(n.OverlayShown()) << "no night card after 75 s";
    FakeDino& next = n.OnlyActive();
    EXPECT_TRUE(n.AtASpawnPoint(next));
    // The next predator is chosen at random and may be the hunter again. Its count then goes up by
    // one from its earlier value, while another enemy starts from 0 and ends at 1.
    EXPECT_EQ(next.respawns, (&next == &hunter ? respawnsBefore : 0) + 1);
    // From 75 s these five seconds pass 80 and show 4 AM. A clock resumed at the start of the
    // hour, at 60 s, would still show 3 AM.
    n.Seconds(5.2f);
    EXPECT_EQ(n.hour->text, "4 AM") << "resumed from 75 s";
}

TEST(Catch, SecondCatchInTheSameFrameChangesNothing) {
    NightRig n;
    n.Started();
    FakeDino& first = n.OnlyActive();
    // Any enemy other than the first will do, and it stays inactive. The catch takes the predator
    // it is given, so the refusal has to come from the player being dead.
    FakeDino& second = *(n.enemies[0] == &first ? n.enemies[1] : n.enemies[0]);
    n.manager->StartJumpscare(&first);
    n.manager->StartJumpscare(&second);
    n.manager->StartJumpscare(&first);
    EXPECT_EQ(first.pauses, 1);
    EXPECT_EQ(second.pauses, 0);
    EXPECT_FALSE(second.jumpscareSystemParent->ActiveSelf());
    // A null attacker would be an error for a living player. Here the dead state is tested first,
    // so the log stays empty.
    n.manager->StartJumpscare(nullptr);
    EXPECT_EQ(n.log.Count(LogLevel::Error), 0u) << "ignored while dead, before any test of the attacker";
}

TEST(Catch, WithoutATimelineOrJumpscareTheDeathPanelComesAtOnce) {
    {
        NightRig n;
        n.Started();
        FakeDino& hunter = n.OnlyActive();
        // The timeline is removed but its parent object stays, so the jumpscare is shown with no
        // length to wait for. The panel comes at once, and the camera and the controller stay off.
        n.world.DestroyImmediate(*hunter.jumpscareSystemParent->GetComponent<Timeline>());
        n.manager->StartJumpscare(&hunter);
        EXPECT_TRUE(n.deathPanel->ActiveSelf());
        EXPECT_TRUE(hunter.jumpscareSystemParent->ActiveSelf()) << "left on";
        EXPECT_FALSE(n.CameraOn());
        EXPECT_FALSE(n.ControllerOn());
    }
    {
        NightRig n;
        n.Started();
        // With no jumpscare object at all, the catch leaves the camera and the controller as they
        // were.
        n.CatchWithoutJumpscare();
        EXPECT_TRUE(n.deathPanel->ActiveSelf());
        EXPECT_TRUE(n.CameraOn());
        EXPECT_TRUE(n.ControllerOn());
    }
}

TEST(Revive, AdThatDoesNotPayLeavesThePanelAndAPressWhileAliveAsksNothing) {
    NightRig n;
    n.WithAds();
    n.Started();
    n.log.Clear();
    n.manager->Revive();
    EXPECT_EQ(n.log.CountContaining("Showing Rewarded Ad"), 0u) << "alive: no request";

    n.manager->StartJumpscare(&n.OnlyActive());
    n.Seconds(2.1f);
    n.reviveButton->Press();
    // The ad is given a few frames to open before it is closed. The two seconds after the close
    // are longer than a paid revive needs, so a late reward would be seen.
    n.Frames(3);
    n.sdk.CloseAd();
    n.Seconds(2);
    EXPECT_TRUE(n.manager->IsPlayerDead());
    EXPECT_TRUE(n.deathPanel->ActiveSelf());
}

TEST(Revive, DoublePressRevivesOnce) {
    NightRig n;
    n.WithAds();
    n.Started();
    n.CatchWithoutJumpscare();
    // Both presses come before a frame runs, so the second meets a player who is still dead and a
    // request that is still open.
    n.reviveButton->Press();
    n.reviveButton->Press();
    n.Seconds(3);
    EXPECT_FALSE(n.manager->IsPlayerDead());
    // The sum runs over all enemies because the revive's choice is random. One respawn at the
    // start and one at the revive make 2, and a second revive would make 3.
    int respawns = 0;
    for (const FakeDino* e : n.enemies) respawns += e->respawns;
    EXPECT_EQ(respawns, 2) << "the night's first predator and one at the revive";
}

TEST(Revive, RewardAfterTheSceneWasLeftDoesNothing) {
    NightRig n;
    n.WithAds();
    n.Started();
    FakeDino& hunter = n.CatchWithoutJumpscare();
    n.reviveButton->Press();
    // The manager goes while the ad is still open, so the reward comes back to an object that no
    // longer exists. It has to be dropped without a log line, a respawn or a change to the panel.
    n.world.Destroy(n.manager->Owner());
    n.log.Clear();
    n.Seconds(3);
    EXPECT_EQ(n.log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(n.log.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(hunter.respawns, 1);
    EXPECT_TRUE(n.deathPanel->ActiveSelf());
}

TEST(MenuReturn, LoadsTheMenuAtNormalSpeedAfterTheInterstitial) {
    NightRig n;
    n.WithAds();
    n.Started();
    n.CatchWithoutJumpscare();
    // A stopped clock must not carry over into the menu. The scale is checked right after the
    // press, before the scene changes.
    n.world.GetTime().SetTimeScale(0);
    n.log.Clear();
    EXPECT_TRUE(n.menuButton->Press());
    EXPECT_EQ(n.log.CountContaining("Showing Interstitial Ad"), 1u);
    EXPECT_EQ(n.world.GetTime().TimeScale(), 1);
    // The press requests the scene and the frame carries the change out. The manager goes with the
    // night's scene, so the slot is empty for the next night.
    n.Frames(1);
    EXPECT_EQ(n.scenes.ActiveScene(), "Menu");
    EXPECT_FALSE(GameManager::Instance());
}

}  // namespace
