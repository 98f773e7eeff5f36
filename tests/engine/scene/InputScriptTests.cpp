// The headless runner's input script: timed axis values and button and key holds.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/InputScript.h"

using namespace Engine;

namespace {

TEST(InputScript, ChangesArriveAtTheFrameTheyAreDue) {
    const auto script = InputScript::Parse(R"(
        # seconds  what  name       value
        0          axis  Vertical   1
        0.05       hold  Jump       0.02   # one frame and a bit at 60 fps
        0.05       key   e          0.01
        0.1        axis  "Mouse X"  -2.5
        0.1        axis  Vertical   clear
    )", "walk.txt");
    ASSERT_TRUE(script);
    Input input;
    InputScript player = *script;
    struct Seen {
        float vertical, mouseX;
        bool jump, jumpDown, e;
    };
    std::vector<Seen> frames;
    for (int i = 0; i < 8; ++i) {
        player.Apply(input, i / 60.0);
        input.Latch(1.0f / 60);
        frames.push_back({input.GetAxisRaw("Vertical"), input.GetAxisRaw("Mouse X"), input.GetButton("Jump"),
                          input.GetButtonDown("Jump"), input.GetKey("e")});
    }
    EXPECT_EQ(frames[0].vertical, 1);
    EXPECT_FALSE(frames[2].jump);
    EXPECT_TRUE(frames[3].jump && frames[3].jumpDown && frames[3].e);   // 3/60 s = 0.05 s
    EXPECT_TRUE(frames[4].jump && !frames[4].jumpDown && !frames[4].e);
    EXPECT_FALSE(frames[5].jump);
    EXPECT_EQ(frames[5].vertical, 1);
    EXPECT_EQ(frames[6].vertical, 0);
    EXPECT_EQ(frames[6].mouseX, -2.5f);
    EXPECT_TRUE(player.Finished());
}

TEST(InputScript, BadLineIsRefusedNamingTheFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"0 axis Vertical", "walk.txt: line 1: expected: time, axis|hold|key, name, value"},
        {"\nsoon axis Vertical 1", "walk.txt: line 2: the time \"soon\" is not a number"},
        {"0 press Jump 1", "walk.txt: line 1: unknown input \"press\" (axis, hold or key)"},
        {"0 hold Jump 0", "walk.txt: line 1: a hold lasts more than 0 seconds"},
        {"0 axis \"Mouse X 1", "walk.txt: line 1: a quote is not closed"},
        {"-1 axis Vertical 1", "walk.txt: line 1: the time is before the start"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(InputScript::Parse(c.text, "walk.txt")) << c.text;
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << c.text;
        EXPECT_EQ(log.Entries()[0].text, c.error);
    }
}

}  // namespace
