// The headless runner's input script: timed axis values, button and key holds, and menu input.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/InputScript.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/ui/Registration.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Parses input scripts from text and plays them into a world, checking both the refusals at
// parsing and those at playing. The timing test applies the script with the current time before
// each world step, then reads the input that step saw. The menu tests build a small canvas from
// JSON and run lines at time 0 against its widgets, comparing the errors logged. A line can
// therefore fail in two places: Parse rejects bad wording, while Apply reports a widget that is
// missing, covered or not taking input.
TEST(InputScript, ChangesArriveAtTheFrameTheyAreDue) {
    const auto script = InputScript::Parse(R"(
        # seconds  what  name       value
        0          axis  Vertical   1
        0.05       hold  Jump       0.02   # one frame and a bit at 60 fps
        0.05       key   e          0.01
        0.1        axis  "Mouse X"  -2.5
        0.1        axis  Vertical   clear
    )", "walk.txt");
    // Stops here if parsing failed, since the script is dereferenced below.
    ASSERT_TRUE(script);
    World world;
    Input& input = world.GetInput();
    InputScript player = *script;
    struct Seen {
        float vertical, mouseX;
        bool jump, jumpDown, e;
    };
    std::vector<Seen> frames;
    for (int i = 0; i < 8; ++i) {
        // The time is worked out afresh from the frame number, so 3/60.0 and 6/60.0 come out as
        // the same doubles as 0.05 and 0.1. A running sum of 1/60 could land just short and delay
        // a change by a frame.
        player.Apply(world, i / 60.0);
        world.Step(1.0f / 60);
        frames.push_back({input.GetAxisRaw("Vertical"), input.GetAxisRaw("Mouse X"), input.GetButton("Jump"),
                          input.GetButtonDown("Jump"), input.GetKey("e")});
    }
    EXPECT_EQ(frames[0].vertical, 1);
    EXPECT_FALSE(frames[2].jump);
    EXPECT_TRUE(frames[3].jump && frames[3].jumpDown && frames[3].e);   // 3/60 s = 0.05 s
    // Jump is held from 0.05 to 0.07 s and frame 4 is at 0.067 s, so it is still held but no
    // longer newly pressed. Key e ended at 0.06 s.
    EXPECT_TRUE(frames[4].jump && !frames[4].jumpDown && !frames[4].e);
    // Frame 5 is at 0.083 s, past the end of the hold at 0.07 s.
    EXPECT_FALSE(frames[5].jump);
    EXPECT_EQ(frames[5].vertical, 1);
    // Clear takes the scripted value away at 0.1 s, which is frame 6, and the axis falls back to
    // 0.
    EXPECT_EQ(frames[6].vertical, 0);
    // The quotes in the script keep the space inside the axis name.
    EXPECT_EQ(frames[6].mouseX, -2.5f);
    // The last change was due at 0.1 s and the loop ran to 7/60 s, so nothing is left to play.
    EXPECT_TRUE(player.Finished());
}

TEST(InputScript, BadLineIsRefusedNamingTheFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"0 axis Vertical", "walk.txt: line 1: expected: time, axis, name, value"},
        {"\nsoon axis Vertical 1", "walk.txt: line 2: the time \"soon\" is not a number"},
        {"0 tap Jump", "walk.txt: line 1: unknown input \"tap\" (axis, hold, key, press, select, focus or ad)"},
        {"0 press Jump 1", "walk.txt: line 1: expected: time, press, widget path"},
        {"0 select Menu/FPS 1.5", "walk.txt: line 1: an option index is a whole number from 0"},
        {"0 focus maybe", "walk.txt: line 1: focus is true or false"},
        {"0 ad skip", "walk.txt: line 1: an ad is closed or watched for its reward: close or reward"},
        {"3", "walk.txt: line 1: expected: time, what, then its name and value"},
        {"0 hold Jump 0", "walk.txt: line 1: a hold lasts more than 0 seconds"},
        {"0 axis \"Mouse X 1", "walk.txt: line 1: a quote is not closed"},
        {"-1 axis Vertical 1", "walk.txt: line 1: the time is before the start"},
    };
    for (const Case& c : cases) {
        // A fresh capture per case, so the count of one belongs to this text alone.
        LogCapture log;
        EXPECT_FALSE(InputScript::Parse(c.text, "walk.txt")) << c.text;
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << c.text;
        EXPECT_EQ(log.Entries()[0].text, c.error);
    }
}


// What a player does in menus: presses, dropdown choices, focus, and the test network's ad.
struct Counter : Component {
    int presses = 0;
    void Count() { ++presses; }
    const MessageTable* Messages() const override {
        // Built on the first call and kept for the rest of the run, so the returned pointer stays
        // valid and all counters share one table.
        static const MessageTable table = MessageTable::Of<Counter>({{"Count", &Counter::Count}});
        return &table;
    }
};

