// Project settings: layer names and the collision matrix, the game's own file, and bad files.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ProjectSettings.h"

using namespace Engine;

namespace {

// Checks the settings as plain values first, then as read from files: the game's own project file,
// a partial one, and a table of bad ones. Parsing lays the file's values over the defaults, so the
// partial file shows both what changes and what stays. Layer names and numbers meet in the
// collision settings, where a pair may be given either way. Each bad text must yield no settings
// and exactly one error that names the field.
TEST(Layers, NamesMasksAndASymmetricMatrix) {
    PhysicsSettings s;
    EXPECT_EQ(s.NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(s.NameToLayer("UI"), 5);
    EXPECT_EQ(s.NameToLayer(""), -1) << "unnamed layers are not found by an empty name";
    EXPECT_EQ(s.NameToLayer("Nope"), -1);
    EXPECT_EQ(s.LayerToName(4), "Water");
    EXPECT_EQ(s.LayerToName(40), "");
    // Default is bit 0 and Water bit 4, which gives 0b10001. The unknown name adds nothing and
    // does not spoil the rest.
    EXPECT_EQ(s.GetMask({"Default", "Water", "Nope"}), 0b10001u);
    EXPECT_FALSE(LayerMask::Contains(PhysicsSettings::DefaultRaycastLayers, 2));
    EXPECT_TRUE(LayerMask::Contains(PhysicsSettings::DefaultRaycastLayers, 31));

    EXPECT_TRUE(s.LayersCollide(3, 9));
    // One call changes both directions, so the matrix stays symmetric whichever order a pair is
    // asked in.
    s.SetLayersCollide(3, 9, false);
    EXPECT_FALSE(s.LayersCollide(3, 9));
    EXPECT_FALSE(s.LayersCollide(9, 3));
    // Every bit is set but bit 9, the one pair that was turned off.
    EXPECT_EQ(s.CollisionMask(3), ~LayerMask::Of(9));
    s.SetLayersCollide(9, 3, true);
    EXPECT_TRUE(s.LayersCollide(3, 9));
    // Layers run from 0 to 31; a number outside them collides with nothing.
    EXPECT_FALSE(s.LayersCollide(-1, 3));
    EXPECT_FALSE(s.LayersCollide(3, 32));
}

TEST(ProjectSettings, GamesProjectFileLoads) {
    const auto p = ProjectSettings::Load(std::filesystem::path(VIGIL_ASSETS_DIR) / "project.json");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->physics.NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(p->time.fixedStep, 0.02f);
    EXPECT_FALSE(p->physics.queriesHitTriggers);
    EXPECT_EQ(p->physics.gravity, Vec3(0, -9.81f, 0));
    // Built from the loaded settings, so an axis or button missing from the file's result fails
    // here by name.
    Input input(p->input);
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) EXPECT_TRUE(input.HasAxis(axis)) << axis;
    for (const char* button : {"Jump", "Sprint", "Crouch", "Crouch Toggle", "Pick Up"})
        EXPECT_TRUE(input.HasButton(button)) << button;
}

TEST(ProjectSettings, FileSetsWhatItNamesAndTheRestKeepsDefaults) {
    // Layer numbers come from the position in the list, so Player is 8 and Enemy is 9. The pair
    // [9, 9] sets a layer against itself.
    const auto p = ProjectSettings::Parse(R"({
        "layers": ["Default", "", "Ignore Raycast", "", "", "", "", "", "Player", "Enemy"],
        "time": {"fixedStep": 0.01},
        "physics": {"queriesHitTriggers": true, "ignoredCollisions": [["Player", "Enemy"], [9, 9]]},
        "input": {"buttons": [{"name": "Jump", "keys": ["space", "j"]}]},
        "scenes": [{"name": "Splash", "file": "Scenes/Splash.json"}, {"name": "Menu", "file": "Scenes/Menu.json"}]
    })", "project.json");
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->physics.LayersCollide(8, 9));
    EXPECT_FALSE(p->physics.LayersCollide(9, 8));
    EXPECT_FALSE(p->physics.LayersCollide(9, 9));
    // Only the pairs listed are turned off: Player still meets Player, and Default still meets
    // Enemy.
    EXPECT_TRUE(p->physics.LayersCollide(8, 8));
    EXPECT_TRUE(p->physics.LayersCollide(0, 9));
    EXPECT_TRUE(p->physics.queriesHitTriggers);
    // The physics section is present but leaves gravity out, so defaults hold field by field, not
    // section by section.
    EXPECT_EQ(p->physics.gravity, Vec3(0, -9.81f, 0));
    EXPECT_EQ(p->scenes.front().name, "Splash");
    ASSERT_NE(p->FindScene("Menu"), nullptr);
    EXPECT_EQ(p->FindScene("Menu")->file, "Scenes/Menu.json");
    // A list that is given replaces the default one rather than adding to it, while the axes,
    // which the file leaves out, keep their defaults.
    ASSERT_EQ(p->input.buttons.size(), 1u);
    EXPECT_EQ(p->input.axes.size(), InputSettings::Defaults().axes.size());

    WorldSettings world;
    // Hands the loaded time and input settings over to the settings a world is made from.
    p->ApplyTo(world);
    EXPECT_EQ(world.time.fixedStep, 0.01f);
    EXPECT_EQ(world.input.buttons[0].keys, (std::vector<std::string>{"space", "j"}));
}

