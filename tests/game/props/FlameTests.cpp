// The flamethrower: the switch that turns the flame and its damage zone on and off, the light's
// flicker, the wall clamp, and the whole weapon held on a dinosaur until it dies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/DataReader.h"
#include "game/ai/DinosaurRig.h"
#include "game/props/FlameController.h"
#include "game/props/FlameThrowerLightController.h"
#include "game/props/SmartFlameCollision.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Bundles the three parts a test checks or drives: the zone that does the damage, the flame effect
// and the controller that switches both. The members are references to objects the world created,
// so the struct is usable only while that world lives.
struct Flamethrower {
    GameObject& zone;
    ParticleSystem& particles;
    FlameController& controller;
};

// The caller brings the zone because it differs: a bare object in the switch test, the dinosaur
// rig's own zone in the full burn. The effect and the controller sit on separate objects and are
// joined only through the controller's fields.
Flamethrower MakeFlamethrower(World& world, GameObject& zone) {
    auto& particles = world.CreateObject("Flame FX").AddComponent<ParticleSystem>();
    // Otherwise the effect could start by itself, and IsPlaying would no longer show just what
    // ControlFlames did.
    particles.playOnAwake = false;
    auto& controller = world.CreateObject("Flamethrower").AddComponent<FlameController>();
    controller.damageZone = zone;
    controller.flameParticles = particles;
    return {zone, particles, controller};
}

TEST(FlameController, ZoneAndFlameSwitchTogether) {
    Testing::TestWorld t;
    GameObject& zone = t.world.CreateObject("Zone");
    // Starts off so that the first switch to on is a real change.
    zone.SetActive(false);
    Flamethrower f = MakeFlamethrower(t.world, zone);

    // Going through the message table instead of calling the method directly also covers the name
    // and the argument kind that a scene control depends on.
    const MessageTable::Entry* bound = f.controller.Messages()->Find("ControlFlames");
    ASSERT_NE(bound, nullptr);
    ASSERT_EQ(bound->kind, ArgumentKind::Bool) << "scene controls bind to it with the switch's value";
    // The repeated true tells setting from flipping: a controller that merely toggled would be off
    // again after the second call.
    for (bool on : {true, true, false, true}) {
        bound->call(f.controller, Argument{on});
        EXPECT_EQ(zone.ActiveSelf(), on);
        EXPECT_EQ(f.particles.IsPlaying(), on);
    }

    // The first call has neither a zone nor an effect, the second only a zone. Neither may log
    // anything, so both references are optional. The loop left the zone on, which makes the off
    // below a real switch.
    LogCapture log;
    auto& bare = t.world.CreateObject("Bare").AddComponent<FlameController>();
    bare.ControlFlames(true);
    bare.damageZone = zone;
    bare.ControlFlames(false);
    EXPECT_FALSE(zone.ActiveSelf()) << "an unset effect does not stop the zone from switching";
    EXPECT_TRUE(log.Entries().empty());
}

// Fills a component's fields as a scene would, objects named by their paths.
void Configure(Component& component, const Data::Json& fields, const Data::ObjectPaths& paths) {
    AssetDatabase assets(VIGIL_ASSETS_DIR);
    Data::FieldReader reader(fields, {"test"}, assets, &paths);
    component.Fields(reader);
    reader.Finish();
}

