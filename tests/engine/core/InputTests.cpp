// Named input: edges latched per frame, smoothing, unknown names.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Log.h"

using namespace Engine;

// Feeds Input named keys, buttons, axis values and mouse deltas, then checks what its getters
// return. The setters are followed by Latch(dt) before the checks, and dt also sets how far a
// smoothed axis moves. A second Latch without new input ends a press edge but leaves the button
// held.
TEST(InputTest, ButtonEdgesHoldForOneFrame) {
    Input in;
    in.SetKey("space", true);
    in.Latch(0.016f);
    EXPECT_TRUE(in.GetButtonDown("Jump"));
    EXPECT_TRUE(in.GetButton("Jump"));
    EXPECT_TRUE(in.GetKeyDown("space"));
    in.Latch(0.016f);
    EXPECT_FALSE(in.GetButtonDown("Jump"));
    EXPECT_TRUE(in.GetButton("Jump"));
    in.SetKey("space", false);
    in.Latch(0.016f);
    EXPECT_TRUE(in.GetButtonUp("Jump"));
    EXPECT_TRUE(in.GetKeyUp("space"));
    in.SetButtonHeld("Sprint", true);
    in.Latch(0.016f);
    EXPECT_TRUE(in.GetButtonDown("Sprint"));
}

TEST(InputTest, AxesRawSnapAndSmoothedRamp) {
    Input in;
    in.SetKey("w", true);
    in.Latch(0.1f);
    EXPECT_EQ(in.GetAxisRaw("Vertical"), 1);
    // The smoothed axis gains 3 per second: 0.1 s gives 0.3, and the next 0.5 s would reach 1.8
    // but stops at 1.
    EXPECT_NEAR(in.GetAxis("Vertical"), 0.3f, 1e-5);
    in.Latch(0.5f);
    EXPECT_EQ(in.GetAxis("Vertical"), 1);
    in.SetKey("w", false);
    in.SetKey("s", true);
    in.Latch(0.1f);
    EXPECT_NEAR(in.GetAxis("Vertical"), -0.3f, 1e-5) << "snap drops to 0 before turning";
    in.SetAxisValue("Horizontal", 0.5f);
    in.AddMouseDelta({10, -4});
    in.Latch(1);
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 0.5f);
    // Mouse deltas are scaled by 0.1, so 10 reads as 1.0 and -4 as -0.4.
    EXPECT_NEAR(in.GetAxisRaw("Mouse X"), 1.0f, 1e-5);
    EXPECT_NEAR(in.GetAxis("Mouse Y"), -0.4f, 1e-5);
    in.Latch(1);
    EXPECT_EQ(in.GetAxisRaw("Mouse X"), 0) << "mouse deltas are per frame";
}

TEST(InputTest, UnknownNamesReadZeroWithOneErrorEach) {
    Input in;
    LogCapture log;
    EXPECT_EQ(in.GetAxis("Nope"), 0);
    EXPECT_EQ(in.GetAxis("Nope"), 0);
    EXPECT_FALSE(in.GetButtonDown("Nada"));
    // Three reads give two errors, because the second read of "Nope" adds none.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}
