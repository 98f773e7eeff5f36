// The menu's night counter, night reset and enemy unlocks: by the night reached, by a rewarded ad
// (paid, closed early, with no ad manager, two presses before a reward, paid after the menu is
// gone), and the maintenance reset.
#include <gtest/gtest.h>

#include "MenuWorld.h"
#include "engine/core/GameObject.h"

using namespace Engine;
using namespace MenuTesting;

namespace {

// The enemy index names the stored key and is independent of the entry's place in the list.
struct Entry {
    int enemyIndex;
    int requiredNight;
};

// A menu built in code with a night counter, a reset button, an unlock sound and, per entry, a
// rewarded button and a blocker.
struct MenuRig {
    // Builds the menu and runs its first frame, in which the stored night and unlocks are applied.
    // Preferences that a test relies on must therefore be set before this call.
    void Build(std::vector<Entry> entries, bool withAds) {
        if (withAds) {
            w.components.Add(w.t.world.CreateObject("Ads"), "AdsSystem");
            w.Seconds(1);   // started and the first rewarded ad loaded
        }
        GameObject& object = w.t.world.CreateObject("Menu");
        menu = &object.AddComponent<MenuController>();
        menu->nightCounterTMP = &w.t.world.CreateObject("Night").AddComponent<Text>();
        reset = &w.t.world.CreateObject("Reset").AddComponent<Button>();
        menu->resetNightButton = reset;
        sound = &object.AddComponent<AudioSource>();
        // With play on awake off, a playing source can only mean that an unlock started the sound.
        sound->SetPlayOnAwake(false);
        menu->audioSource = sound;
        // Made in memory because the test project has no audio files.
        menu->panelOpenSound = std::make_shared<AudioClip>("Unlock", std::vector<std::int16_t>(4800, 1000), 1, 48000);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            MenuController::EnemyUnlockEntry e;
            e.enemyIndex = entries[i].enemyIndex;
            e.requiredNight = entries[i].requiredNight;
            e.rewardedButton = &w.t.world.CreateObject("Unlock " + std::to_string(i)).AddComponent<Button>();
            e.blocker = &w.t.world.CreateObject("Blocker " + std::to_string(i));
            // The menu keeps a copy of the entry; the references below let a test press the
            // buttons and watch the blockers without going through the menu.
            menu->enemyUnlocks.push_back(e);
            buttons.push_back(e.rewardedButton);
            blockers.push_back(e.blocker);
        }
        // Everything above is wired before this frame because the menu sets itself up in it.
        w.t.Frames(1);
    }
    // Takes the enemy index and reads the file, so an unlock counts only once it is saved. A
    // missing key reads as locked.
    bool Unlocked(int enemyIndex) {
        return w.Saved().GetInt("EnemyUnlocked_" + std::to_string(enemyIndex)) == 1;
    }
    // Takes the position in the entry list, unlike Unlocked(): with entries {4, 9} and {7, 9},
    // Blocked(1) belongs to Unlocked(7).
    bool Blocked(std::size_t entry) const { return blockers[entry]->ActiveSelf(); }

    MenuWorld w;
    MenuController* menu = nullptr;
    Ref<Button> reset;
    Ref<AudioSource> sound;
    std::vector<Ref<Button>> buttons;
    std::vector<Ref<GameObject>> blockers;
};

TEST(Unlocks, EachEntryUnlocksOnceTheStoredNightReachesItsThreshold) {
    struct Case {
        int requiredNight;
        int storedNight;   // 0: none stored, which reads as night 1
        bool unlocked;
    };
    // The night must be at least the threshold: 2 < 3 stays locked and 3 >= 3 unlocks. With
    // nothing stored the night is 1, which passes a threshold of 0 but not one of 2. Zero and
    // negative thresholds are open from the start.
    const Case cases[] = {{3, 2, false}, {3, 3, true}, {3, 8, true}, {0, 0, true}, {-4, 1, true}, {2, 0, false}};
    for (const Case& c : cases) {
        MenuRig rig;
        if (c.storedNight) rig.w.Prefs().SetInt("CurrentNight", c.storedNight);
        rig.Build({{5, c.requiredNight}}, false);
        EXPECT_EQ(rig.Unlocked(5), c.unlocked) << "night " << c.storedNight << ", required " << c.requiredNight;
        EXPECT_EQ(rig.Blocked(0), !c.unlocked);
        EXPECT_EQ(rig.menu->nightCounterTMP->text, std::to_string(std::max(1, c.storedNight)));
    }
}

TEST(Unlocks, NightResetShowsNightOneAndKeepsEveryUnlock) {
    MenuRig r;
    r.w.Prefs().SetInt("CurrentNight", 5);
    // Night 5 opens the entry that needs 3; the other two need 9. One of them is opened by a
    // press, so the reset meets an unlock of each kind and one entry still locked.
    r.Build({{0, 3}, {1, 9}, {2, 9}}, false);
    ASSERT_TRUE(r.buttons[1]->Press());   // no ad manager: unlocked at once
    ASSERT_TRUE(r.Unlocked(0) && r.Unlocked(1));

    ASSERT_TRUE(r.reset->Press());
    EXPECT_EQ(r.menu->nightCounterTMP->text, "1");
    EXPECT_EQ(r.w.Saved().GetInt("CurrentNight"), 1);
    // Night 1 is below this entry's threshold of 3, so it stays open because of the stored unlock,
    // not the night.
    EXPECT_TRUE(r.Unlocked(0));
    EXPECT_TRUE(r.Unlocked(1));
    EXPECT_FALSE(r.Unlocked(2));
    EXPECT_EQ((std::vector<bool>{r.Blocked(0), r.Blocked(1), r.Blocked(2)}), (std::vector<bool>{false, false, true}));
}