TEST(FlameLight, EachStepStaysInItsRangesAndHoldsForItsDelay) {
    // The flicker draws from the world's random numbers, so the ranges are checked for six
    // different seeds, each in a fresh world.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        WorldSettings settings;
        settings.seed = seed;
        Testing::TestWorld t(settings);
        GameObject& object = t.world.CreateObject("Light");
        // The object stays inactive until Configure has filled the fields, so the controller does
        // not start with its light and ranges unset.
        object.SetActive(false);
        auto& light = object.AddComponent<Light>();
        auto& flicker = object.AddComponent<FlameThrowerLightController>();
        Data::ObjectPaths paths;
        paths.Add("Light", object);
        Configure(flicker,
                  {{"lightSource", "Light"}, {"minIntensity", 0.5}, {"maxIntensity", 2}, {"minDelay", 0.05}, {"maxDelay", 0.2},
                   {"firstColor", {1, 0.4, 0, 1}}, {"secondColor", {1, 0.8, 0.2, 1}}},
                  paths);
        object.SetActive(true);

        std::vector<float> steps;   // game time of each change
        // An intensity of -1 lies outside 0.5 to 2, so the first frame always counts as a step and
        // gives the later gaps a starting time.
        float lastIntensity = -1, highestGreen = 0;
        for (int frame = 0; frame < 240; ++frame) {
            t.Frames(1);
            ASSERT_GE(light.intensity, 0.5f);
            ASSERT_LE(light.intensity, 2);
            ASSERT_FLOAT_EQ(light.color.r, 1);
            ASSERT_GE(light.color.g, 0.4f - 1e-6f);
            ASSERT_LE(light.color.g, 0.8f + 1e-6f);
            // Green runs from 0.4 to 0.8 while blue runs from 0 to 0.2, half as far. Halfway
            // between the colours green is 0.6 and blue is (0.6 - 0.4) / 2 = 0.1. Channels blended
            // by separate factors would break this relation.
            ASSERT_NEAR(light.color.b, (light.color.g - 0.4f) / 2, 1e-5f) << "one factor blends every channel";
            ASSERT_FLOAT_EQ(light.color.a, 1);
            highestGreen = std::max(highestGreen, light.color.g);
            // A step is recognised by a new intensity alone. Between steps the value must hold
            // exactly, since a drift would be recorded as a step on every frame and fail the
            // shortest delay below.
            if (light.intensity != lastIntensity) steps.push_back(t.world.GetTime().GameTime());
            lastIntensity = light.intensity;
        }
        // 240 frames at 60 a second are 4 s. Even if every delay were the longest, about 0.22 s
        // with the extra frame, that makes some 18 steps. The check also ensures that the loop
        // below has gaps to compare.
        ASSERT_GT(steps.size(), 10u);
        for (std::size_t i = 1; i < steps.size(); ++i) {
            EXPECT_GE(steps[i] - steps[i - 1], 0.05f - 1e-4f);
            // A delay that runs out just after a frame is acted on only in the next one, so a gap
            // may exceed the longest delay by one frame.
            EXPECT_LE(steps[i] - steps[i - 1], 0.2f + Testing::kFrame + 1e-4f);
        }
        // A light stuck on its first colour would pass every range check above. 0.5 is a quarter
        // of the way from 0.4 to 0.8.
        EXPECT_GT(highestGreen, 0.5f) << "the colour moves between its ends";
    }
}

TEST(FlameLight, WithoutALightItSaysSoOnceAndSwitchesOff) {
    Testing::TestWorld t;
    LogCapture log;
    auto& flicker = t.world.CreateObject("Light").AddComponent<FlameThrowerLightController>();
    // Several frames, because the single error depends on the controller disabling itself: one
    // that stayed enabled could report again on each frame.
    t.Frames(5);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_FALSE(flicker.Enabled());
}

constexpr int WallLayer = 9;

// A nozzle, a target ahead of it and the clamped flame. The members are initialised in the order
// they are declared, which matters here: the world must exist before the others are made in it,
// and the nozzle before the target that becomes its child.
struct ClampRig {
    Testing::TestWorld t;
    PhysicsWorld& physics = t.world.AddSystem<PhysicsWorld>();
    GameObject& nozzle = t.world.CreateObject("Nozzle");
    GameObject& target = t.world.CreateObject("Target", &nozzle);
    SmartFlameCollision& clamp = t.world.CreateObject("Flame").AddComponent<SmartFlameCollision>();

    ClampRig() {
        nozzle.GetTransform().SetPosition({0, 1, 0});
        // The position is local to the nozzle, which stands unrotated at height 1. The target is
        // therefore at (0, 1, 5) in the world, and the flame's line runs along +z.
        target.GetTransform().SetLocalPosition({0, 0, 5});
        clamp.flameOrigin = nozzle;
        clamp.targetPosition = target;
        clamp.wallLayer = LayerMask::Of(WallLayer);
    }
    // A wall across the line whose near face lies at z.
    void Wall(float z, int layer = WallLayer) {
        GameObject& wall = t.world.CreateObject("Wall");
        wall.SetLayer(layer);
        // The box is 0.2 deep, so its centre lies 0.1 behind the near face: Wall(3) is centred at
        // 3.1 and fills 3.0 to 3.2.
        wall.GetTransform().SetPosition({0, 1, z + 0.1f});
        wall.AddComponent<BoxCollider>().SetSize({4, 4, 0.2f});
    }
    Vec3 Flame() const { return clamp.GetTransform().Position(); }
};

