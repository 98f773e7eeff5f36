// The whole game played headless from its first scene, the splash, through the menus: the run that
// ./scripts/run.sh makes with the input script in assets, and a catch that goes back to the menu.
#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "engine/scene/DataReader.h"
#include "game/scenes/GameFixture.h"

namespace {

using Testing::GamePlay;

TEST(GameRun, TheScriptedRunPlaysFromTheSplashThroughTheFirstNightIntoTheSecond) {
    const std::string script =
        Engine::Data::ReadText(std::filesystem::path(VIGIL_ASSETS_DIR) / "scenes" / "game_input.txt", "game_input.txt");
    // An empty scene name starts the project's first scene. The checks below fall at 4, 6, 10 and
    // 158 s of play.
    GamePlay game("", script);
    ASSERT_TRUE(game.Loaded());
    game.Seconds(4);
    EXPECT_EQ(game.Now("scene"), "Splash");
    game.Seconds(2);
    EXPECT_EQ(game.Now("scene"), "Menu") << "the menu follows the splash's 4 s";
    game.Seconds(4);
    EXPECT_EQ(game.World().GetPreferences().GetInt("EnemyUnlocked_0", 0), 1) << "the ad unlocked the T-Rex";
    game.Seconds(148);
    // Seen() searches the whole trace, so these checks say that something happened but not in
    // which order. Now() reads only the latest trace line, which is why the final state is checked
    // with it.
    EXPECT_TRUE(game.Seen("dolls", "0/5")) << "the Easy quota chosen in the menu";
    EXPECT_TRUE(game.Seen("enemy", "TrexAI Hunting")) << "the chosen enemy";
    EXPECT_TRUE(game.Seen("hour", "6 AM"));
    EXPECT_TRUE(game.Seen("panels", "LanternUnlockPanel"));
    EXPECT_FALSE(game.Seen("panels", "DeathPanel")) << "the player hides from the T-Rex";
    EXPECT_EQ(game.Now("scene"), "Gameplay");
    EXPECT_EQ(game.Now("night"), "2");
    EXPECT_EQ(game.World().GetPreferences().GetInt("CurrentNight", 0), 2);
    EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

TEST(GameRun, ACatchGoesBackToTheMenuWhereASecondVisitStoresTheDifficulty) {
    // Script times count from the start of the run. The first press waits for the splash to end,
    // and the steps below stop at 49.5, 52.5 and 54.5 s, on either side of the presses they depend
    // on.
    GamePlay game("", R"(
        6.5   press  Canvas/MainPanel/PlayButton
        50    press  HUD/DeathPanel/MenuButton
        53    press  Canvas/MainPanel/DifficultyButton
        53.5  press  Canvas/DifficultyPanel/HardButton
        54    press  Canvas/DifficultyPanel/CloseButton
    )");
    ASSERT_TRUE(game.Loaded());
    game.Seconds(49.5f);
    ASSERT_TRUE(game.Seen("panels", "DeathPanel")) << "the T-Rex catches a player who stands still";
    EXPECT_TRUE(game.Seen("dolls", "0/7")) << "Medium, as nothing was chosen yet";
    game.Seconds(3);
    EXPECT_EQ(game.Now("scene"), "Menu");
    game.Seconds(2);
    // The default of -1 tells a difficulty that was never stored from the 2 that the Hard button
    // leaves.
    EXPECT_EQ(game.World().GetPreferences().GetInt("Difficulty", -1), 2) << "the live difficulty setting took the choice";
    EXPECT_EQ(game.Now("panels"), "MainPanel");
    EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

}  // namespace
