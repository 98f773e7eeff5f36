// The touch-controls layer: fingers owned by the control they began on, the values the controls
// give, and the engine's named input behind them.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/player/TouchInput.h"
#include "support/TestWorld.h"

using namespace Engine;
using Strider::TouchButton;
using Strider::TouchInput;
using Strider::TouchLookPad;
using Strider::TouchStick;

namespace {

// The three areas do not overlap: the stick covers 0 to 200 both ways, the pad x 400 to 800 and y
// 0 to 400, and the button x 900 to 1000 and y 0 to 100. A position therefore picks one control or
// none.
class TouchLayer : public ::testing::Test {
protected:
    void SetUp() override {
        // The layer must exist before the controls are created, because a control that finds no
        // layer logs a warning, as the last test shows.
        t.world.AddSystem<TouchInput>();
        stick = &AddControl<TouchStick>({0, 0}, {200, 200});
        pad = &AddControl<TouchLookPad>({400, 0}, {400, 400});
        jump = &AddControl<TouchButton>({900, 0}, {100, 100});
    }

    // Creates each control on an object of its own and sets its area afterwards. That is early
    // enough, since areas matter once a frame with touches runs.
    template <class T>
    T& AddControl(Vec2 min, Vec2 size) {
        T& c = t.world.CreateObject().AddComponent<T>();
        c.area = {min, size};
        return c;
    }

    // One frame with these fingers down.
    void Frame(std::vector<Touch> touches) {
        // The list is the whole state of the screen for this frame: a finger left out of it is no
        // longer down.
        t.world.GetInput().SetTouches(std::move(touches));
        t.world.Step(Testing::kFrame);
    }

    World& W() { return t.world; }

