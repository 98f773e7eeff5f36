// Plain and asynchronous loads, frame by frame: held activation, double requests, unknown
// scenes, and the time scale.
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneFixture.h"

using namespace Engine;
using namespace SceneTesting;

namespace {

// Matches whole entries of the shared journal, so the argument must be a label plus a call-back
// suffix, as in "level.create".
std::size_t CountOf(const std::string& entry) { return static_cast<std::size_t>(std::count(journal.begin(), journal.end(), entry)); }

TEST(AsyncLoad, ProgressHoldsAtExactlyPointNineUntilActivationIsAllowed) {
    SceneWorld s;
    ASSERT_TRUE(s.scenes->LoadSceneNow("Menu"));
    auto op = s.scenes->LoadSceneAsync("Level");
    // The hold is set before a frame runs; with these settings one frame is enough to load, so a
    // later call would find the scene already switched.
    op->SetAllowSceneActivation(false);
    EXPECT_EQ(op->Progress(), 0);
    EXPECT_FALSE(op->IsDone());

    // Several held frames show that 0.9 is a resting value and that the old scene stays active
    // with no object of the new one in the world.
    for (int frame = 0; frame < 5; ++frame) {
        s.t.Frames(1);
        EXPECT_EQ(op->Progress(), 0.9f) << "frame " << frame;
        EXPECT_FALSE(op->IsDone());
        EXPECT_EQ(s.scenes->ActiveScene(), "Menu");
        EXPECT_EQ(s.t.world.Find("Level"), nullptr);
    }
    op->SetAllowSceneActivation(true);
    // Permission alone changes nothing. The switch needs a frame, so the operation is still open
    // until the next one has run.
    EXPECT_FALSE(op->IsDone());
    s.t.Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_EQ(op->Progress(), 1);
    EXPECT_EQ(s.scenes->ActiveScene(), "Level");
    EXPECT_EQ(CountOf("level.create"), 1u);
}

TEST(AsyncLoad, ProgressRisesWithTheLoadTimeAndNeverPassesPointNine) {
    // A load time of 0.1 s spreads the progress over several frames, where the default settings
    // reach 0.9 in one.
    SceneWorld s(VIGIL_SCENE_FIXTURES, FixtureProject(), SceneManagerSettings{0.1f});
    auto op = s.scenes->LoadSceneAsync("Level");
    op->SetAllowSceneActivation(false);
    std::vector<float> seen;
    for (int frame = 0; frame < 10; ++frame) {
        s.t.Frames(1);
        seen.push_back(op->Progress());
    }
    // The first frame reports 0, so the entry at index n stands for n frames of load time. Index 5
    // is 5/60 s, about 0.083 s and still short of 0.1 s.
    EXPECT_EQ(seen.front(), 0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LT(seen[5], 0.9f);
    EXPECT_EQ(seen[6], 0.9f);   // 6 frames of 1/60 s make the 0.1 s
    EXPECT_EQ(seen.back(), 0.9f);
    EXPECT_FALSE(op->IsDone());
}

TEST(AsyncLoad, SecondRequestWhilePendingGetsThePendingOperation) {
    SceneWorld s;
    ASSERT_TRUE(s.scenes->LoadSceneNow("Menu"));
    LogCapture log;
    auto first = s.scenes->LoadSceneAsync("Level");
    auto second = s.scenes->LoadSceneAsync("Level");
    // Both callers hold the same operation, so finishing the load completes it for both, and the
    // scene is created once.
    EXPECT_EQ(first, second);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    s.t.Frames(3);
    EXPECT_TRUE(first->IsDone());
    EXPECT_EQ(CountOf("level.create"), 1u);
    EXPECT_EQ(CountOf("menu.destroy"), 1u);
}

TEST(AsyncLoad, UnknownSceneGivesAnErrorAndAFailedOperation) {
    SceneWorld s;
    ASSERT_TRUE(s.scenes->LoadSceneNow("Menu"));
    LogCapture log;
    auto op = s.scenes->LoadSceneAsync("Nowhere");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("'Nowhere'"));
    EXPECT_TRUE(op->Failed());
    EXPECT_TRUE(op->IsDone());
    // Nothing is left pending: the next request starts its own load.
    auto next = s.scenes->LoadSceneAsync("Level");
    // A different operation shows that the failed one was not kept and handed out again as
    // pending.
    EXPECT_NE(next, op);
    s.t.Frames(1);
    EXPECT_EQ(s.scenes->ActiveScene(), "Level");
}

TEST(AsyncLoad, PlainLoadCancelsAPendingOne) {
    SceneWorld s;
    auto op = s.scenes->LoadSceneAsync("Level");
    // Without the hold the frame below would finish the load, and there would be no pending
    // operation left to cancel.
    op->SetAllowSceneActivation(false);
    s.t.Frames(1);
    LogCapture log;
    s.scenes->LoadScene("Menu");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    // A cancelled operation counts as done as well as failed, so code that polls IsDone does not
    // wait for ever.
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    // Allowing activation after the cancel must not revive the load. Two frames give it the
    // chance, and "level.create" still never appears.
    op->SetAllowSceneActivation(true);
    s.t.Frames(2);
    EXPECT_EQ(s.scenes->ActiveScene(), "Menu");
    EXPECT_EQ(CountOf("level.create"), 0u);
}

TEST(SceneManager, LoadsLeaveTheTimeScaleAndRunWhilePaused) {
    SceneWorld s;
    s.t.world.GetTime().SetTimeScale(0);
    s.scenes->LoadScene("Menu");
    s.t.Frames(1);
    EXPECT_EQ(s.scenes->ActiveScene(), "Menu");
    auto op = s.scenes->LoadSceneAsync("Level");
    s.t.Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(s.scenes->ActiveScene(), "Level");
    EXPECT_EQ(s.t.world.GetTime().TimeScale(), 0);
}

TEST(SceneManager, UnknownOrUnreadableSceneLeavesTheRunningSceneAlone) {
    struct Case {
        const char* scene;
        const char* error;
    };
    const Case cases[] = {{"Nowhere", "Scene 'Nowhere' cannot be loaded: it is not in the project's scene list"},
                          {"Broken", "Scenes/Missing.json: cannot read the file"},
                          {"Folder", "Scenes: is a directory, not a file"}};
    for (const Case& c : cases) {
        SceneWorld s;
        ASSERT_TRUE(s.scenes->LoadSceneNow("Menu"));
        // Drops the entries made by loading Menu, so that an empty journal at the end proves that
        // no recorder was created, disabled or destroyed.
        journal.clear();
        LogCapture log;
        s.scenes->LoadScene(c.scene);
        s.t.Frames(1);
        // This has to be an ASSERT, because the next line reads the last log entry and needs one
        // to exist.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << c.scene;
        EXPECT_EQ(log.Entries().back().text, c.error);
        EXPECT_EQ(s.scenes->ActiveScene(), "Menu");
        EXPECT_TRUE(journal.empty()) << c.scene;
    }
}

}  // namespace
