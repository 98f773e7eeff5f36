// The settings groups: defaults, the clamping setters and what start applies to the mover.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "PlayerRig.h"
#include "engine/scene/SceneBuilder.h"
#include "game/GameSetup.h"
#include "game/player/FootstepAsset.h"

using namespace Engine;
using Strider::Player;
using Testing::PlayerRig;

namespace {

// No frame is run here, so the values are those of a player that has not started yet. That is why
// the last two expectations read 0.
TEST(PlayerSettings, FreshPlayerHasTheTunedDefaults) {
    Testing::TestWorld t;
    Player& p = t.world.CreateObject("Player").AddComponent<Player>();
    // The test adds a Player and nothing else, so a mover found on the object must have come with
    // it.
    EXPECT_NE(t.world.Roots().front()->GetComponent<CharacterMover>(), nullptr) << "a Player brings its mover";
    EXPECT_FLOAT_EQ(p.Main().Height(), 1.7f);
    EXPECT_FLOAT_EQ(p.Main().CameraHeight(), 1.5f);
    EXPECT_FLOAT_EQ(p.Movement().Speed(), 3.5f);
    EXPECT_FLOAT_EQ(p.Movement().Jump().Power(), 3);
    EXPECT_FLOAT_EQ(p.Movement().Sprint().SpeedMultiplier(), 2);
    EXPECT_FLOAT_EQ(p.Movement().Crouch().SpeedMultiplier(), 0.75f);
    EXPECT_EQ(p.Movement().Crouch().CrouchToggle(), Strider::CrouchToggleOption::CrouchHoldOnly);
    EXPECT_EQ(p.Controls().CrouchToggleButton(), "Crouch Toggle");
    EXPECT_FLOAT_EQ(p.Controls().mouseSensitivity, 1);
    EXPECT_EQ(p.Collisions().ContinuousCollisionDetectionPasses(), 1);
    EXPECT_FLOAT_EQ(p.Footstep().Range(), -1);
    // Full speed to half the slope limit, then the Hermite ease down to 0 at the limit.
    const Curve& slope = p.Movement().SlopeSpeedMultiplierCurve();
    ASSERT_EQ(slope.keys.size(), 2u);
    EXPECT_FLOAT_EQ(slope.Evaluate(0), 1);
    EXPECT_FLOAT_EQ(slope.Evaluate(0.5f), 1);
    // Halfway along the falling part: (0.75 - 0.5) / 0.5 = 0.5. An ease with equal tangents at
    // both ends passes through the middle of 1 and 0 there, which gives 0.5.
    EXPECT_FLOAT_EQ(slope.Evaluate(0.75f), 0.5f);
    EXPECT_FLOAT_EQ(slope.Evaluate(1), 0);
    // Past the last key the curve holds that key's value, so a slope steeper than the limit gives
    // 0 and not a negative multiplier.
    EXPECT_FLOAT_EQ(slope.Evaluate(2), 0);
    EXPECT_EQ(p.MovementDetectionThreshold(), 0) << "start sets it";
    EXPECT_EQ(p.CurrentSpeedMultiplier(), 0) << "start sets it";
}

// Each row writes one property and reads it back. The setters are wrapped to take a float, so that
// one table can hold every property whatever its own type.
TEST(PlayerSettings, RangedSettersClampAndTheOthersStoreAnything) {
    struct Case {
        const char* name;
        std::function<void(Player&, float)> set;
        std::function<float(const Player&)> get;
        float given, stored;
    };
    const auto smoothing = [](Player& p, float v) { p.Controls().SetMouseSmoothing(v); };
    const auto getSmoothing = [](const Player& p) { return p.Controls().MouseSmoothing(); };
    const auto volume = [](Player& p, float v) { p.Footstep().SetGlobalVolume(v); };
    const auto getVolume = [](const Player& p) { return p.Footstep().GlobalVolume(); };
    // The setter takes an int, and the cast drops any fraction. The table gives this property
    // whole numbers (0, 20 and 3), so nothing is lost on the way in or back.
    const auto passes = [](Player& p, float v) { p.Collisions().SetContinuousCollisionDetectionPasses(static_cast<int>(v)); };
    const auto getPasses = [](const Player& p) { return static_cast<float>(p.Collisions().ContinuousCollisionDetectionPasses()); };
    const auto strength = [](Player& p, float v) { p.Collisions().SetContinuousCollisionDetectionStrength(v); };
    const auto getStrength = [](const Player& p) { return p.Collisions().ContinuousCollisionDetectionStrength(); };
    const auto acceleration = [](Player& p, float v) { p.Movement().SetAcceleration(v); };
    const auto getAcceleration = [](const Player& p) { return p.Movement().Acceleration(); };
    const auto deceleration = [](Player& p, float v) { p.Movement().SetDeceleration(v); };
    const auto getDeceleration = [](const Player& p) { return p.Movement().Deceleration(); };
    const auto air = [](Player& p, float v) { p.Movement().SetAirAccelerate(v); };
    const auto getAir = [](const Player& p) { return p.Movement().AirAccelerate(); };
    // Most ranged properties get a value below and one above their range, and some also one inside
    // it, which must come back unchanged. Passes, for example, turn 0 into 1 and 20 into 8 but
    // keep 3. The last three rows have no range, so their negative values are stored as given.
    const Case cases[] = {
        {"MouseSmoothing", smoothing, getSmoothing, 1.5f, 1},
        {"MouseSmoothing", smoothing, getSmoothing, -0.2f, 0},
        {"MouseSmoothing", smoothing, getSmoothing, 0.4f, 0.4f},
        {"GlobalVolume", volume, getVolume, 1.5f, 1},
        {"GlobalVolume", volume, getVolume, -0.2f, 0},
        {"ContinuousCollisionDetectionPasses", passes, getPasses, 0, 1},
        {"ContinuousCollisionDetectionPasses", passes, getPasses, 20, 8},
        {"ContinuousCollisionDetectionPasses", passes, getPasses, 3, 3},
        {"ContinuousCollisionDetectionStrength", strength, getStrength, 0, 0.0001f},
        {"ContinuousCollisionDetectionStrength", strength, getStrength, 1, 0.1f},
        {"Acceleration", acceleration, getAcceleration, 0, 0.0001f},
        {"Acceleration", acceleration, getAcceleration, 5000, 1000},
        {"Deceleration", deceleration, getDeceleration, 0, 0.0001f},
        {"Deceleration", deceleration, getDeceleration, 5000, 1000},
        {"AirAccelerate", air, getAir, -3, 0},
        {"AirAccelerate", air, getAir, 2000, 1000},
        {"Speed", [](Player& p, float v) { p.Movement().SetSpeed(v); }, [](const Player& p) { return p.Movement().Speed(); }, -2, -2},
        {"Height", [](Player& p, float v) { p.Main().SetHeight(v); }, [](const Player& p) { return p.Main().Height(); }, -1, -1},
        {"Power", [](Player& p, float v) { p.Movement().Jump().SetPower(v); },
         [](const Player& p) { return p.Movement().Jump().Power(); }, -3, -3},
    };
    Testing::TestWorld t;
    // One player serves all rows. That works because a row reads back the same property it has
    // just written, before the next row runs.
    Player& player = t.world.CreateObject("Player").AddComponent<Player>();
    for (const Case& c : cases) {
        c.set(player, c.given);
        EXPECT_FLOAT_EQ(c.get(player), c.stored) << c.name << " set to " << c.given;
    }
}

// The clamping seen here belongs to loading: the same limits as the setters, but with a warning
// that names the file, the object and the field. The footstep asset is a file of its own, so its
// warnings carry its own name.
TEST(PlayerSettings, SceneDataIsBroughtIntoTheRangesWithOneWarningPerChangedField) {
    Testing::TestWorld t;
    t.world.AddSystem<PhysicsWorld>();
    ComponentRegistry components;
    AssetDatabase assets(t.folder.Path());
    RegisterGameTypes(components, assets);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the builder opens it through the asset database.
    std::ofstream(t.folder.Path() / "steps.json") << R"({"walkTimer": -1, "crouchTimerMultiplier": -0.5, "sprintTimerMultiplier": 7})";
    const ProjectSettings project;
    // Opened after the types are registered and before the scene is built, so the count below
    // covers what the build logs and nothing from the setup.
    LogCapture log;
    // Strength 0.05, deceleration 5 and the asset's sprint multiplier 7 are in range and must load
    // without a warning. The other seven values are out of range: two in steps.json and five in
    // the scene.
    SceneBuilder(t.world, components, assets, project, "Level.json").BuildScene(Data::Parse(R"({"objects": [{"name": "Player",
        "components": [{"type": "Player", "fields": {
            "controlSettings": {"mouseSmoothing": 2},
            "collisionSettings": {"continuousCollisionDetectionPasses": 0, "continuousCollisionDetectionStrength": 0.05},
            "movementSettings": {"acceleration": 0, "deceleration": 5, "airAccelerate": 5000},
            "footstepSettings": {"globalVolume": -1, "footstepAsset": "steps.json"}}}]}]})", "Level.json"));
    const std::vector<std::string> warnings{
        "steps.json: walkTimer: -1 is out of range; 0 is used",
        "steps.json: crouchTimerMultiplier: -0.5 is out of range; 0 is used",
        "Level.json: Player: Player.controlSettings.mouseSmoothing: 2 is out of range; 1 is used",
        "Level.json: Player: Player.collisionSettings.continuousCollisionDetectionPasses: 0 is out of range; 1 is used",
        "Level.json: Player: Player.movementSettings.acceleration: 0 is out of range; 1e-04 is used",
        "Level.json: Player: Player.movementSettings.airAccelerate: 5000 is out of range; 1000 is used",
        "Level.json: Player: Player.footstepSettings.globalVolume: -1 is out of range; 0 is used",
    };
    // The equal count and the search for each text work together. The seven texts differ, so if
    // all are found among exactly seven warnings, there is no eighth for a field that was in
    // range. Their order is not checked.
    ASSERT_EQ(log.Count(LogLevel::Warning), warnings.size());
    for (const std::string& w : warnings) EXPECT_TRUE(log.Contains(w)) << w;

    const Player& player = *t.world.FindObjectOfType<Player>(true);
    EXPECT_EQ(player.Controls().MouseSmoothing(), 1);
    EXPECT_EQ(player.Collisions().ContinuousCollisionDetectionPasses(), 1);
    EXPECT_EQ(player.Collisions().ContinuousCollisionDetectionStrength(), 0.05f);
    // The limit itself is stored, so an exact comparison holds. The warning prints the same number
    // as 1e-04.
    EXPECT_EQ(player.Movement().Acceleration(), 0.0001f);
    EXPECT_EQ(player.Movement().Deceleration(), 5);
    EXPECT_EQ(player.Movement().AirAccelerate(), 1000);
    EXPECT_EQ(player.Footstep().GlobalVolume(), 0);
    const Strider::FootstepAsset& steps = *player.Footstep().Asset();
    EXPECT_EQ(steps.WalkTimer(), 0);
    EXPECT_EQ(steps.CrouchTimerMultiplier(), 0);
    EXPECT_EQ(steps.SprintTimerMultiplier(), 7) << "no upper bound";
    // A fresh asset, not the loaded one, shows the difference: the same -1 that became 0 when read
    // from the file stays -1 when set from code.
    Strider::FootstepAsset set;
    set.SetWalkTimer(-1);
    EXPECT_EQ(set.WalkTimer(), -1) << "the setter stores any value";
}

