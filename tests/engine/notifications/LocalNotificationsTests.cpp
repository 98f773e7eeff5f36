// The notification schedule: what is pending, cancel all, and the file that outlives a run.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/notifications/LocalNotifications.h"
#include "support/TestWorld.h"

using namespace Engine;
using namespace std::chrono_literals;

namespace {

// Schedules reminders and checks what is still pending, first with a backend in memory and then
// with one that keeps a JSON file. Time comes from a Clock the tests move by hand, so hours pass
// without waiting. The clock is set and Initialize called before anything is scheduled, because
// earlier requests are refused. To check what outlives a run, a second world or a new file backend
// reads the same file.
constexpr std::int64_t kLaunch = 1'700'000'000;

struct Clock {
    std::int64_t t = kLaunch;
    // The function holds a pointer to this Clock, so it follows later changes of `t`. The Clock
    // must stay in place and outlive the system that uses the function.
    std::function<std::int64_t()> Fn() {
        return [this] { return t; };
    }
};

TEST(LocalNotificationsTest, ScheduleKeepsEachReminderUntilDueAndCancelAllEmptiesIt) {
    Testing::TestWorld t;
    Clock clock;
    auto& notes = t.world.AddSystem<LocalNotifications>(std::make_unique<MemoryNotificationBackend>());
    notes.SetClock(clock.Fn());
    {
        LogCapture log;
        // 0 stands for a refusal, so real ids are never 0, as checked below.
        EXPECT_EQ(notes.Schedule({"Fernclaw Vigil", "early"}), 0);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "refused before Initialize";
    }
    notes.Initialize();
    const int first = notes.Schedule({"Fernclaw Vigil", "Come back", 12h, "", "", "12_hour_reward"});
    const int second = notes.Schedule({"Fernclaw Vigil", "Still there?", 24h, "small", "large", "24_hour_reward"});
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);

    auto pending = notes.Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].text, "Come back");
    EXPECT_EQ(pending[0].dueTime, kLaunch + 12 * 3600);
    EXPECT_EQ(pending[0].data, "12_hour_reward");
    EXPECT_EQ(pending[1].smallIcon, "small");
    EXPECT_EQ(pending[1].largeIcon, "large");
    EXPECT_EQ(pending[1].dueTime, kLaunch + 24 * 3600);

    // Moves to exactly the first due time: a reminder counts as shown at that very second, not one
    // later.
    clock.t += 12 * 3600;
    ASSERT_EQ(notes.Pending().size(), 1u) << "a reminder that is due has been shown";
    EXPECT_EQ(notes.Pending()[0].id, second);

    notes.CancelAll();
    EXPECT_TRUE(notes.Pending().empty());
    // The backend is asked as well, since Pending leaves out reminders that are due and could hide
    // ones still stored.
    EXPECT_TRUE(notes.Backend().Scheduled().empty());
}

TEST(LocalNotificationsTest, FileScheduleSurvivesARestart) {
    Testing::TempFolder data;
    Clock clock;
    {
        Testing::TestWorld run(WorldSettings{.dataFolder = data.Path()});
        auto& notes = run.world.AddSystem<LocalNotifications>();
        notes.SetClock(clock.Fn());
        notes.Initialize();
        notes.Schedule({"Fernclaw Vigil", "Night falls", 48h, "", "", "48_hour_reward"});
        notes.Schedule({"Fernclaw Vigil", "Wide awake?", 72h, "", "", "72_hour_reward"});
    }
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "notifications.json"));

    // The second run starts an hour later. Were the delay counted from its start, the first
    // reminder would be due at 49 hours instead of 48.
    clock.t += 3600;
    Testing::TestWorld next(WorldSettings{.dataFolder = data.Path()});
    auto& notes = next.world.AddSystem<LocalNotifications>();
    notes.SetClock(clock.Fn());
    notes.Initialize();
    auto pending = notes.Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].text, "Night falls");
    EXPECT_EQ(pending[0].dueTime, kLaunch + 48 * 3600) << "due times are wall-clock times, not run times";
    EXPECT_EQ(pending[1].data, "72_hour_reward");
    // New ids must go beyond the stored ones, or two pending reminders could share an id.
    EXPECT_GT(notes.Schedule({"Fernclaw Vigil", "third"}), pending[1].id) << "ids go on after a restart";

    notes.CancelAll();
    // A fresh backend reads the file from disk, so this shows that the cancelling was written and
    // not only done in memory.
    EXPECT_TRUE(FileNotificationBackend(data.Path() / "notifications.json").Scheduled().empty());
}

TEST(LocalNotificationsTest, DamagedScheduleFileCountsAsEmpty) {
    Testing::TempFolder data;
    const auto file = data.Path() / "notifications.json";
    // Ends inside a string, like a write that was interrupted. The temporary stream closes here,
    // so the text is on disk before the backend reads it.
    std::ofstream(file) << R"({"notifications": [{"id": 1, "title": "cut off)";
    LogCapture log;
    FileNotificationBackend damaged(file);
    EXPECT_TRUE(damaged.Scheduled().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    damaged.Add({1, "Fernclaw Vigil", "again", "", "", "", kLaunch});
    EXPECT_EQ(FileNotificationBackend(file).Scheduled().size(), 1u) << "the next change writes a sound file";
}

}  // namespace
