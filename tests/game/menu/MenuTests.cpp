// The splash and the main menu: when the splash lets the menu in, the loading bar, the play modes
// and their one load, failed loads, the interstitial timer, the panels and the chat link, and the
// menu loaded again with the run-long managers it carries.
#include <gtest/gtest.h>

#include "MenuWorld.h"
#include "engine/core/GameObject.h"
#include "game/ads/NotificationPushManager.h"

using namespace Engine;
using namespace MenuTesting;

namespace {

// Frames until the scene switches to `name`, or -1 within the limit; frame 1 is the first step.
int FramesUntil(MenuWorld& w, std::string_view name, int limit) {
    // The name is checked after each step, so a scene that is already active gives 1, and a
    // caller's next frames run on from the switch.
    for (int frame = 1; frame <= limit; ++frame) {
        w.t.Frames(1);
        if (w.scenes->ActiveScene() == name) return frame;
    }
    return -1;
}

// Activation waits for the later of two frames. The display time counts from frame 1, so 4 s ends
// at frame 1 + 240 = 241. A 1 s load is ready at the end of frame 61 and seen at 62, a 6 s load at
// 362. The limit of 600 leaves room for the latest case.
TEST(Splash, MenuActivatesOnceLoadedAndShownForTheMinimumTime) {
    struct Case {
        float loadSeconds;
        float minimumDisplayTime;
        int activationFrame;
    };
    // The splash's first frame is frame 1. A load of l seconds reports 0.9 at the end of frame
    // 1 + 60 l, and the splash sees it in the next frame.
    const Case cases[] = {
        {1, 4, 241},   // held until 4 s after the first frame
        {6, 4, 362},   // as soon as the load is ready
        {1, 0, 62},
        {6, 0, 362},
    };
    for (const Case& c : cases) {
        // The load time is fixed when the world is built, so each case needs a world of its own.
        MenuWorld w(c.loadSeconds);
        w.SetScene("Splash", R"({"objects": [{"name": "Splash", "components": [{"type": "SplashScreen", "fields": {"minimumDisplayTime": )" +
                                 std::to_string(c.minimumDisplayTime) + "}}]}]}");
        ASSERT_TRUE(w.scenes->LoadSceneNow("Splash"));
        EXPECT_EQ(FramesUntil(w, "Menu", 600), c.activationFrame) << c.loadSeconds << " s load, " << c.minimumDisplayTime << " s shown";
    }
}

TEST(Splash, FailedLoadIsReportedOnceAndTheSplashStays) {
    struct Case {
        const char* scene;   // what the splash loads
        const char* menu;    // the menu scene's file
    };
    const Case cases[] = {
        {"Nowhere", MenuScene},                                          // not in the project
        {"Menu", R"({"objects": [{"name": "M",, }]})"},                  // fails while loading
        {"Menu", R"({"objects": [{"components": [{"type": "Nope"}]}]})"},   // fails at activation
    };
    // The menu file is written in every case, but the first one asks for a scene that the project
    // doesn't list, so there the menu file plays no part.
    for (const Case& c : cases) {
        MenuWorld w;
        w.SetScene("Menu", c.menu);
        w.SetScene("Splash", std::string(R"({"objects": [{"name": "Splash", "components": [{"type": "SplashScreen", "fields": {"sceneToLoad": ")") +
                                 c.scene + R"("}}]}]})");
        ASSERT_TRUE(w.scenes->LoadSceneNow("Splash"));
        LogCapture log;
        // Six seconds are 360 frames, enough for a report repeated every frame to push the count
        // past one.
        w.Seconds(6);
        EXPECT_EQ(log.CountContaining("SplashScreen: loading '" + std::string(c.scene) + "' failed"), 1u) << c.menu;
        EXPECT_EQ(w.scenes->ActiveScene(), "Splash");
        EXPECT_EQ(w.t.world.RunningRoutineCount(), 0u) << "nothing waits for ever";
    }
}