// The rig's constructor runs no frame, so the player has not started when the flag is first
// changed. This gives both cases in one test: a stored flag that start hands over, and a later
// change that goes straight to the mover.
TEST(PlayerSettings, OverlapRecoveryReachesTheMoverAtStartAndAtOnceAfterwards) {
    PlayerRig rig;
    rig.player.Collisions().SetEnableOverlapRecovery(false);
    // The mover still has its own default of true here. If the setter wrote through before start,
    // this would already read false.
    EXPECT_TRUE(rig.mover.EnableOverlapRecovery()) << "before start the flag is only stored";
    rig.Frames(1);
    EXPECT_FALSE(rig.mover.EnableOverlapRecovery());
    rig.player.Collisions().SetEnableOverlapRecovery(true);
    // No frame lies between the setter and this check, so the change cannot have waited for the
    // next update.
    EXPECT_TRUE(rig.mover.EnableOverlapRecovery());
}

TEST(PlayerSettings, MoverValuesAreReadAndWrittenThrough) {
    PlayerRig rig;
    // Lets start run first, so that the writes below come after whatever start itself applies to
    // the mover.
    rig.Frames(1);
    rig.player.SetSlopeLimit(30);
    rig.player.SetStepOffset(0.2f);
    EXPECT_EQ(rig.mover.SlopeLimit(), 30);
    EXPECT_FLOAT_EQ(rig.player.StepOffset(), 0.2f);
    EXPECT_FLOAT_EQ(rig.player.RadiusWithSkinWidth(), rig.mover.Radius() + rig.mover.SkinWidth());
    // 0.5 is the sine of the 30 degree limit set above, so the multiplier has followed the new
    // limit.
    EXPECT_NEAR(rig.player.SlopeRadiusMultiplier(), 0.5f, 1e-6);
}

}  // namespace