TEST(FlameClamp, TheFlameStopsShortOfWallsAndNeverPassesTheNozzle) {
    struct Case {
        const char* name;
        float wallAt;   // near face; 0: no wall
        int layer;
        float expectedZ;
    };
    // Unblocked, the flame sits on the target at 5. A wall at 3 holds it 0.6 short, at 2.4. A wall
    // at 0.55 would give -0.05, behind the nozzle, so the result is held at 0. A wall outside the
    // clamp's mask changes nothing.
    const Case cases[] = {
        {"no wall", 0, WallLayer, 5},
        {"a wall between", 3, WallLayer, 3 - 0.5f - 0.1f},
        {"a wall closer than the gap", 0.55f, WallLayer, 0},
        {"a wall the flame starts in", 0.3f, WallLayer, 0},
        {"a wall on another layer", 3, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case keeps the walls from piling up.
        ClampRig rig;
        if (c.wallAt != 0) rig.Wall(c.wallAt, c.layer);
        rig.t.Frames(1);
        EXPECT_NEAR(rig.Flame().z, c.expectedZ, 1e-3f);
        EXPECT_NEAR(rig.Flame().x, 0, 1e-4f);
        EXPECT_NEAR(rig.Flame().y, 1, 1e-4f);
    }
}

TEST(FlameClamp, ANozzleAtItsTargetGivesTheTarget) {
    ClampRig rig;
    // With the target on the nozzle the line has no length, and normalising its direction would
    // divide zero by zero. That is why the result is checked for being finite before its place is
    // compared.
    rig.target.GetTransform().SetLocalPosition({0, 0, 0});
    rig.Wall(0.3f);
    rig.t.Frames(1);
    EXPECT_TRUE(Math::IsFinite(rig.Flame()));
    EXPECT_NEAR(glm::distance(rig.Flame(), Vec3(0, 1, 0)), 0, 1e-4f);
}

TEST(FlameClamp, AMissingTransformIsReportedEveryFrameAndTheFlameStays) {
    ClampRig rig;
    // This point is off the line from nozzle to target, so any write to the flame's position would
    // show.
    rig.clamp.GetTransform().SetPosition({7, 7, 7});
    rig.clamp.targetPosition = {};
    LogCapture log;
    rig.t.Frames(3);
    // Three frames give three messages: unlike the light's flicker, the clamp stays enabled and
    // reports again each time.
    EXPECT_EQ(log.CountContaining("Target Position or Flame Origin is not assigned in the SmartFlameCollision script!"), 3u);
    EXPECT_EQ(rig.Flame(), Vec3(7, 7, 7));
}

// The whole weapon: the flame switched on and its damage zone held on a dinosaur that walks
// along with it burns the dinosaur through a forced retreat and faster escapes to its death.
TEST(Flamethrower, HeldOnTheDinosaurItBurnsItThroughARetreatToItsDeath) {
    Testing::DinosaurRigSettings far;
    far.playerAt = {0, 0, -60};   // never in sight
    Testing::DinosaurRig rig(far);
    rig.BodyCollider();
    GameObject& zone = rig.FlameZone();
    zone.SetActive(false);
    Flamethrower f = MakeFlamethrower(rig.t.world, zone);
    // These two frames run before the flame is lit, and the burn time below takes them off the
    // clock again.
    rig.Frames(2);
    const Vec3 start = rig.Position();
    LogCapture log;
    f.controller.ControlFlames(true);

    // The list begins with the current state and grows only when the state differs after a physics
    // step. A retreat that restarts as a retreat adds nothing, which is why two entries are
    // expected for the whole burn.
    std::vector<DinosaurAI::AIState> states{rig.dinosaur.CurrentState()};
    // The step limit ends the loop if the dinosaur never dies; the assert after it then fails
    // instead of the test hanging.
    for (int step = 0; step < 1400 && !rig.dinosaur.IsDead(); ++step) {
        rig.PhysicsSteps(1);
        if (rig.dinosaur.CurrentState() != states.back()) states.push_back(rig.dinosaur.CurrentState());
    }
    ASSERT_TRUE(rig.dinosaur.IsDead());
    EXPECT_EQ(states, (std::vector<DinosaurAI::AIState>{DinosaurAI::AIState::Advancing, DinosaurAI::AIState::Retreating}))
        << "once forced to flee, every burn restarts the retreat";
    EXPECT_NEAR(rig.t.world.GetTime().GameTime() - 2 * Testing::kFrame, 25, 0.1f);
    EXPECT_GT(glm::distance(rig.Position(), start), 20) << "it fled while burning";
    EXPECT_TRUE(log.Contains("Retreating with speed: 18"));
    EXPECT_TRUE(rig.animator.GetBool("Death"));
    EXPECT_EQ(rig.body->color, (Color{0.725f, 0.29f, 0, 1}));

    f.controller.ControlFlames(false);
    // Cleared after the switch-off, so whatever is logged during the next 50 steps would come from
    // a zone or a dead dinosaur that is still reacting.
    log.Clear();
    rig.PhysicsSteps(50);
    EXPECT_FALSE(zone.ActiveSelf());
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