// Each test starts on a fresh world with the menu loaded and its first frame already run, so frame
// counts inside a test begin after frame 1. The load time is 0 unless a derived fixture passes
// another.
class MenuTest : public ::testing::Test {
protected:
    explicit MenuTest(float loadSeconds = 0) : w(loadSeconds) {}
    void SetUp() override {
        ASSERT_TRUE(w.scenes->LoadSceneNow("Menu"));
        w.t.Frames(1);
    }
    // Looks the menu up on each call, so after a scene load it gives the new menu. A reference
    // kept from before the load would point to the old one.
    MenuController& Menu() { return *MenuController::instance; }
    GameObject& Panel(std::string_view name) {
        // The flag includes inactive objects; without it a closed panel could not be found and
        // checked.
        for (GameObject* o : w.t.world.FindObjectsOfType<GameObject>(true))
            if (o->Name() == name) return *o;
        // Throwing makes a misspelt name fail the test instead of handing back an invalid
        // reference.
        throw std::runtime_error("no object " + std::string(name));
    }

    MenuWorld w;
};

class MenuLoading : public MenuTest {
protected:
    // Half a second spreads the load over about 30 frames, so the bar's rise can be sampled. With
    // the default of 0 there would be no rise to measure.
    MenuLoading() : MenuTest(0.5f) {}
};

TEST_F(MenuLoading, BarRisesAtMostOneLengthASecondThenHoldsFullForTwoSeconds) {
    Ref<Slider> bar = Menu().loadingSlider;
    EXPECT_FALSE(Panel("Loading").ActiveSelf()) << "hidden at the first frame";
    Menu().OnPlayButtonPressed();
    EXPECT_TRUE(Panel("Loading").ActiveSelf());
    EXPECT_EQ(bar->Value(), 0);

    // The load reports 0.9 * elapsed / 0.5 s, faster than the bar may follow.
    std::vector<float> values;
    // Samples the bar once a frame until it is full. The assertion ends the test after 60 samples
    // if the bar never fills.
    while (bar->Value() < 1) {
        ASSERT_LT(values.size(), 60u);
        w.t.Frames(1);
        values.push_back(bar->Value());
    }
    // The loop and the size() - 2 below use unsigned arithmetic, so a very short list would index
    // out of range.
    ASSERT_GE(values.size(), 3u);
    // The load reports 1.8 a second and the bar may follow at 1 a second, which is 1/60 a frame.
    // The last sample is left out because it is the jump to full.
    for (std::size_t i = 2; i + 1 < values.size(); ++i)
        EXPECT_NEAR(values[i] - values[i - 1], 1.0f / 60, 1e-5f) << "frame " << i;
    // In the 30 frames of the load the bar can climb to about 30/60, so the sample before the jump
    // is still below a half.
    EXPECT_LT(values[values.size() - 2], 0.5f) << "the bar jumps to full when the load is ready";

    // Counting starts after the frame in which the bar became full: 2 s at 60 frames a second is
    // 120.
    const int activation = FramesUntil(w, "Gameplay", 300);
    EXPECT_EQ(activation, 120) << "two seconds after the bar is full";
}

TEST_F(MenuTest, SecondPlayPressWritesNothingAndLoadsNothingMore) {
    Menu().OnPlayButtonPressed();
    // Taken after the first press, so the load's own routines are part of the baseline and only a
    // second load would raise the count.
    const std::size_t routines = w.t.world.RunningRoutineCount();
    LogCapture log;
    // A different mode is used for the second press because repeating the first would write the
    // same values and hide a stray write.
    Menu().PlayWithSelectedEnemy(3);
    EXPECT_EQ(w.Prefs().GetString("GameMode"), "Normal");
    EXPECT_FALSE(w.Prefs().HasKey("SelectedEnemyIndex"));
    EXPECT_EQ(w.t.world.RunningRoutineCount(), routines);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "no second load was asked for";
    // The ignored press must not disturb the load that is already under way.
    EXPECT_GT(FramesUntil(w, "Gameplay", 300), 0);
}

