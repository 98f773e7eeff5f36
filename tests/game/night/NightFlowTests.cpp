// Between two nights: the pause over the night overlay, the unlock queue's progress and bonus, the
// next-night button, the announcement and the next night's card, and what the next night starts
// with. Every wait here runs in real time, while the time scale is 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/night/NightRig.h"

using namespace Engine;
using Testing::FakeDino;
using Testing::NightRig;

namespace {

struct ItemUi {
    GameObject* target = nullptr;
    GameObject* panel = nullptr;
    Image* fill = nullptr;
    Text* text = nullptr;
    Image* lock = nullptr;
    GameObject* unlockedImage = nullptr;
    GameObject* unlockedText = nullptr;
};

// Started reads n.fields, so a test has to call Items and change or erase fields before it. Tests
// that loop over cases build a local Flow for each case, which gives every case its own world and
// preferences; the fixture's own Flow is then left unstarted.
struct Flow {
    NightRig n;
    std::vector<ItemUi> items;
    Button* next = nullptr;
    Button* bonus = nullptr;
    Text* bonusLabel = nullptr;
    GameObject* announcement = nullptr;
    GameObject* resetPoint = nullptr;

    Flow() {
        GameObject& ui = n.Object("Unlocks");
        next = &n.Object("Next", &ui).AddComponent<Button>();
        // Both buttons start switched off, so a later check that finds one active proves that the
        // manager switched it on.
        next->Owner().SetActive(false);
        bonus = &n.Object("Bonus", &ui).AddComponent<Button>();
        bonus->Owner().SetActive(false);
        bonusLabel = &n.Object("BonusLabel", &ui).AddComponent<Text>();
        announcement = &n.Object("Announcement", &ui);
        announcement->SetActive(false);
        resetPoint = &n.Object("Start");
        resetPoint->GetTransform().SetPosition({3, 0.1f, -4});
        n.fields["nextNightButton"] = "Unlocks/Next";
        n.fields["rewardedButton"] = "Unlocks/Bonus";
        n.fields["rewardedBonusTMP"] = "Unlocks/BonusLabel";
        n.fields["nightAnnouncementPanel"] = "Unlocks/Announcement";
        n.fields["playerResetPosition"] = "Start";
    }

    // The unlock queue, one item per starting percent.
    void Items(const std::vector<float>& percents) {
        // Call this before Started. The entries are object paths such as "Item0/Panel/Fill", which
        // Object has registered with the rig and the manager's field reader looks up.
        Data::Json queue = Data::Json::array();
        for (std::size_t i = 0; i < percents.size(); ++i) {
            const std::string name = "Item" + std::to_string(i);
            GameObject& root = n.Object(name);
            ItemUi item;
            item.target = &n.Object("Target", &root);
            item.panel = &n.Object("Panel", &root);
            item.fill = &n.Object("Fill", item.panel).AddComponent<Image>();
            item.text = &n.Object("Text", item.panel).AddComponent<Text>();
            item.lock = &n.Object("Lock", item.panel).AddComponent<Image>();
            item.unlockedImage = &n.Object("Unlocked", item.panel);
            item.unlockedText = &n.Object("UnlockedText", item.panel);
            // The panel is left active on purpose: a test that finds it hidden during the night
            // then knows the manager hid it.
            for (GameObject* o : {item.target, item.unlockedImage, item.unlockedText}) o->SetActive(false);
            queue.push_back({{"targetToActivate", name + "/Target"},
                             {"panel", name + "/Panel"},
                             {"progressFill", name + "/Panel/Fill"},
                             {"progressText", name + "/Panel/Text"},
                             {"lockImage", name + "/Panel/Lock"},
                             {"unlockedImage", name + "/Panel/Unlocked"},
                             {"unlockedTMP_GO", name + "/Panel/UnlockedText"},
                             {"currentPercent", percents[i]}});
            items.push_back(item);
        }
        n.fields["unlockQueue"] = queue;
    }