TEST(Unlocks, WithoutAnAdManagerAPressUnlocksAtOnceTheKeyOfItsEntry) {
    MenuRig r;
    r.Build({{4, 9}, {7, 9}}, false);
    LogCapture log;
    // The second entry is pressed because its id 7 and its position 1 differ, so a key built from
    // the position would be caught.
    ASSERT_TRUE(r.buttons[1]->Press());
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Entries()[0].text, "AdsSystem._instance is null \u2014 unlocking for testing.");
    EXPECT_TRUE(r.Unlocked(7)) << "the entry's id, not its place in the list";
    EXPECT_FALSE(r.Unlocked(4));
    EXPECT_FALSE(r.Blocked(1));
    EXPECT_TRUE(r.Blocked(0));
    EXPECT_TRUE(r.sound->IsPlaying());
}

TEST(Unlocks, RewardedAdThatPaysUnlocksAndOneClosedEarlyLeavesItLocked) {
    MenuRig r;
    r.Build({{1, 9}}, true);
    LogCapture log;
    ASSERT_TRUE(r.buttons[0]->Press());
    r.w.t.Frames(3);
    // Closes the ad after three frames, before it has paid. The wait that follows is as long as
    // the one that pays further down, so a late reward would be seen.
    r.w.sdk->CloseAd();
    r.w.Seconds(1.2f);
    EXPECT_FALSE(r.Unlocked(1));
    EXPECT_TRUE(r.Blocked(0));
    EXPECT_FALSE(r.sound->IsPlaying());

    // A closed ad must not leave the entry waiting for a reward, or this press would do nothing.
    ASSERT_TRUE(r.buttons[0]->Press()) << "the player may press again";
    r.w.Seconds(1.2f);
    EXPECT_TRUE(r.Unlocked(1));
    EXPECT_FALSE(r.Blocked(0));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

TEST(Unlocks, TwoPressesBeforeARewardUnlockOnlyTheSecondEntry) {
    MenuRig r;
    r.Build({{1, 9}, {2, 9}}, true);
    ASSERT_TRUE(r.buttons[0]->Press());
    r.w.t.Frames(5);
    // Pressed while the first ad has not paid yet. The reward that arrives then counts for the
    // latest press, and the first entry stays locked.
    ASSERT_TRUE(r.buttons[1]->Press());
    r.w.Seconds(1.2f);
    EXPECT_FALSE(r.Unlocked(1));
    EXPECT_TRUE(r.Unlocked(2));
    EXPECT_EQ((std::vector<bool>{r.Blocked(0), r.Blocked(1)}), (std::vector<bool>{true, false}));
}

TEST(Unlocks, UnlockedEntryAsksForNoAdAndOnlyHidesItsBlocker) {
    MenuRig r;
    r.w.Prefs().SetInt("EnemyUnlocked_3", 1);
    r.Build({{3, 9}}, true);
    // Starting the menu has already hidden this blocker because the unlock is stored. It is shown
    // again so that the press has something to hide.
    r.blockers[0]->SetActive(true);
    LogCapture log;
    ASSERT_TRUE(r.buttons[0]->Press());
    EXPECT_FALSE(r.Blocked(0));
    EXPECT_EQ(log.CountContaining("Showing Rewarded Ad"), 0u);
}

TEST(Unlocks, RewardPaidAfterTheMenuIsGoneIsStillStored) {
    MenuRig r;
    r.Build({{6, 9}}, true);
    ASSERT_TRUE(r.buttons[0]->Press());
    r.w.t.Frames(3);
    // Removes the menu while the ad is still running, so the reward must be stored without the
    // menu or its blockers. From here on only the world may be used, since the rig's menu pointer
    // no longer points to a live object.
    r.w.t.world.DestroyScene();
    LogCapture log;
    r.w.Seconds(1.2f);
    EXPECT_TRUE(r.Unlocked(6));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(Unlocks, MaintenanceResetLocksEveryEntryUntilTheNightUnlocksThemAgain) {
    MenuRig r;
    r.w.Prefs().SetInt("CurrentNight", 4);
    r.Build({{0, 3}, {1, 9}}, false);
    // Entry 0 was opened by night 4 >= 3 and entry 1 needs 9, so it takes the press to have both
    // unlocked before the reset.
    ASSERT_TRUE(r.buttons[1]->Press());
    LogCapture log;
    r.menu->DebugResetAllEnemyUnlocks();
    // The reset removes the keys instead of storing 0.
    EXPECT_FALSE(r.w.Saved().HasKey("EnemyUnlocked_0"));
    EXPECT_FALSE(r.w.Saved().HasKey("EnemyUnlocked_1"));
    EXPECT_TRUE(r.Blocked(0) && r.Blocked(1));
    EXPECT_TRUE(log.Contains("[MenuController] All enemy unlocks were reset. Blockers reactivated."));

    // The night is still 4, so the first entry opens again, while the unlock gained by the press
    // is lost.
    r.menu->RefreshUnlocksByNightAndUI();
    EXPECT_TRUE(r.Unlocked(0));
    EXPECT_FALSE(r.Unlocked(1));
    EXPECT_EQ((std::vector<bool>{r.Blocked(0), r.Blocked(1)}), (std::vector<bool>{false, true}));
}

}  // namespace
