// The night level played headless: it loads on its own; a night ends by the clock or by the doll
// quota collected with the look ray and E, and the next night follows; the T-Rex catches a player
// in the open, who revives for an ad; the flamethrower drives the dinosaur off. No run writes an
// error line.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ads/AdMediation.h"
#include "engine/core/Transform.h"
#include "game/ai/BaseDinoAI.h"
#include "game/night/DollObject.h"
#include "game/player/Player.h"
#include "game/scenes/GameFixture.h"

namespace {

using Testing::GamePlay;

Strider::Player& ThePlayer(GamePlay& game) { return *game.World().FindObjectOfType<Strider::Player>(); }

// Inside the farmhouse with its door shut, out of the T-Rex's sight and reach.
void HideInTheFarmhouse(GamePlay& game) { ThePlayer(game).TeleportTo({-19.5f, 0.1f, 7}); }

// Looks at a point from where the player stands.
void LookAt(GamePlay& game, Engine::Vec3 point) {
    Strider::Player& player = ThePlayer(game);
    const Engine::Vec3 to = point - player.Main().Camera()->GetTransform().Position();
    const Engine::Vec2 look{glm::degrees(std::atan2(to.x, to.z)), glm::degrees(std::atan2(to.y, std::hypot(to.x, to.z)))};
    player.SetLookAngles(look);
    player.SetTargetLookAngles(look);
}

// The menu's choice of an enemy, as a player who picked it would have left it stored.
std::function<void(Engine::Preferences&)> Chosen(int enemy) {
    return [enemy](Engine::Preferences& stored) {
        stored.SetString("GameMode", "SpecificEnemy");
        stored.SetInt("SelectedEnemyIndex", enemy);
    };
}
constexpr int kTRex = 0;
constexpr int kDinosaur = 1;

TEST(GameplayRun, TheNightEndsByTheClockAndTheNextNightFollows) {
    GamePlay game("Gameplay", R"(
        146   press  HUD/NextNightButton
    )", Chosen(kTRex));
    ASSERT_TRUE(game.Loaded());
    game.Seconds(0.5f);
    HideInTheFarmhouse(game);
    EXPECT_EQ(game.Now("scene"), "Gameplay");
    EXPECT_EQ(game.Now("night"), "1");
    EXPECT_EQ(game.Now("dolls"), "0/7") << "the Medium quota with nothing stored";
    EXPECT_EQ(game.Now("enemy"), "") << "the chosen T-Rex makes its entrance first";
    game.Seconds(5);
    EXPECT_EQ(game.Now("enemy"), "TrexAI Hunting");
    game.Seconds(145);
    EXPECT_TRUE(game.Seen("hour", "5 AM"));
    EXPECT_TRUE(game.Seen("panels", "LanternUnlockPanel")) << "the night ends by the clock and its unlock shows";
    EXPECT_FALSE(game.Seen("panels", "DeathPanel")) << "the farmhouse keeps the T-Rex out";
    EXPECT_EQ(game.Now("night"), "2");
    EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

TEST(GameplayRun, TheTRexCatchesAPlayerInTheOpenWhoRevivesForAnAd) {
    GamePlay game("Gameplay", {}, Chosen(kTRex));
    ASSERT_TRUE(game.Loaded());
    for (int i = 0; i < 120 && !game.Seen("panels", "DeathPanel"); ++i) game.Seconds(0.5f);
    ASSERT_TRUE(game.Seen("panels", "DeathPanel")) << "the T-Rex finds a player who stands still";
    EXPECT_TRUE(game.Seen("enemy", "TrexAI Chasing"));
    const std::string hour = game.Now("hour");

    auto* restart = game.World().Find("RestartButton")->GetComponent<Engine::Button>();
    ASSERT_TRUE(restart->Press());
    game.Seconds(0.2f);
    auto* ads = game.World().GetSystem<Engine::Ads::AdMediation>();
    ASSERT_TRUE(ads && ads->Showing()) << "the revive asks for a rewarded ad";
    ads->FinishAd();
    game.Seconds(1);
    EXPECT_FALSE(GamePlay::Names(game.Now("panels"), "DeathPanel")) << "the reward revives the player";
    EXPECT_EQ(game.Now("hour"), hour) << "the night resumes where it stopped";
    EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

TEST(GameplayRun, TheFlamethrowerDrivesTheDinosaurOff) {
    GamePlay game("Gameplay", {}, Chosen(kDinosaur));
    ASSERT_TRUE(game.Loaded());
    game.Seconds(0.5f);
    ASSERT_EQ(game.Now("enemy").rfind("DinosaurAI", 0), 0u) << "the chosen enemy comes";
    const auto* dinosaur = game.World().FindObjectOfType<BaseDinoAI>();
    const auto distance = [&] { return glm::distance(dinosaur->GetTransform().Position(), ThePlayer(game).GetTransform().Position()); };
    for (int i = 0; i < 1200 && distance() > 12; ++i) game.Seconds(0.1f);
    ASSERT_LE(distance(), 12) << "the dinosaur comes for the player";

    ASSERT_TRUE(game.World().Find("FlameToggle")->GetComponent<Engine::Toggle>()->Press());
    for (int i = 0; i < 300 && !game.Seen("enemy", "DinosaurAI Retreating"); ++i) {
        LookAt(game, dinosaur->GetTransform().Position() + Engine::Vec3(0, 1, 0));
        game.Seconds(1.0f / 60);
    }
    EXPECT_TRUE(game.Seen("enemy", "DinosaurAI Retreating")) << "the flame drives it off";
    EXPECT_FALSE(game.Seen("panels", "DeathPanel"));
    EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

// Walks up to each doll of the night in turn, looks at it and presses E, as a player would; the
// approach is a teleport so that the test does not depend on the level's paths.
bool CollectNextDoll(GamePlay& game) {
    const std::vector<DollObject*> dolls = game.World().FindObjectsOfType<DollObject>();
    if (dolls.empty()) return false;
    const Engine::Vec3 doll = dolls.front()->GetTransform().Position();
    ThePlayer(game).TeleportTo(doll + Engine::Vec3(0, -0.1f, -1.2f));
    game.Seconds(2.0f / 60);
    LookAt(game, doll);
    game.Seconds(0.2f);   // the look ray samples ten times a second
    game.World().GetInput().SetKey("e", true);
    game.Seconds(1.0f / 60);
    game.World().GetInput().SetKey("e", false);
    game.Seconds(0.5f);   // past the ray's cooldown
    return true;
}

TEST(GameplayRun, CollectingTheQuotaWithTheLookRayAndEEndsTheNight) {
    GamePlay game("Gameplay");
    ASSERT_TRUE(game.Loaded());
    game.Seconds(1);
    ASSERT_EQ(game.Label("DollCounter"), "0/7");
    for (int collected = 1; collected <= 7; ++collected) {
        ASSERT_TRUE(CollectNextDoll(game)) << "too few dolls for the quota";
        EXPECT_EQ(game.Label("DollCounter"), std::to_string(collected) + "/7");
    }
    game.Seconds(4);
    EXPECT_TRUE(game.Seen("panels", "LanternUnlockPanel")) << "the quota ends the night before its clock";
    EXPECT_FALSE(game.Seen("hour", "3 AM"));
    EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

}  // namespace
