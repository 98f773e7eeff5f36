// Flame damage: the damage volume burning a dinosaur's colliders on each physics step, and the
// dinosaur's health, tint, forced and restarted retreats, death and what a respawn restores.
#include <gtest/gtest.h>

#include <string>

#include "DinosaurRig.h"
#include "engine/core/Log.h"

using namespace Engine;
using State = DinosaurAI::AIState;
using Testing::DinosaurRig;

namespace {

// The colour a body takes at a share of its health.
Color Tint(float share) {
    // The colour at zero health; each channel runs linearly from it to the body colour at full
    // health. At a share of 0.5, red is 0.725 + (0.2 - 0.725) * 0.5 = 0.4625.
    const Color burn{0.725f, 0.29f, 0, 1};
    const Color body = DinosaurRig::BodyColor;
    return {burn.r + (body.r - burn.r) * share, burn.g + (body.g - burn.g) * share, burn.b + (body.b - burn.b) * share,
            burn.a + (body.a - burn.a) * share};
}

// Compares with a small tolerance because the blended channels carry float rounding.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

// Physics steps until the predicate holds, at most `limit`; the count, or -1.
template <class F>
int StepsUntil(DinosaurRig& rig, F done, int limit) {
    // The predicate is tested before each step, so a condition that already holds gives 0 and the
    // count is the number of steps really taken.
    for (int steps = 0; steps <= limit; ++steps) {
        if (done()) return steps;
        rig.PhysicsSteps(1);
    }
    return -1;
}

TEST(DinosaurDamage, EachColliderInTheFlameBurnsOnEveryPhysicsStep) {
    // 4 per second per collider, 0.02 s a step: a forced retreat at 20 lost, death at 100. Float
    // sums may land one step late.
    struct Case {
        int colliders;
        int retreatStep, deathStep;
    };
    // One collider loses 4 * 0.02 = 0.08 a step, so 20 / 0.08 = 250 steps to the retreat and 100 /
    // 0.08 = 1250 to death. Two colliders lose 0.16 a step and halve both counts.
    const Case cases[] = {{1, 250, 1250}, {2, 125, 625}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colliders);
        DinosaurRig rig;
        // The first collider sits on the dinosaur itself, the second on a child, and both must
        // drain the same health.
        for (int i = 0; i < c.colliders; ++i) rig.BodyCollider(/*onChild*/ i > 0);
        rig.Frames(2);
        LogCapture log;
        // Created after the log capture, so the very first burn is recorded, and the step count
        // starts with the flame.
        rig.FlameZone();

        const int retreat = StepsUntil(rig, [&] { return rig.dinosaur.CurrentState() == State::Retreating; }, 2000);
        EXPECT_GE(retreat, c.retreatStep);
        EXPECT_LE(retreat, c.retreatStep + 1);
        EXPECT_EQ(log.CountContaining("Took significant damage! Forcing a retreat."), 1u);
        // Each collider's damage is applied and logged by itself, so the first line reads 99.92
        // even with two colliders, not 99.84.
        EXPECT_TRUE(log.Contains("Dinosaur health: " + FormatNumber(100 - 0.08f) + " / 100"));

        // StepsUntil starts again from 0, so the steps up to the retreat are added to compare with
        // a count from the flame's start.
        const int death = StepsUntil(rig, [&] { return rig.dinosaur.IsDead(); }, 2000) + retreat;
        EXPECT_GE(death, c.deathStep);
        EXPECT_LE(death, c.deathStep + 1);
        EXPECT_EQ(log.CountContaining("Dinosaur has died."), 1u);
        EXPECT_TRUE(log.Contains("Retreating with speed: 18")) << "the bonus reached its cap";
        EXPECT_FALSE(log.Contains("Retreating with speed: 19"));
    }
}

TEST(DinosaurDamage, TheDeadLieStillAndIgnoreTheFlame) {
    DinosaurRig rig;
    rig.BodyCollider();
    rig.ShowPlayer();
    rig.Frames(100);   // chasing, past the screech
    // More than the full health in one blow: it dies where a smaller hit would have forced a
    // retreat, and the state checked at the end stays Chasing.
    rig.dinosaur.ApplyDamageTriggerEffect(1, 150);
    ASSERT_TRUE(rig.dinosaur.IsDead());
    EXPECT_EQ(rig.dinosaur.CurrentHealth(), 0);
    EXPECT_TRUE(rig.agent.IsStopped());
    EXPECT_EQ(rig.agent.Velocity(), Vec3(0));
    EXPECT_FALSE(rig.eyes.Enabled());
    for (const char* flag : {"Walk", "Run", "Idle", "Screech"}) EXPECT_FALSE(rig.animator.GetBool(flag)) << flag;
    EXPECT_TRUE(rig.animator.GetBool("Death"));

    // Opened after the death, so any entry at all means the flame still had an effect on the body.
    LogCapture log;
    rig.FlameZone();
    const Vec3 fellAt = rig.Position();
    rig.PhysicsSteps(100);
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
    EXPECT_LT(glm::distance(rig.Position(), fellAt), 1e-3f);
    EXPECT_EQ(rig.dinosaur.CurrentState(), State::Chasing) << "no state is entered while dead";
}

