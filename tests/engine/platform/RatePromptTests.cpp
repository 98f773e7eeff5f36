// The rate prompt's own rules: every third request at most, never twice within a day, and a
// state that outlives the run.
#include <gtest/gtest.h>

#include "engine/platform/RatePrompt.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

constexpr std::int64_t kDay = 24 * 3600;

TEST(RatePromptTest, ShowsOnceEveryThirdRequestAndNeverTwiceADay) {
    Testing::TempFolder data;
    std::int64_t now = 1'700'000'000;
    struct Step {
        std::int64_t advance;   // seconds before the request
        bool shows;
    };
    const Step steps[] = {
        {0, false}, {60, false}, {60, true},               // the third death brings the prompt
        {3600, false}, {60, false}, {60, false},           // three more, but the same day
        {kDay, true},                                      // the next day's first death
        {60, false}, {60, false}, {kDay - 200, false},     // the third, a little under a day after
        {400, true},
    };
    int shown = 0;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        // A new run for each request: the state lives in the stored preferences.
        Testing::TestWorld run(WorldSettings{.dataFolder = data.Path()});
        auto recorder = std::make_unique<RecordingRatePrompt>();
        RecordingRatePrompt& record = *recorder;
        auto& prompt = run.world.AddSystem<RatePrompt>(RatePromptSettings{}, std::move(recorder));
        now += steps[i].advance;
        prompt.SetClock([now] { return now; });
        EXPECT_EQ(prompt.RequestPrompt(), steps[i].shows) << "request " << i + 1;
        EXPECT_EQ(record.Shown(), steps[i].shows ? 1 : 0);
        shown += record.Shown();
        EXPECT_FALSE(run.world.GetPreferences().Dirty()) << "saved at once";
    }
    EXPECT_EQ(shown, 3);
}

TEST(RatePromptTest, SettingsChangeTheRules) {
    Testing::TestWorld t;
    auto& prompt = t.world.AddSystem<RatePrompt>(RatePromptSettings{1, std::chrono::seconds(0)});
    std::int64_t now = 100;
    prompt.SetClock([&now] { return now; });
    EXPECT_TRUE(prompt.RequestPrompt());
    EXPECT_TRUE(prompt.RequestPrompt());
    EXPECT_EQ(t.world.GetPreferences().GetString(RatePrompt::kLastShownKey), "100");
    EXPECT_EQ(static_cast<RecordingRatePrompt&>(prompt.Backend()).Shown(), 2);
}

}  // namespace
