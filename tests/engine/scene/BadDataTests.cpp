// A scene file that does not fit is refused with one error naming the file, the object and the
// field; nothing of it stays, and the running scene goes on.
#include <gtest/gtest.h>

#include <fstream>

#include "SceneFixture.h"
#include "engine/scene/SceneBuilder.h"

using namespace Engine;
using namespace SceneTesting;

namespace {

// Loads a table of faulty objects, each in a fresh world, and checks that a single error comes out
// and the running scene is left alone. Each row supplies the object's text and the error it must
// produce. The first test wraps that text in a scene behind two sound objects, writes it to a
// temporary folder and asks for it while another scene runs. The second builds chains of nested
// objects to check the depth limit. The journal written by the test components has to be cleared
// once the running scene is up, because an empty journal afterwards proves that nothing was
// created or torn down.
struct Case {
    const char* objects;   // after an object that is fine, so that its removal shows
    // The start of the message after the file name, which the test puts in front. The rest of the
    // message may differ.
    const char* error;
};

// A Menu and a Door to bind to, then the faulty part.
constexpr const char* Targets = R"({"name": "M", "components": [{"type": "Menu"}, {"type": "Door"}]})";

// Where the error names an object it gives the whole path, so a fault in child B of A reads A/B,
// and list entries count from 0. A number too big for a double, such as 1e400, is reported by its
// place in the file instead: the faulty object stands third, after Fine and M, hence objects[2].
// 1e39 fits a double but not a float, so that error does name A and its Door field. The broken
// JSON row leaves the column number open.
const Case cases[] = {
    {R"({"name": "A", "components": [{"type": "Nope"}]})", "A: components[0].type: unknown component type \"Nope\""},
    {R"({"name": "A", "components": [{"type": "Door", "fields": {"opneAngle": 3}}]})", "A: Door.opneAngle: unknown field"},
    {R"({"name": "A", "colour": "red"})", "A: colour: unknown field"},
    {R"({"name": "A", "components": [{"type": "Door", "fields": {"openAngle": "wide"}}]})",
     "A: Door.openAngle: expected a number, found a string"},
    {R"({"name": "A", "components": [{"type": "Door", "fields": {"leverCount": 2.5}}]})",
     "A: Door.leverCount: expected a whole number, found a number"},
    {R"({"name": "A", "components": [{"type": "Door", "fields": {"axis": [0, 1]}}]})",
     "A: Door.axis: expected a list of 3 numbers, found a list of 2"},
    {R"({"name": "A", "children": [{"name": "B", "layer": 40}]})", "A/B: layer: a layer is 0 to 31"},
    {R"({"name": "A", "components": [{"type": "Door", "fields": {"blockers": ["Default", "Walls"]}}]})",
     "A: Door.blockers[1]: no layer is named \"Walls\""},
    {R"({"name": "A", "components": [{"type": "Door", "fields": {"blockers": [3]}}]})",
     "A: Door.blockers[0]: expected a string, found a whole number"},
    {R"({"name": "A", "components": [{"type": "Door", "fields": {"blockers": 4294967296}}]})",
     "A: Door.blockers: a layer mask is 0 to 4294967295"},
    {R"({"name": "A", "components": [{"type": "Door", "fields": {"blockers": -1}}]})",
     "A: Door.blockers: a layer mask is 0 to 4294967295"},
    {R"({"name": "A", "components": [{"type": "Door", "fields": {"blockers": "Default"}}]})",
     "A: Door.blockers: expected a whole number or a list of layer names, found a string"},
    {R"({"name": "A", "components": [{"type": "Door", "fields": {"hinge": "A/Gone"}}]})",
     "A: Door.hinge: no object has the path \"A/Gone\""},
    {R"({"name": "A", "children": [{"name": "B"}, {"name": "B"}], "components": [{"type": "Door", "fields": {"hinge": "A/B"}}]})",
     "A: Door.hinge: more than one object has the path \"A/B\""},
    {R"({"name": "A", "components": [{"type": "Door", "fields": {"lever": "A"}}]})",
     "A: Door.lever: no SceneTesting::Lever on \"A\""},
    {R"({"name": "A", "components": [{"type": "Spawner", "fields": {"prefab": "Prefabs/Gone.json"}}]})",
     "A: Spawner.prefab: Prefabs/Gone.json: no such file"},
    {R"({"name": "A", "components": [{"type": "Spawner", "fields": {"overrides": [{"nme": "Mud"}]}}]})",
     "A: Spawner.overrides[0].nme: unknown field"},
    {R"({"name": "A", "components": [{"type": "Button", "fields": {"onClick": [{"target": "M", "handler": "Play"}]}}]})",
     "A: Button.onClick[0].target: no component on \"M\" has a handler \"Play\""},
    {R"({"name": "A", "components": [{"type": "Button", "fields": {"onClick": [{"target": {"path": "M", "component": "Door"}, "handler": "SetSensitivity", "argument": 1}]}}]})",
     "A: Button.onClick[0].handler: no handler \"SetSensitivity\" on Door"},
    {R"({"name": "A", "components": [{"type": "Button", "fields": {"onClick": [{"target": "M", "handler": "PlayWithSelectedEnemy", "argument": "two"}]}}]})",
     "A: Button.onClick[0].argument: expected a whole number, found a string"},
    {R"({"name": "A", "components": [{"type": "Button", "fields": {"onClick": [{"target": "M", "handler": "PlayWithSelectedEnemy"}]}}]})",
     "A: Button.onClick[0]: \"PlayWithSelectedEnemy\" takes an int: give an argument or eventValue"},
    {R"({"name": "A", "components": [{"type": "Slider", "fields": {"onValueChanged": [{"target": "M", "handler": "PlayWithSelectedEnemy", "eventValue": true}]}}]})",
     "A: Slider.onValueChanged[0].handler: \"PlayWithSelectedEnemy\" takes an int, the event hands over a float"},
    {R"({"name": "A", "components": [{"type": "Button", "fields": {"onClick": [{"target": {"live": "Dor"}, "handler": "AddLeverActivation"}]}}]})",
     "A: Button.onClick[0].target.live: unknown component type \"Dor\""},
    {R"({"name": "A", "components": [{"type": "Button", "fields": {"onClick": [{"target": {"live": "Door"}, "handler": "Open"}]}}]})",
     "A: Button.onClick[0].handler: no handler \"Open\" on Door"},
    {R"({"name": "A", "components": [{"type": "Button", "fields": {"onClick": [{"target": {"live": "Menu", "path": "M"}, "handler": "OnPlayButtonPressed"}]}}]})",
     "A: Button.onClick[0].target.path: unknown field"},
    {R"({"name": "A", "components": [{"type": "Button", "fields": {"onClick": [{"target": {"live": "Menu"}, "handler": "PlayWithSelectedEnemy"}]}}]})",
     "A: Button.onClick[0]: \"PlayWithSelectedEnemy\" takes an int: give an argument or eventValue"},
    {R"({"name": "A",, })", "broken JSON: parse error at line 1, column "},
    {R"({"name": "A", "components": [{"type": "Door", "fields": {"openAngle": 1e400}}]})",
     "objects[2].components[0].fields.openAngle: number out of range"},
    {R"({"name": "A", "children": [{"name": "B"}, {"name": "C", "transform": {"scale": [1, -1e999, 1]}}]})",
     "objects[2].children[1].transform.scale[1]: number out of range"},
    {R"({"name": "A", "components": [{"type": "Door", "fields": {"openAngle": 1e39}}]})", "A: Door.openAngle: number out of range"},
    {R"({"name": "A", "components": [{"type": "Spawner", "fields": {"prefab": "Scenes/Folder.json"}}]})",
     "A: Spawner.prefab: Scenes/Folder.json: is a directory, not a file"},
};

TEST(BadSceneData, EachFaultIsRefusedWithItsErrorAndTheRunningSceneGoesOn) {
    Testing::TempFolder folder;
    // A directory with a file's name, for the row whose prefab is Scenes/Folder.json. The call
    // also makes Scenes itself, which the streams below need.
    std::filesystem::create_directories(folder.Path() / "Scenes/Folder.json");
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before a world reads it.
    std::ofstream(folder.Path() / "Scenes/Running.json")
        << R"({"objects": [{"name": "Running", "components": [{"type": "Recorder", "fields": {"label": "running"}}]}]})";
    ProjectSettings project;
    project.scenes = {{"Running", "Scenes/Running.json"}, {"Bad", "Scenes/Bad.json"}};

    // The scene manager takes the project by value, so the same one serves every round.
    for (const Case& c : cases) {
        // Opening truncates, so each round replaces the last case's file. The objects come out in
        // the order Fine, M, faulty one.
        std::ofstream(folder.Path() / "Scenes/Bad.json")
            << R"({"objects": [{"name": "Fine", "components": [{"type": "Recorder", "fields": {"label": "fine"}}]}, )"
            << Targets << ", " << c.objects << "]}";
        SceneWorld s(folder.Path(), project);
        ASSERT_TRUE(s.scenes->LoadSceneNow("Running"));
        // Loading Running has written its own entries; without this the emptiness check below
        // would fail for each case.
        journal.clear();
        // Captures from here on, so that only messages from loading Bad are counted.
        LogCapture log;
        s.scenes->LoadScene("Bad");
        // LoadScene only asks for the switch, which comes at the end of a frame, so frames must
        // run before there is an error to see. The second one steps the world on after the
        // refusal.
        s.t.Frames(2);
        // An ASSERT, because the next line reads entry 0. A failure here ends the whole test, and
        // later cases do not run.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << c.objects;
        // rfind with position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(log.Entries()[0].text.rfind(std::string("Scenes/Bad.json: ") + c.error, 0), 0u) << log.Entries()[0].text;
        EXPECT_EQ(s.scenes->ActiveScene(), "Running");
        // An entry here would mean that Fine was created or that Running was disabled or
        // destroyed.
        EXPECT_TRUE(journal.empty()) << c.objects;
        // Passing true counts inactive objects as well, so a leftover that was never activated
        // would show. The one expected is Running.
        EXPECT_EQ(s.t.world.FindObjectsOfType<GameObject>(true).size(), 1u) << c.objects;
    }
}

// A chain of objects `depth` deep, each named N; the deepest holds a door whose hinge is its own path.
std::string Chain(int depth) {
    // For depth 3 the path becomes N/N/N and the text gets two openers, the object with the door,
    // and two closers. For depth 1 neither loop runs and the object stands alone.
    std::string path = "N", text;
    for (int i = 1; i < depth; ++i) {
        text += R"({"name": "N", "children": [)";
        path += "/N";
    }
    // Each level has a single child, so every path in the chain is unique although all the names
    // are the same.
    text += R"({"name": "N", "components": [{"type": "Door", "fields": {"hinge": ")" + path + R"("}}]})";
    // Each opener left one list and one object open, closed here in that order.
    for (int i = 1; i < depth; ++i) text += "]}";
    return R"({"objects": [)" + text + "]}";
}

TEST(BadSceneData, NestingUpToTheLimitBuildsAndDeeperIsRefused) {
    Testing::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "Scenes");
    std::ofstream(folder.Path() / "Scenes/Deepest.json") << Chain(SceneBuilder::MaxDepth);
    // Far beyond the limit, so a builder that recursed before checking the depth would be put
    // under real strain.
    std::ofstream(folder.Path() / "Scenes/TooDeep.json") << Chain(20000);
    ProjectSettings project;
    project.scenes = {{"Deepest", "Scenes/Deepest.json"}, {"TooDeep", "Scenes/TooDeep.json"}};
    SceneWorld s(folder.Path(), project);

    ASSERT_TRUE(s.scenes->LoadSceneNow("Deepest"));
    // One object per level and nothing else in the world, so the count equals the depth.
    EXPECT_EQ(s.t.world.FindObjectsOfType<GameObject>(true).size(), static_cast<std::size_t>(SceneBuilder::MaxDepth));
    const Door* door = s.t.world.FindObjectOfType<Door>();
    ASSERT_NE(door, nullptr);
    // The hinge path has as many parts as the chain has levels, and it must lead back to the
    // door's own object.
    EXPECT_EQ(door->hinge.Get(), &door->Owner());

    LogCapture log;
    EXPECT_FALSE(s.scenes->LoadSceneNow("TooDeep"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("(object): objects nest more than 1000 deep"));
    // A refused load leaves the earlier scene active here too, when it is asked for with
    // LoadSceneNow.
    EXPECT_EQ(s.scenes->ActiveScene(), "Deepest");
}

}  // namespace