TEST_F(MenuTest, PlayModesAreStoredAndNormalKeepsTheChosenEnemy) {
    Menu().PlayWithSelectedEnemy(2);
    // Saved() reads the preferences file again, so this checks that the choice reached the disk
    // and not just memory.
    EXPECT_EQ(w.Saved().GetString("GameMode"), "SpecificEnemy");
    EXPECT_EQ(w.Saved().GetInt("SelectedEnemyIndex"), 2);
    ASSERT_GT(FramesUntil(w, "Gameplay", 300), 0);

    // Same world and same preferences, so the enemy index 2 from the first play is still stored
    // when normal mode is chosen.
    ASSERT_TRUE(w.scenes->LoadSceneNow("Menu"));
    w.t.Frames(1);
    Menu().OnPlayButtonPressed();
    EXPECT_EQ(w.Saved().GetString("GameMode"), "Normal");
    EXPECT_EQ(w.Saved().GetInt("SelectedEnemyIndex"), 2);
}

TEST_F(MenuTest, FailedLoadHidesThePanelReportsOnceAndTheNextPressLoadsAgain) {
    const char* failures[] = {
        R"({"objects": [{"name": "N",, }]})",                           // fails while loading
        R"({"objects": [{"components": [{"type": "Nope"}]}]})",         // fails once activation is allowed
    };
    // The menu isn't reloaded between the passes, so the second pass also proves that a press
    // works after a failed load.
    for (const char* gameplay : failures) {
        w.SetScene("Gameplay", gameplay);
        LogCapture log;
        Menu().OnPlayButtonPressed();
        // A scene that fails at activation fails only after the full bar's two-second hold, so the
        // wait has to be longer than that.
        w.Seconds(3);
        EXPECT_EQ(log.CountContaining("MenuController: loading 'Gameplay' failed"), 1u) << gameplay;
        EXPECT_FALSE(Panel("Loading").ActiveSelf()) << gameplay;
        EXPECT_EQ(w.scenes->ActiveScene(), "Menu");
    }
    w.SetScene("Gameplay", R"({"objects": []})");
    Menu().OnPlayButtonPressed();
    EXPECT_TRUE(Panel("Loading").ActiveSelf());
    EXPECT_GT(FramesUntil(w, "Gameplay", 300), 0);
}