TEST(DinosaurDamage, TintFollowsHealthAndRespawnRestoresTheBody) {
    struct Case {
        float damage;
        float health;   // after the damage
    };
    // The damage adds up from case to case on one dinosaur: 100, 75, 50, 10, and then 30 more,
    // which stops at 0 rather than -20. The order of the rows therefore matters.
    const Case cases[] = {{0, 100}, {25, 75}, {25, 50}, {40, 10}, {30, 0}};
    DinosaurRig rig;
    rig.Frames(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        LogCapture log;
        // The first row skips the call, so it checks the untouched body at full health.
        if (c.damage > 0) rig.dinosaur.ApplyDamageTriggerEffect(1, c.damage);
        EXPECT_FLOAT_EQ(rig.dinosaur.CurrentHealth(), c.health);
        ExpectColor(rig.body->color, Tint(c.health / 100));
        if (c.damage > 0) {
            EXPECT_TRUE(log.Contains("Dinosaur health: " + FormatNumber(c.health) + " / 100"));
        }
    }
    EXPECT_TRUE(rig.dinosaur.IsDead()) << "damage past zero leaves the health at 0";

    // Follows a death, so the respawn has to undo the health, the tint and the Death flag, and get
    // the stopped agent moving again.
    rig.dinosaur.Respawn();
    EXPECT_FALSE(rig.dinosaur.IsDead());
    EXPECT_EQ(rig.dinosaur.CurrentHealth(), 100);
    ExpectColor(rig.body->color, DinosaurRig::BodyColor);
    EXPECT_FALSE(rig.animator.GetBool("Death"));
    EXPECT_EQ(rig.dinosaur.CurrentState(), State::Advancing);
    rig.Frames(30);
    EXPECT_GT(glm::length(rig.agent.Velocity()), 0.2f) << "it advances again";
}

TEST(DinosaurDamage, APausedDinosaurUnderFireBurnsWhereItStands) {
    DinosaurRig rig;
    rig.BodyCollider();
    rig.Frames(30);   // under way
    // It is already walking here, so the pause has to bring a moving agent to a halt; the position
    // is taken only after the braking.
    rig.dinosaur.PauseAI();
    rig.Frames(60);   // the agent brakes to a stop
    const Vec3 caughtAt = rig.Position();
    LogCapture log;
    rig.FlameZone();
    rig.PhysicsSteps(400);
    // 400 steps cost 32 health, well past the 20 that force a retreat. The state does change, but
    // the pause must still hold the agent in place.
    EXPECT_NEAR(rig.dinosaur.CurrentHealth(), 100 - 400 * 0.08f, 0.01f);
    EXPECT_EQ(rig.dinosaur.CurrentState(), State::Retreating);
    EXPECT_TRUE(log.Contains("Took significant damage! Forcing a retreat."));
    EXPECT_LT(glm::distance(rig.Position(), caughtAt), 1e-3f);
    EXPECT_TRUE(rig.agent.IsStopped());
}

TEST(DinosaurDamage, ARetreatForcedDuringTheScreechWalksAway) {
    DinosaurRig rig;
    rig.ShowPlayer();
    // A third of a second: long enough to see the player and begin the screech, too short to
    // finish it. The assertions below confirm that the agent is held still at this moment.
    rig.Frames(20);
    ASSERT_EQ(rig.dinosaur.CurrentState(), State::Chasing);
    ASSERT_TRUE(rig.animator.GetBool("Screech"));
    ASSERT_TRUE(rig.agent.IsStopped());

    rig.dinosaur.ApplyDamageTriggerEffect(1, 20);
    EXPECT_EQ(rig.dinosaur.CurrentState(), State::Retreating);
    EXPECT_FALSE(rig.animator.GetBool("Screech"));
    EXPECT_FALSE(rig.agent.IsStopped());
    // Measured right after the hit, so the gain of over 3 m in one second can only come from the
    // retreat itself.
    const float before = glm::distance(rig.Position(), rig.player.GetTransform().Position());
    rig.Frames(60);
    EXPECT_GT(glm::distance(rig.Position(), rig.player.GetTransform().Position()), before + 3);
    EXPECT_TRUE(rig.animator.GetBool("Run"));
}

TEST(DinosaurDamage, TheVolumeBurnsOnlyDinosaurCollidersOnItsLayers) {
    DinosaurRig rig;
    BoxCollider& limb = rig.BodyCollider(/*onChild*/ true);
    rig.dinosaur.PauseAI();   // stands inside the flame with the crate
    GameObject& zone = rig.FlameZone();
    DamageTrigger& trigger = *zone.GetComponent<DamageTrigger>();
    EXPECT_TRUE(zone.GetComponent<BoxCollider>()->IsTrigger()) << "made a trigger at creation";
    // Neither the limb nor the crate is on layer 8 yet, so the first ten steps must do nothing
    // although both overlap the flame.
    trigger.targetLayers = LayerMask::Of(8);
    GameObject& crate = rig.t.world.CreateObject("Crate");
    crate.GetTransform().SetPosition(zone.GetTransform().Position());
    crate.AddComponent<BoxCollider>();

    rig.PhysicsSteps(10);
    EXPECT_EQ(rig.dinosaur.CurrentHealth(), 100) << "the limb is on another layer, the crate no dinosaur's";
    // The layers change while both already overlap the flame, so the mask has to be applied to
    // contacts under way, not just at entry.
    limb.Owner().SetLayer(8);
    crate.SetLayer(8);
    rig.PhysicsSteps(10);
    // Ten steps of one collider take 0.8 and leave 99.2. If the crate's collider counted too, it
    // would be 98.4.
    EXPECT_NEAR(rig.dinosaur.CurrentHealth(), 100 - 10 * 0.08f, 1e-4f) << "the limb burns for its parent";
}

TEST(DinosaurDamage, AVolumeWithoutAColliderSaysSoOnce) {
    Testing::TestWorld t;
    LogCapture log;
    t.world.CreateObject("Flame").AddComponent<DamageTrigger>();
    // Several frames, so an error repeated on each frame would push the count above one.
    t.Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
