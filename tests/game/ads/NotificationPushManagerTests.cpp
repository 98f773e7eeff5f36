// The return reminders: six scheduled at each focus loss with their texts, delays and data, all
// cancelled at each focus gain (launch included), never stacked, and one manager for the run.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/notifications/LocalNotifications.h"
#include "game/ads/NotificationPushManager.h"
#include "game/ads/Registration.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// The clock stands still at this number of seconds, so due times can be compared exactly.
constexpr std::int64_t Now = 1'800'000'000;
constexpr std::int64_t Hour = 3600;

class RemindersTest : public ::testing::Test {
protected:
    RemindersTest() {
        RegisterAdsComponents(components);
        // The stream is a temporary and closes at the end of this statement, so the table is
        // complete on disk before Localization is given the folder.
        std::ofstream(tables.Path() / "game.tsv") << "Term\tEnglish\tFrench\n"
                                                     "notification1\tYour dolls miss you\tTes poupées t'attendent\n"
                                                     "notification2\tTwo\tDeux\n"
                                                     "notification3\tThree\tTrois\n"
                                                     "notification4\tFour\tQuatre\n"
                                                     "notification5\tFive\tCinq\n";   // 6 has no text
        // The memory backend keeps the notifications inside the test, where Pending can list them
        // and nothing reaches the device.
        notifications = &t.world.AddSystem<LocalNotifications>(std::make_unique<MemoryNotificationBackend>());
        notifications->SetClock([] { return Now; });
        localization = &t.world.AddSystem<Localization>(LocalizationSettings{tables.Path()});
    }

    // Returns a Ref and not a plain reference, so a test can ask whether the object survived
    // gaining its manager.
    Ref<GameObject> Create(const char* name = "Reminders") {
        GameObject& object = t.world.CreateObject(name);
        components.Add(object, "NotificationPushManager");
        return object;
    }
    std::vector<ScheduledNotification> Pending() const { return notifications->Pending(); }

    // Declared before the world, so the folder is removed only after the world that reads from it
    // is gone.
    Testing::TempFolder tables;
    Testing::TestWorld t;
    ComponentRegistry components;
    LocalNotifications* notifications = nullptr;
    Localization* localization = nullptr;
};

TEST_F(RemindersTest, FocusLossSchedulesTheSixRemindersInOrder) {
    Create();
    // Focus is gained first, so that the loss below is a real change. A loss without one is
    // ignored.
    t.world.SetFocus(true);
    localization->SetCurrentLanguage("French");
    t.world.SetFocus(false);
    localization->SetCurrentLanguage("English");   // too late for what is scheduled

    struct Expected {
        const char* text;
        std::int64_t hours;
        const char* data;
    };
    // Due times count from the moment of the loss: 12 hours are 43,200 seconds, so the first falls
    // due at 1,800,043,200. The last row has no text in the table and shows its term instead.
    const Expected expected[] = {
        {"Tes poupées t'attendent", 12, "12_hour_reward"}, {"Deux", 24, "24_hour_reward"},
        {"Trois", 48, "48_hour_reward"},                   {"Quatre", 72, "72_hour_reward"},
        {"Cinq", 168, "168_hour_reward"},                  {"notification6", 720, "720_hour_reward"},
    };
    const std::vector<ScheduledNotification> pending = Pending();
    ASSERT_EQ(pending.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(pending[i].title, "Fernclaw Vigil");
        EXPECT_EQ(pending[i].text, expected[i].text) << i;
        EXPECT_EQ(pending[i].dueTime, Now + expected[i].hours * Hour) << i;
        EXPECT_EQ(pending[i].data, expected[i].data) << i;
        EXPECT_TRUE(pending[i].smallIcon.empty() && pending[i].largeIcon.empty());
    }
}

TEST_F(RemindersTest, FocusGainCancelsEveryReminderLaunchIncluded) {
    notifications->Initialize();
    // Scheduled straight through the system before any manager exists, as a reminder left by an
    // earlier run would be.
    notifications->Schedule({.title = "Fernclaw Vigil", .text = "from the last run", .delay = std::chrono::hours(12)});
    Create();
    t.world.SetFocus(true);
    EXPECT_TRUE(Pending().empty()) << "the launch's focus gain withdraws the last run's reminders";

    t.world.SetFocus(false);
    ASSERT_EQ(Pending().size(), 6u);
    t.world.SetFocus(true);
    EXPECT_TRUE(Pending().empty());
}

TEST_F(RemindersTest, RemindersNeverStack) {
    Create();
    t.world.SetFocus(true);
    t.world.SetFocus(false);
    // Focus is already lost, so the manager is not told again and the count stays at 6 instead of
    // reaching 12.
    t.world.SetFocus(false);
    EXPECT_EQ(Pending().size(), 6u) << "a repeated loss is no change";
    t.world.SetFocus(true);
    // The gain above cancelled the six, so the six pending afterwards were all scheduled by the
    // quit.
    t.world.Quit();
    EXPECT_EQ(Pending().size(), 6u) << "closing the game while focused is a loss";
}

TEST_F(RemindersTest, DuplicateDestroysItsObjectAndSchedulesNothing) {
    Ref<GameObject> first = Create("First");
    EXPECT_TRUE(first->Persistent());
    EXPECT_EQ(NotificationPushManager::instance.Get(), first->GetComponent<NotificationPushManager>());
    Ref<GameObject> second = Create("Second");
    EXPECT_FALSE(second) << "destroyed at once";
    t.world.SetFocus(true);
    // A second manager still listening would make this 12 reminders.
    t.world.SetFocus(false);
    EXPECT_EQ(Pending().size(), 6u);
}

}  // namespace