// Locked, Music and Fps are each anchored to a different corner, so they do not lie over Play.
// Locked is bound to the same counter as Play, which means a press that wrongly got through would
// be counted. Popup stretches over the whole canvas but starts inactive, so it covers nothing
// until a test turns it on.
constexpr const char* kMenu = R"({"objects": [{
    "name": "Canvas", "components": [{"type": "Counter"}, {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}}],
    "children": [
      {"name": "Play", "components": [{"type": "RectTransform", "fields": {"offsetMin": [-100, -40], "offsetMax": [100, 40]}},
          {"type": "Button", "fields": {"onClick": [{"target": "Canvas", "handler": "Count"}]}}]},
      {"name": "Locked", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMax": [100, 100]}},
          {"type": "Button", "fields": {"interactable": false, "onClick": [{"target": "Canvas", "handler": "Count"}]}}]},
      {"name": "Music", "components": [{"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "offsetMin": [-100, -100]}},
          {"type": "Toggle"}]},
      {"name": "Fps", "components": [{"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "offsetMin": [-100, 0], "offsetMax": [0, 100]}},
          {"type": "Dropdown", "fields": {"options": [{"text": "30"}, {"text": "60"}]}}]},
      {"name": "Popup", "active": false, "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
          {"type": "Image"}]}
    ]}]})";

struct MenuScene {
    // Must be declared before assets, which is initialised from this world's folder.
    Testing::TestWorld t;
    AssetDatabase assets{t.folder.Path()};
    ComponentRegistry registry;
    GameObject* canvas = nullptr;

    MenuScene() {
        // The types have to be registered before the scene is built, because an unknown component
        // type is refused.
        RegisterUi(registry, assets);
        registry.Register<Counter>("Counter");
        const ProjectSettings project;
        SceneBuilder builder(t.world, registry, assets, project, "Menu.json");
        // The file has one top-level object, the canvas; at() throws rather than reading past the
        // end if nothing was built.
        canvas = builder.BuildScene(Data::Parse(kMenu, "Menu.json")).at(0);
        // BuildScene does not finish the job in this fixture: the canvas is woken by a call of its
        // own.
        t.world.Awaken(*canvas);
    }
    // Runs a script's lines at time 0; the error lines it wrote.
    std::vector<std::string> Run(std::string_view text) {
        LogCapture log;
        // Meant for lines that parse. What a test looks for here are the errors logged while the
        // script is applied.
        InputScript script = InputScript::Parse(text, "menu.txt").value();
        script.Apply(t.world, 0);
        std::vector<std::string> errors;
        // Messages of other levels are left out, so an empty result means no errors, not silence.
        for (const LogEntry& e : log.Entries())
            if (e.level == LogLevel::Error) errors.push_back(e.text);
        return errors;
    }
    int Presses() const { return canvas->GetComponent<Counter>()->presses; }
};

// A press must go through the same limits as a real one: the widget exists, takes input and is not
// covered. Refused lines must log their error and change nothing.
TEST(InputScriptMenus, PressesReachOnlyWidgetsThePlayerCouldTouch) {
    MenuScene m;
    EXPECT_TRUE(m.Run("0 press Canvas/Play\n0 press Canvas/Music").empty());
    EXPECT_EQ(m.Presses(), 1);
    EXPECT_TRUE(m.canvas->FindChild("Music")->GetComponent<Toggle>()->IsOn());

    struct Case {
        const char* line;
        const char* error;
    };
    // All of these parse and fail only against the scene. Fps has the options 0 and 1, so index 2
    // is the first one out of range.
    const Case refused[] = {
        {"0 press Canvas/Locked", "menu.txt: line 1: press Canvas/Locked: does not take input"},
        {"0 press Canvas/Nowhere", "menu.txt: line 1: press Canvas/Nowhere: no such object"},
        {"0 press Canvas", "menu.txt: line 1: press Canvas: no button or toggle"},
        {"0 select Canvas/Fps 2", "menu.txt: line 1: select Canvas/Fps: no option 2 of 2"},
        {"0 select Canvas/Play 0", "menu.txt: line 1: select Canvas/Play: no dropdown"},
        {"0 ad close", "menu.txt: line 1: ad: no ad is on screen"},
    };
    // Comparing whole lists also proves that there was exactly one error per line.
    for (const Case& c : refused) EXPECT_EQ(m.Run(c.line), std::vector<std::string>{c.error}) << c.line;

    // The same line that worked at the start is now refused, only because Popup lies over the
    // button.
    m.canvas->FindChild("Popup")->SetActive(true);
    EXPECT_EQ(m.Run("0 press Canvas/Play"), std::vector<std::string>{"menu.txt: line 1: press Canvas/Play: is covered by Canvas/Popup"});
    // Still the one press from the start, so neither Locked nor the covered Play reached the
    // counter.
    EXPECT_EQ(m.Presses(), 1) << "a refused press clicks nothing";
}

TEST(InputScriptMenus, SelectChoosesAnOptionAndFocusReachesTheComponents) {
    MenuScene m;
    EXPECT_TRUE(m.Run("0 select Canvas/Fps 1").empty());
    // Options count from 0, so 1 is the second one, 60.
    EXPECT_EQ(m.canvas->FindChild("Fps")->GetComponent<Dropdown>()->Value(), 1);
    EXPECT_TRUE(m.Run("0 focus false").empty());
    EXPECT_FALSE(m.t.world.GetApplication().Focused());
}

// Opening a directory can succeed on some platforms and only the reading fails, so this case gets
// a message of its own.
TEST(InputScript, DirectoryGivenAsTheScriptIsSaidToBeOne) {
    Testing::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "walk.txt");
    LogCapture log;
    EXPECT_FALSE(InputScript::Load(folder.Path() / "walk.txt"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    // The message gives just the file name, without the temporary folder in front.
    EXPECT_EQ(log.Entries()[0].text, "walk.txt: is a directory, not a file");
}

}  // namespace