    // The Medium quota of dolls: the night is completed at once.
    void CompleteNight() {
        // Collect is called directly, so no doll has to stand in the level. Seven matches the
        // "0/7" the counter shows when no difficulty is stored.
        for (int i = 0; i < 7; ++i) n.manager->Collect();
    }
    // Completed, faded in, paused and through the unlock step.
    void ToUnlockStep() {
        CompleteNight();
        // The first test brackets the step: the percentage is still the old one 1.9 s after the
        // night is completed and has changed at 2.1 s.
        n.Seconds(2.1f);
    }
    // Pressed on and through the whole transition into the next night.
    void ToNextNight() {
        EXPECT_TRUE(next->Press());
        // Long enough for the announcement and also for the new night's card, which is gone 5.3 s
        // after the press. The caller gets a night that is already running.
        n.Seconds(5.3f);
    }
    // Opens the file afresh, so a value that was set in memory but not saved does not count. With
    // no stored key the night reads as 1.
    int StoredNight() { return Preferences(n.Prefs().File()).GetInt("CurrentNight", 1); }
    bool Stored(int item) {
        return Preferences(n.Prefs().File()).GetInt("UnlockItemStatus_" + std::to_string(item)) == 1;
    }
    float Scale() const { return n.world.GetTime().TimeScale(); }
};

// Inheriting from Flow lets the test bodies use its members by name. Each test gets a new fixture,
// so no stored unlock passes from one test to the next.
class FlowTest : public ::testing::Test, protected Flow {};

// ---------------------------------------------------------------- the pause and the unlock step

TEST_F(FlowTest, NightEndsIntoThePauseAndTheUnlockStepRunsInRealTime) {
    Items({0});
    n.Started();
    EXPECT_FALSE(items[0].panel->ActiveSelf()) << "hidden during the night";
    EXPECT_EQ(bonusLabel->text, "+19%");
    EXPECT_TRUE(bonus->Owner().ActiveSelf());
    EXPECT_FALSE(bonus->interactable);
    // Outlasts the opening card, so the overlay seen below is the one fading back in. It is also
    // short enough for the clock to stay at 0 AM.
    n.Seconds(10);
    CompleteNight();
    n.Seconds(0.4f);
    EXPECT_EQ(Scale(), 1) << "the game runs while the overlay fades in";
    EXPECT_TRUE(n.OverlayShown());
    // Now 0.6 s after completion. The fade must end between 0.4 s and here, and the pause comes
    // with its end.
    n.Seconds(0.2f);
    EXPECT_EQ(Scale(), 0);
    EXPECT_EQ(n.overlay->Alpha(), 1);
    EXPECT_FALSE(n.ControllerOn());
    EXPECT_TRUE(items[0].panel->ActiveSelf());
    EXPECT_TRUE(next->Owner().ActiveSelf());
    EXPECT_FALSE(next->Press()) << "not before the unlock step";
    // The direct call goes past the button, so the manager itself has to refuse it. Had it been
    // accepted, the night would have moved on and the item's text and the stored night below would
    // differ.
    n.manager->ForceNextNight();
    n.Seconds(1.3f);
    EXPECT_EQ(items[0].text->text, "0%");
    EXPECT_EQ(StoredNight(), 1);
    n.Seconds(0.2f);
    EXPECT_EQ(items[0].text->text, "8%");
    n.Seconds(0.3f);
    // The images show the share still locked, so they shrink as the percentage grows: 1 - 8 / 100
    // = 0.92.
    EXPECT_NEAR(items[0].fill->FillAmount(), 0.92f, 1e-4f);
    EXPECT_NEAR(items[0].lock->FillAmount(), 0.92f, 1e-4f);
    EXPECT_TRUE(next->interactable);
    EXPECT_TRUE(bonus->interactable);
    EXPECT_EQ(bonusLabel->text, "+19%");
    n.Seconds(30);
    EXPECT_EQ(Scale(), 0) << "waits for the button";
    // An hour takes about 20 s of play, so a clock that ran on through the 30 s wait would show at
    // least 1 AM.
    EXPECT_EQ(n.hour->text, "0 AM");
    EXPECT_EQ(StoredNight(), 1) << "a quit now keeps the stored night";
}

TEST_F(FlowTest, UnlockArithmetic) {
    struct Case {
        float start;
        const char* shownAtStart;
        const char* shownAfterNight;
        bool unlocked;
    };
    // A night adds 8. The start of 12.5 covers fractions: it shows as 12%, and 20.5 as 20%, so a
    // half is not rounded up. From 96 and 99 the sums are 104 and 107, which stop at 100 and
    // unlock the item.
    for (const Case c : {Case{0, "0%", "8%", false}, Case{12.5f, "12%", "20%", false}, Case{80, "80%", "88%", false},
                         Case{96, "96%", "100%", true}, Case{99, "99%", "100%", true}}) {
        SCOPED_TRACE(c.start);
        Flow t;
        // The second item shows where the queue stands after the first night.
        t.Items({c.start, 0});
        t.n.Started();
        EXPECT_EQ(t.items[0].text->text, c.shownAtStart);
        t.ToUnlockStep();
        EXPECT_EQ(t.items[0].text->text, c.shownAfterNight);
        EXPECT_EQ(t.items[0].target->ActiveSelf(), c.unlocked);
        EXPECT_EQ(t.items[0].unlockedImage->ActiveSelf(), c.unlocked);
        EXPECT_EQ(t.items[0].unlockedText->ActiveSelf(), c.unlocked);
        EXPECT_EQ(t.Stored(0), c.unlocked);
        EXPECT_EQ(t.bonus->Owner().ActiveSelf(), !c.unlocked) << "no bonus for an unlocked item";
        EXPECT_TRUE(t.items[0].panel->ActiveSelf()) << "shown at 100 % too";
        t.ToNextNight();
        t.ToUnlockStep();
        // After an unlock the second night's 8 goes to item 1. Otherwise item 0 takes it again, as
        // in 80, 88, 96, and item 1's text is never written.
        EXPECT_EQ(t.items[1].text->text, c.unlocked ? "8%" : "") << "the index moved on after the unlock";
        EXPECT_EQ(t.items[1].panel->ActiveSelf(), c.unlocked);
    }
}

TEST_F(FlowTest, BonusAddsNineteenOnceANightAndClampsIntoAnUnlock) {
    // The night alone brings 80 to 88, short of an unlock, so the unlock below can come only from
    // the bonus.
    Items({80});
    n.Started();
    ToUnlockStep();
    EXPECT_TRUE(bonus->Press());
    EXPECT_EQ(n.log.CountContaining("the unlock bonus is granted without an ad"), 1u);
    EXPECT_EQ(items[0].text->text, "100%") << "88 + 19 clamped";
    EXPECT_TRUE(Stored(0));
    EXPECT_TRUE(items[0].target->ActiveSelf());
    EXPECT_FALSE(bonus->Owner().ActiveSelf());
    EXPECT_EQ(bonusLabel->text, "");
    // The button is hidden by now, but this call does not need it. The limit of one bonus a night
    // has to hold in the method as well.
    n.manager->ApplyRewardedBonus();
    EXPECT_EQ(n.log.CountContaining("the unlock bonus is granted without an ad"), 1u) << "once a night";
}

TEST_F(FlowTest, PaidBonusThroughTheAdManager) {
    Items({0});
    n.WithAds();
    n.Started();
    ToUnlockStep();
    n.manager->ApplyRewardedBonus();
    EXPECT_FALSE(bonus->interactable) << "while the request is pending";
    // A second request while the first is pending. If both paid, the text below would read 46%
    // instead of 0 + 8 + 19 = 27%.
    n.manager->ApplyRewardedBonus();
    n.Seconds(1.5f);
    EXPECT_EQ(items[0].text->text, "27%") << "paid once";
    EXPECT_EQ(bonusLabel->text, "");
    ToNextNight();
    EXPECT_EQ(bonusLabel->text, "+19%");
    EXPECT_TRUE(bonus->Owner().ActiveSelf());
    ToUnlockStep();
    // Progress carries over between nights: 27 + 8 = 35.
    EXPECT_EQ(items[0].text->text, "35%");
    EXPECT_TRUE(bonus->interactable) << "the bonus comes back each night";
}

TEST_F(FlowTest, StoredUnlocksAreSkippedAndOnlyTheNextItemProgresses) {
    Items({0, 0, 0});
    n.Prefs().SetInt("UnlockItemStatus_0", 1);
    n.Prefs().SetInt("UnlockItemStatus_1", 1);
    n.Prefs().SetInt("UnlockItemStatus_2", 7);   // not 1: locked
    n.Started();
    // Stored unlocks take effect at the start of the night, without waiting for an unlock step.
    // Their panels stay hidden even so, as checked below.
    EXPECT_TRUE(items[0].target->ActiveSelf());
    EXPECT_TRUE(items[1].unlockedImage->ActiveSelf());
    EXPECT_FALSE(items[2].target->ActiveSelf());
    ToUnlockStep();
    EXPECT_FALSE(items[0].panel->ActiveSelf());
    EXPECT_FALSE(items[1].panel->ActiveSelf());
    EXPECT_TRUE(items[2].panel->ActiveSelf());
    EXPECT_EQ(items[2].text->text, "8%");
    EXPECT_EQ(items[0].text->text, "") << "never shown";
}

// ---------------------------------------------------------------- into the next night

TEST_F(FlowTest, NothingToUnlockGoesStraightIntoTheNextNight) {
    // Two ways to have nothing left: no queue in the fields at all, and a queue whose items are
    // all stored as unlocked.
    for (const bool allStored : {false, true}) {
        SCOPED_TRACE(allStored);
        Flow t;
        if (allStored) {
            t.Items({0, 0});
            t.n.Prefs().SetInt("UnlockItemStatus_0", 1);
            t.n.Prefs().SetInt("UnlockItemStatus_1", 1);
        }
        t.n.Started();
        t.CompleteNight();
        // With a locked item the unlock step would not even have begun after 1.1 s, so this also
        // shows that its wait is skipped.
        t.n.Seconds(1.1f);   // the flow's fade, then the transition's own
        EXPECT_TRUE(t.announcement->ActiveSelf()) << "no button to press";
        EXPECT_FALSE(t.next->Owner().ActiveSelf());
        EXPECT_TRUE(t.bonus->Owner().ActiveSelf());
        EXPECT_FALSE(t.bonus->interactable);
        t.n.Seconds(5);
        EXPECT_EQ(t.StoredNight(), 2);
        EXPECT_EQ(t.n.night->text, "Night 2");
        EXPECT_EQ(t.n.log.CountContaining("Showing Interstitial Ad"), 0u);
    }
}

TEST_F(FlowTest, NextNightStartsAfterTheAnnouncementAndItsCard) {
    Items({0});
    n.WithAds();
    n.Prefs().SetInt("CurrentNight", 4);
    // StoredNight reads the file. Without this save it would return 1 while the announcement is
    // up, not the 4 expected there.
    n.Prefs().Save();
    n.Started();
    FakeDino& first = n.OnlyActive();
    // Well away from the reset point at (3, 0.1, -4), so the distance check after the transition
    // can pass only if the player was moved.
    n.rig.object.GetTransform().SetPosition({-20, 0.1f, 7});
    ToUnlockStep();
    n.log.Clear();
    EXPECT_TRUE(next->Press());
    EXPECT_EQ(n.log.CountContaining("Showing Interstitial Ad"), 1u);
    EXPECT_FALSE(next->Owner().ActiveSelf());
    EXPECT_FALSE(items[0].panel->ActiveSelf());
    n.Seconds(0.6f);
    EXPECT_TRUE(announcement->ActiveSelf());
    // The old night stays in the file while the announcement is up; the new number is written by
    // the time it has gone.
    EXPECT_EQ(StoredNight(), 4);
    n.Seconds(1.2f);
    EXPECT_FALSE(announcement->ActiveSelf());
    EXPECT_EQ(StoredNight(), 5);
    EXPECT_EQ(n.night->text, "Night 5");
    EXPECT_EQ(Scale(), 1);
    EXPECT_TRUE(n.ControllerOn());
    EXPECT_EQ(n.dolls->text, "0/7");
    EXPECT_NEAR(glm::length(n.rig.object.GetTransform().Position() - resetPoint->GetTransform().Position()), 0, 0.05f)
        << "back at the start";
    FakeDino& second = n.OnlyActive();
    EXPECT_TRUE(n.AtASpawnPoint(second));
    // The new night may pick the same predator again. It has then respawned once for each night, 2
    // in all, while a different one has respawned once.
    EXPECT_EQ(second.respawns, &second == &first ? 2 : 1);

    n.manager->StartJumpscare(&second);
    EXPECT_EQ(second.pauses, 0) << "no catch while the card is up";
    EXPECT_TRUE(n.OverlayShown());
    n.Seconds(2.8f);
    EXPECT_EQ(n.hour->text, "0 AM");
    n.Seconds(0.7f);
    EXPECT_FALSE(n.OverlayShown());
    n.Seconds(20.1f);
    EXPECT_EQ(n.hour->text, "1 AM") << "the clock started when the card had gone";
    n.manager->StartJumpscare(&second);
    EXPECT_EQ(second.pauses, 1);
}

TEST_F(FlowTest, AnnouncementStaysItsDurationWithAFloor) {
    // The first duration is above the floor and is kept; 0.1 s is raised to 0.2 s.
    for (const auto& [duration, shown] : {std::pair{1.2f, 1.2f}, std::pair{0.1f, 0.2f}}) {
        SCOPED_TRACE(duration);
        Flow t;
        t.n.fields["announcementDuration"] = duration;
        t.n.Started();
        // There is no unlock queue here, so the transition starts without a press.
        t.CompleteNight();
        float seen = 0;
        for (int i = 0; i < 240; ++i) {
            t.n.Frames(1);
            if (t.announcement->ActiveSelf()) seen += Testing::kFrame;
        }
        // The panel is sampled once a frame, so its switching on and off can each be seen up to
        // about a frame off.
        EXPECT_NEAR(seen, shown, 2.5f * Testing::kFrame);
    }
}

TEST_F(FlowTest, FastDoublePressMovesTheQueueOnOnce) {
    // 96 + 8 unlocks item 0 at the first step, so the queue is due to move on by one. If a
    // repeated request counted too, item 2 would progress in place of item 1, or the stored night
    // would pass 2.
    Items({96, 0, 0});
    n.Started();
    ToUnlockStep();
    EXPECT_TRUE(next->Press());
    EXPECT_FALSE(next->Press());
    n.manager->ForceNextNight();
    n.Seconds(5.3f);
    // This one arrives when the new night is already running and must be ignored as well.
    n.manager->ForceNextNight();
    EXPECT_EQ(StoredNight(), 2);
    ToUnlockStep();
    EXPECT_EQ(items[1].text->text, "8%");
    EXPECT_TRUE(items[1].panel->ActiveSelf());
    EXPECT_EQ(items[2].text->text, "") << "not reached yet";
}

TEST_F(FlowTest, BonusPaidDuringTheTransitionSkipsNoItem) {
    Items({80, 0, 0});
    n.WithAds();
    n.Started();
    ToUnlockStep();
    EXPECT_TRUE(bonus->Press());
    // The payment takes item 0 from 88 to 100 while the transition is under way. The unlock and
    // the start of the night must together move the queue by one item: item 1 then gets 8 and 16
    // on the next two nights, and item 2 nothing.
    EXPECT_TRUE(next->Press());   // the ad pays a second later, before the next night is prepared
    n.Seconds(5.3f);
    EXPECT_TRUE(Stored(0));
    ToUnlockStep();
    EXPECT_EQ(items[1].text->text, "8%");
    ToNextNight();
    ToUnlockStep();
    EXPECT_EQ(items[1].text->text, "16%") << "item 1 is still the one progressed";
    EXPECT_EQ(items[2].text->text, "");
}

TEST_F(FlowTest, WithoutANextNightButtonTheFlowGoesOnByItself) {
    Items({96, 0});
    n.fields.erase("nextNightButton");
    n.WithAds();
    n.Started();
    n.log.Clear();
    ToUnlockStep();
    EXPECT_EQ(n.log.CountContaining("Showing Interstitial Ad"), 1u) << "as a press would";
    EXPECT_TRUE(Stored(0));
    // The same wait as in ToNextNight, but with no press, since the manager was given no button.
    n.Seconds(5.3f);
    EXPECT_EQ(StoredNight(), 2);
    ToUnlockStep();
    EXPECT_EQ(items[1].text->text, "8%") << "the index moved on";
}

TEST_F(FlowTest, UnpaidBonusLapsesWithItsNightAndALateRewardGoesToItsItem) {
    Items({80, 0});
    n.WithAds();
    // Four seconds fall between the start of the new night, less than 2 s after the press, and the
    // end of the 5.3 s wait. The reward therefore arrives while the new night's card is up.
    n.sdk.Settings().viewSeconds = 4;   // pays after the next night is prepared
    n.Started();
    ToUnlockStep();
    EXPECT_TRUE(bonus->Press());
    ToNextNight();
    EXPECT_TRUE(Stored(0)) << "88 + 19 reached 100 after all";
    EXPECT_TRUE(items[0].target->ActiveSelf());
    EXPECT_EQ(bonusLabel->text, "+19%") << "the new night's bonus is untouched";
    EXPECT_TRUE(bonus->Owner().ActiveSelf());

    n.sdk.Settings().viewSeconds = 1;
    ToUnlockStep();
    // Item 0 was still locked when this night was prepared and reached 100 only afterwards. The
    // unlock step has to notice that and give its 8 to item 1.
    EXPECT_EQ(items[1].text->text, "8%") << "the unlocked item is passed, none skipped";
    EXPECT_TRUE(bonus->interactable) << "no request left pending";
    EXPECT_TRUE(bonus->Press());
    n.Seconds(1.5f);
    EXPECT_EQ(items[1].text->text, "27%");
}

TEST_F(FlowTest, NightEndedDuringTheNightCardKeepsTheOverlayTheFlowSets) {
    Items({0});
    n.Started();
    n.Seconds(2.6f);   // the card is fading
    // Two fades now want the same overlay: the card's fade-out and the flow's fade-in. If the
    // card's went on, it would lower the alpha or switch the overlay off.
    CompleteNight();
    n.Seconds(0.6f);
    EXPECT_TRUE(n.OverlayShown());
    EXPECT_EQ(n.overlay->Alpha(), 1);
    // Covers what would have been left of the card. The locked item keeps the flow waiting for the
    // button, so no transition touches the overlay meanwhile.
    n.Seconds(3);
    EXPECT_TRUE(n.OverlayShown());
    EXPECT_EQ(n.overlay->Alpha(), 1);
}

TEST_F(FlowTest, CatchDuringTheFadeInIsIgnored) {
    n.Started();
    FakeDino& hunter = n.OnlyActive();
    CompleteNight();
    // Still inside the fade, when the time scale is 1 and the game runs on, so a predator could
    // reach the player although the night is already won.
    n.Seconds(0.2f);
    n.manager->StartJumpscare(&hunter);
    EXPECT_FALSE(n.manager->IsPlayerDead());
    EXPECT_EQ(hunter.pauses, 0);
}

}  // namespace
