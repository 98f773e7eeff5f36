// The night level played headless: it loads on its own, the night runs by the clock, and nothing
// writes an error line.
#include <gtest/gtest.h>

#include "game/scenes/RunFixture.h"

namespace {

TEST(GameplayRun, TheNightLevelRunsOnItsOwnAndItsClockCountsTheNight) {
    Testing::GameRun run;
    run.Play("Gameplay", 125);
    ASSERT_TRUE(run.result.loaded);
    EXPECT_EQ(run.errors, std::vector<std::string>{});
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.front().at("scene"), "Gameplay");
    EXPECT_EQ(run.trace.front().at("night"), "1");
    EXPECT_EQ(run.trace.front().at("dolls"), "0/7") << "the Medium quota with nothing stored";
    EXPECT_TRUE(run.FirstWith("hour", "3 AM"));
    EXPECT_TRUE(run.FirstWith("hour", "6 AM")) << "the clock reaches the end of the night";
    EXPECT_TRUE(run.Logged("Showing Interstitial Ad"));
}

}  // namespace