TEST_F(MenuTest, MenuLoadedAgainKeepsOneSetOfManagersAndItsDifficultyButtonReachesThem) {
    EXPECT_EQ(w.Saved().GetInt("Difficulty"), 1);
    // The menu file lists the managers again, so loading it a second time would leave two of each
    // if the new ones did not give way to those carried over.
    ASSERT_TRUE(w.scenes->LoadSceneNow("Gameplay"));
    ASSERT_TRUE(w.scenes->LoadSceneNow("Menu"));
    w.t.Frames(1);
    EXPECT_EQ(w.Count<DifficultyManager>(), 1u);
    EXPECT_EQ(w.Count<AdsSystem>(), 1u);
    EXPECT_EQ(w.Count<NotificationPushManager>(), 1u);
    EXPECT_EQ(w.Count<MenuController>(), 1u);

    // The scene's only button sits under the difficulty panel, which starts inactive, so the panel
    // is opened before the button is looked up.
    Menu().OnDifficultyButtonPressed();
    LogCapture log;
    // The binding names the live difficulty manager, not an object of the scene, so it has to
    // reach the manager that survived from the first load.
    ASSERT_TRUE(w.t.world.FindObjectOfType<Button>()->Press());
    EXPECT_EQ(w.Saved().GetInt("Difficulty"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(MenuTest, InterstitialIsAskedForFortySecondsAfterTheFirstFrame) {
    LogCapture log;
    // 2399 frames after frame 1 end at frame 2400, one short of the 40 s mark at frame 2401.
    w.Seconds(40 - 1.0f / 60);   // the first frame was frame 1
    EXPECT_EQ(log.CountContaining("Showing Interstitial Ad"), 0u);
    w.t.Frames(1);
    EXPECT_EQ(log.CountContaining("Showing Interstitial Ad"), 1u);
    // Longer than another 40 s, so a repeating timer would show a second ad here.
    w.Seconds(45);
    EXPECT_EQ(log.CountContaining("Showing Interstitial Ad"), 1u) << "once per menu start";
}

TEST_F(MenuTest, NoInterstitialWithoutAnAdManagerOrOnceTheMenuIsGone) {
    LogCapture log;
    Menu().OnPlayButtonPressed();
    ASSERT_GT(FramesUntil(w, "Gameplay", 300), 0);
    // The ad manager outlives the menu scene, so an ad here could only come from a timer that kept
    // running.
    w.Seconds(45);
    EXPECT_EQ(log.CountContaining("Showing Interstitial Ad"), 0u) << "the timer ended with its scene";

    // The three managers share one object, so all of them go with it. The menu written below lists
    // none, or its load would bring an ad manager back.
    w.t.world.DestroyImmediate(AdsSystem::_instance->Owner());
    ASSERT_TRUE(w.scenes->LoadSceneNow("Gameplay"));
    w.SetScene("Menu", R"({"objects": [{"name": "Menu", "components": [{"type": "MenuController"}]}]})");
    ASSERT_TRUE(w.scenes->LoadSceneNow("Menu"));
    w.Seconds(45);
    EXPECT_EQ(log.CountContaining("Showing Interstitial Ad"), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(MenuTest, PanelsOpenAndCloseOnTheirOwnAndTheChatLinkOpensInTheBrowser) {
    Menu().OnOptionsButtonPressed();
    Menu().OnDifficultyButtonPressed();
    EXPECT_TRUE(Panel("Options").ActiveSelf()) << "opening a panel closes no other";
    EXPECT_TRUE(Panel("Difficulty").ActiveSelf());
    Menu().OnCloseOptionsPressed();
    EXPECT_FALSE(Panel("Options").ActiveSelf());
    EXPECT_TRUE(Panel("Difficulty").ActiveSelf());
    Menu().OnCloseDifficultyPanelPressed();
    EXPECT_FALSE(Panel("Difficulty").ActiveSelf());

    LogCapture log;
    Menu().OpenChooseEnemyPanel();   // not set in this scene: nothing happens
    Menu().CloseChooseEnemyPanel();
    Menu().discordLink = "https://chat.example.org/invite/fernclaw";
    Menu().OpenDiscordLink();
    // The reference cast throws if the browser doesn't hold the recording opener, so a wrong setup
    // can't pass unnoticed.
    EXPECT_EQ(dynamic_cast<RecordingLinkOpener&>(w.browser->Opener()).Opened(),
              std::vector<std::string>{"https://chat.example.org/invite/fernclaw"});
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(MenuTest, RequiredPanelLeftUnsetIsAnErrorNotACrash) {
    Menu().optionsPanel.Reset();
    Button& button = w.t.world.CreateObject("Options button").AddComponent<Button>();
    // The handler is reached through a button, as in a scene. The press still returns true and the
    // unset panel shows up as one logged error.
    button.onClick.AddBinding({RefBase(&Menu()), "OnOptionsButtonPressed", false, {}});
    LogCapture log;
    EXPECT_TRUE(button.Press());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(MenuTest, SecondMenuDestroysItsObjectAndAGoneMenuFreesTheSlot) {
    MenuController& first = Menu();
    Ref<GameObject> second = w.t.world.CreateObject("Second").AddComponent<MenuController>().Owner();
    // The reference turns empty because the second menu destroyed its own object while it was
    // being added.
    EXPECT_FALSE(second);
    EXPECT_EQ(MenuController::instance.Get(), &first);

    // Destroying the first menu has to clear the static slot, or the next menu would take itself
    // for a duplicate and destroy its object.
    w.t.world.DestroyImmediate(first.Owner());
    EXPECT_TRUE(MenuController::instance.IsEmpty());
    MenuController& next = w.t.world.CreateObject("Next").AddComponent<MenuController>();
    EXPECT_EQ(MenuController::instance.Get(), &next);
}

}  // namespace