TEST(ProjectSettings, BadFileIsRefusedWithOneErrorNamingTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The scene paths cover climbing out at once, an absolute path, and Scenes/../../Menu.json,
    // which starts inside but ends one folder above. 1e30 is a valid number outside the range,
    // whereas 1e400 does not fit a double and gets a different error. Player is unknown in the
    // collision row because that text names no layers.
    const Case cases[] = {
        {R"({"time": {"fixedStep": 0}})", "project.json: time.fixedStep: must be 0.001 to 1 s, found 0"},
        {R"({"time": {"fixedStep": 1e-9}})", "project.json: time.fixedStep: must be 0.001 to 1 s, found 1e-09"},
        {R"({"time": {"maxFrameTime": 1e30}})", "project.json: time.maxFrameTime: must be 0.001 to 1 s, found 1e+30"},
        {R"({"time": {"maxFrameTime": 1e400}})", "project.json: time.maxFrameTime: number out of range"},
        {R"({"layers": ["Default", -1e400]})", "project.json: layers[1]: number out of range"},
        {R"({"scenes": [{"name": "Menu", "file": "../Menu.json"}]})",
         "project.json: scenes[0].file: not a path inside the assets folder"},
        {R"({"scenes": [{"name": "Menu", "file": "/tmp/Menu.json"}]})",
         "project.json: scenes[0].file: not a path inside the assets folder"},
        {R"({"scenes": [{"name": "Menu", "file": "Scenes/../../Menu.json"}]})",
         "project.json: scenes[0].file: not a path inside the assets folder"},
        {R"({"physics": {"gravity": [0, -9.81]}})", "project.json: physics.gravity: expected a list of 3 numbers, found a list of 2"},
        {R"({"physics": {"ignoredCollisions": [["Player", 0]]}})", "project.json: physics.ignoredCollisions[0][0]: no layer is named \"Player\""},
        {R"({"input": {"axes": [{"name": "Horizontal", "source": "Wheel"}]}})",
         "project.json: input.axes[0].source: unknown axis source \"Wheel\" (Keys, MouseX or MouseY)"},
        {R"({"scenes": [{"name": "Menu", "file": "a.json"}, {"name": "Menu", "file": "b.json"}]})",
         "project.json: scenes[1].name: \"Menu\" is given twice"},
        {R"({"scene": []})", "project.json: scene: unknown field"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(ProjectSettings::Parse(c.text, "project.json")) << c.text;
        // Guards the read of entry 0 below.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << c.text;
        EXPECT_EQ(log.Entries()[0].text, c.error);
    }
}

}  // namespace
