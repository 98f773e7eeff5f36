// The night level played headless: it loads on its own, the night runs by the clock, the look ray
// and E collect the dolls, and nothing writes an error line.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/Widgets.h"
#include "game/night/DollObject.h"
#include "game/player/Player.h"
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

// Walks up to each doll of the night in turn, looks at it and presses E, as a player would; the
// approach is a teleport so that the test does not depend on the level's paths.
class DollHunt {
public:
    explicit DollHunt(GameSession& session) : session(session), world(session.GetWorld()) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) session.Step();
    }
    // Collects one doll; false when there is none left.
    bool CollectNext() {
        const std::vector<DollObject*> dolls = world.FindObjectsOfType<DollObject>();
        Strider::Player* player = world.FindObjectOfType<Strider::Player>();
        if (dolls.empty() || !player) return false;
        const Engine::Vec3 doll = dolls.front()->GetTransform().Position();
        player->TeleportTo(doll + Engine::Vec3(0, -0.1f, -1.2f));
        Frames(2);
        const Engine::Vec3 eye = player->Main().Camera()->GetTransform().Position();
        const Engine::Vec3 to = doll - eye;
        const Engine::Vec2 look{glm::degrees(std::atan2(to.x, to.z)),
                                glm::degrees(std::atan2(to.y, std::hypot(to.x, to.z)))};
        player->SetLookAngles(look);
        player->SetTargetLookAngles(look);
        Frames(12);   // the look ray samples ten times a second
        world.GetInput().SetKey("e", true);
        Frames(1);
        world.GetInput().SetKey("e", false);
        Frames(30);   // past the ray's cooldown
        return true;
    }

private:
    GameSession& session;
    Engine::World& world;
};

TEST(GameplayRun, CollectingTheQuotaWithTheLookRayAndEEndsTheNight) {
    Testing::TempFolder folder;
    RunOptions options;
    options.scene = "Gameplay";
    options.assets = VIGIL_ASSETS_DIR;
    options.data = folder.Path();
    options.traceInterval = 0;
    Engine::LogCapture log;
    GameSession session(options);
    ASSERT_TRUE(session.Loaded());
    DollHunt hunt(session);
    hunt.Frames(60);
    const auto counter = [&] { return session.GetWorld().Find("DollCounter")->GetComponent<Engine::Text>()->text; };
    ASSERT_EQ(counter(), "0/7");
    for (int collected = 1; collected <= 7; ++collected) {
        ASSERT_TRUE(hunt.CollectNext()) << "too few dolls for the quota";
        EXPECT_EQ(counter(), std::to_string(collected) + "/7");
    }
    const std::string hour = session.GetWorld().Find("HourText")->GetComponent<Engine::Text>()->text;
    hunt.Frames(125 * 60);
    EXPECT_EQ(session.GetWorld().Find("HourText")->GetComponent<Engine::Text>()->text, hour)
        << "the quota ends the night, and its clock stops";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}