    Testing::TestWorld t;
    TouchStick* stick = nullptr;
    TouchLookPad* pad = nullptr;
    TouchButton* jump = nullptr;
};

TEST_F(TouchLayer, StickFollowsTheFingerFromWhereItWentDownLimitedToOne) {
    Frame({{1, {100, 100}, {0, 0}, TouchPhase::Began}});
    EXPECT_EQ(stick->Finger(), 1);
    EXPECT_EQ(TouchInput::GetAxis(W(), "Horizontal"), 0);
    Frame({{1, {140, 60}, {40, -40}, TouchPhase::Moved}});
    // The finger is 40 right of and 40 below its starting point at (100, 100). Half deflection for
    // 40 means that 80 units are full deflection.
    EXPECT_FLOAT_EQ(TouchInput::GetAxis(W(), "Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(TouchInput::GetAxisRaw(W(), "Vertical"), -0.5f);
    // This point lies 400 units from the start, far past full deflection, and inside the look pad.
    // It checks both the limit of 1 and that the pad does not take over a finger it did not see
    // begin.
    Frame({{1, {500, 100}, {360, 40}, TouchPhase::Moved}});
    EXPECT_NEAR(TouchInput::GetAxis(W(), "Horizontal"), 1, 1e-6) << "the finger keeps the stick outside its area";
    EXPECT_EQ(TouchInput::GetAxis(W(), "Mouse X"), 0) << "a finger belongs to the control it began on";
    Frame({{1, {500, 100}, {0, 0}, TouchPhase::Ended}});
    EXPECT_EQ(TouchInput::GetAxis(W(), "Horizontal"), 0);
    EXPECT_EQ(stick->Finger(), -1);
}

TEST_F(TouchLayer, LookPadGivesPerFrameDeltas) {
    Frame({{3, {500, 200}, {0, 0}, TouchPhase::Began}});
    EXPECT_EQ(TouchInput::GetAxisRaw(W(), "Mouse X"), 0);
    Frame({{3, {530, 190}, {30, -10}, TouchPhase::Moved}});
    // The pad scales the frame's movement by a tenth: 30 gives 3, and -10 gives -1 below. Nothing
    // is summed over frames, so the still frame that follows reads 0.
    EXPECT_FLOAT_EQ(TouchInput::GetAxisRaw(W(), "Mouse X"), 3);
    EXPECT_FLOAT_EQ(TouchInput::GetAxis(W(), "Mouse Y"), -1);
    Frame({{3, {530, 190}, {0, 0}, TouchPhase::Stationary}});
    EXPECT_EQ(TouchInput::GetAxisRaw(W(), "Mouse X"), 0) << "a still finger turns nothing";
}

TEST_F(TouchLayer, ButtonEdgesHoldForTheFrameTheyHappen) {
    struct Step {
        TouchPhase phase;
        bool held, down, up;
    };
    // The rows are consecutive frames of one finger, so their order matters: Stationary keeps the
    // button held because Began took the finger the frame before.
    const Step steps[] = {{TouchPhase::Began, true, true, false},
                          {TouchPhase::Stationary, true, false, false},
                          {TouchPhase::Ended, false, false, true}};
    for (const Step& s : steps) {
        Frame({{7, {950, 50}, {0, 0}, s.phase}});
        EXPECT_EQ(TouchInput::GetButton(W(), "Jump"), s.held);
        EXPECT_EQ(TouchInput::GetButtonDown(W(), "Jump"), s.down);
        EXPECT_EQ(TouchInput::GetButtonUp(W(), "Jump"), s.up);
        // Asked a second time on purpose: reading an edge must not use it up.
        EXPECT_EQ(TouchInput::GetButtonDown(W(), "Jump"), s.down) << "every reader of a frame sees the same edge";
    }
}

TEST_F(TouchLayer, FingerThatVanishesWithoutEndingLetsGo) {
    Frame({{7, {950, 50}, {0, 0}, TouchPhase::Began}});
    // No Ended phase ever arrives, yet the button must give the same release edge as a normal
    // lift, or it would stay held for good.
    Frame({});
    EXPECT_FALSE(TouchInput::GetButton(W(), "Jump"));
    EXPECT_TRUE(TouchInput::GetButtonUp(W(), "Jump"));
    EXPECT_EQ(jump->Finger(), -1);
}

TEST_F(TouchLayer, TwoFingersDriveTwoControlsAndOneOnNothingIsIgnored) {
    // The third finger begins at (300, 900), outside every area. Its later move of 90 must not
    // show up on the pad, while the first finger's 80 units give the stick exactly 1.
    Frame({{1, {100, 100}, {0, 0}, TouchPhase::Began},
           {2, {950, 50}, {0, 0}, TouchPhase::Began},
           {4, {300, 900}, {0, 0}, TouchPhase::Began}});
    Frame({{1, {100, 180}, {0, 80}, TouchPhase::Moved},
           {2, {950, 50}, {0, 0}, TouchPhase::Stationary},
           {4, {300, 990}, {0, 90}, TouchPhase::Moved}});
    EXPECT_FLOAT_EQ(TouchInput::GetAxis(W(), "Vertical"), 1);
    EXPECT_TRUE(TouchInput::GetButton(W(), "Jump"));
    EXPECT_EQ(TouchInput::GetAxis(W(), "Mouse Y"), 0);
}

TEST_F(TouchLayer, UntouchedControlsFallBackToTheEngineInput) {
    W().GetInput().SetAxisValue("Horizontal", -0.25f);
    W().GetInput().SetKey("space", true);
    Frame({});
    EXPECT_EQ(TouchInput::GetAxisRaw(W(), "Horizontal"), -0.25f);
    EXPECT_TRUE(TouchInput::GetButtonDown(W(), "Jump"));

    // The engine still holds -0.25 on this axis, so the 0 shows that a touched control replaces
    // the engine's value instead of adding to it.
    Frame({{1, {100, 100}, {0, 0}, TouchPhase::Began}});
    EXPECT_EQ(TouchInput::GetAxisRaw(W(), "Horizontal"), 0) << "a touched stick answers, even at rest";
}

// A name carried by a control counts as known even while that control is untouched, so it reads
// zero without an error. A name that neither a control nor the engine has is still reported.
TEST_F(TouchLayer, NamesOnlyAControlKnowsReadZeroWithoutErrors) {
    jump->button = "Dash";
    stick->horizontalAxis = "Strafe";
    LogCapture log;
    Frame({});
    EXPECT_FALSE(TouchInput::GetButton(W(), "Dash"));
    EXPECT_EQ(TouchInput::GetAxis(W(), "Strafe"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(TouchInput::GetAxis(W(), "Nope"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "unknown everywhere: the engine reports it";
}

// Disabling drops the finger without a release edge, unlike a lift. After enabling again, the
// finger still resting there is Stationary and not Began, so it is not picked up.
TEST_F(TouchLayer, DisabledControlLetsGoAndTakesNoFinger) {
    Frame({{7, {950, 50}, {0, 0}, TouchPhase::Began}});
    jump->SetEnabled(false);
    Frame({{7, {950, 50}, {0, 0}, TouchPhase::Stationary}});
    EXPECT_FALSE(TouchInput::GetButton(W(), "Jump"));
    EXPECT_FALSE(TouchInput::GetButtonUp(W(), "Jump"));
    jump->SetEnabled(true);
    Frame({{7, {950, 50}, {0, 0}, TouchPhase::Stationary}});
    EXPECT_FALSE(TouchInput::GetButton(W(), "Jump")) << "only a finger that begins on a control is taken";
    EXPECT_FALSE(TouchInput::GetButtonUp(W(), "Jump"));
}

TEST(TouchLayerAbsent, WorldWithoutTheLayerReadsTheEngineInputAndSetsTheCursor) {
    Testing::TestWorld t;
    // Opened before the control is added, because the warning is logged while AddComponent runs.
    LogCapture log;
    t.world.CreateObject().AddComponent<TouchButton>();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "a control without a layer says so";
    t.world.GetInput().SetAxisValue("Vertical", 1);
    t.world.Step(Testing::kFrame);
    EXPECT_EQ(TouchInput::GetAxisRaw(t.world, "Vertical"), 1);
    // The cursor calls also work without the layer and reach the engine's input directly.
    TouchInput::SetCursorLocked(t.world, true);
    TouchInput::SetCursorVisible(t.world, false);
    EXPECT_TRUE(t.world.GetInput().CursorLocked());
    EXPECT_FALSE(t.world.GetInput().CursorVisible());
}

}  // namespace
