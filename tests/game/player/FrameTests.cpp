// The frame pipeline: start, look, module dispatch, the sensitivity slider, controls, head bob,
// height and the crouch toggle.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PlayerRig.h"
#include "engine/core/Log.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/Widgets.h"
#include "game/player/Extensions.h"
#include "game/player/FootstepAsset.h"
#include "game/player/PlayerModule.h"

using namespace Engine;
using Strider::CrouchToggleOption;
using Testing::kFrame;
using Testing::PlayerRig;

namespace {

// ---------------------------------------------------------------- start

TEST(PlayerStart, TakesTheWorldYawTheCameraPitchAndTheStandingHeights) {
    // The two angles have opposite signs: the camera's local x angle is positive when it looks
    // down, the look pitch is positive when it looks up. A camera at -20 therefore has to start
    // the look at 20.
    struct Case {
        float cameraPitch;   // local x angle, positive looks down
        float lookPitch;
    };
    for (const Case c : {Case{-20, 20}, Case{15, -15}, Case{0, 0}}) {
        PlayerRig rig;
        // A turned parent separates the two possible readings of the yaw: 30 from the vehicle plus
        // 15 of its own make 45 in the world, while the local angle alone would be 15.
        GameObject& parent = rig.t.world.CreateObject("Vehicle");
        parent.GetTransform().SetEulerAngles({0, 30, 0});
        rig.object.SetParent(&parent);
        rig.object.GetTransform().SetLocalEulerAngles({0, 15, 0});
        rig.camera.GetTransform().SetLocalEulerAngles({c.cameraPitch, 0, 0});
        // The asset has to be in place before the first frame, because start takes the footstep
        // timer from it. The 0.4 is looked for below after that single frame, with the player
        // standing still.
        auto asset = std::make_shared<Strider::FootstepAsset>();
        asset->SetWalkTimer(0.4f);
        rig.player.Footstep().SetAsset(asset);
        rig.Frames(1);
        EXPECT_NEAR(rig.player.TargetLookAngles().x, 45, 1e-3) << "the world yaw, not the local one";
        EXPECT_NEAR(rig.player.TargetLookAngles().y, c.lookPitch, 1e-3);
        EXPECT_NEAR(rig.player.LookAngles().y, c.lookPitch, 1e-3);
        // Euler angles read back from a transform lie between 0 and 360, so the expected angle is
        // wrapped the same way: a camera pitch of -20 is compared as 340.
        EXPECT_NEAR(rig.camera.GetTransform().LocalEulerAngles().x, Math::Repeat360(c.cameraPitch), 1e-3);
        EXPECT_FLOAT_EQ(rig.player.CurrentHeight(), 1.7f);
        EXPECT_FLOAT_EQ(rig.player.CurrentCameraHeight(), 1.5f);
        EXPECT_FLOAT_EQ(rig.player.CurrentSpeedMultiplier(), 1);
        EXPECT_FLOAT_EQ(rig.player.MovementDetectionThreshold(), 0.001f);
        EXPECT_FLOAT_EQ(rig.player.FootstepTimer(), 0.4f);
    }
}

TEST(PlayerStart, MissingCameraIsALoggedErrorNotACrash) {
    PlayerRig rig;
    // The camera is taken away before the first frame, so start as well as the later frames run
    // without one.
    rig.player.Main().SetCamera(nullptr);
    LogCapture log;
    rig.Frames(3);
    // Three frames have to give at least three errors, so a message logged once at start would not
    // be enough.
    EXPECT_GE(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains("Player"));
}

// ---------------------------------------------------------------- look

TEST(Look, SmoothingZeroTurnsAtOnceAndOneClosesTheFrameTimeFraction) {
    for (float smoothing : {0.0f, 1.0f}) {
        PlayerRig rig;
        rig.player.Controls().SetMouseSmoothing(smoothing);
        // This frame runs start while the mouse is still at rest. The input set afterwards then
        // acts in exactly one frame, the one that is measured.
        rig.Frames(1);
        rig.In().SetAxisValue("Mouse X", 6);
        rig.In().SetAxisValue("Mouse Y", -3);
        rig.Frames(1);
        const Vec2 target(6, -3);
        EXPECT_EQ(rig.player.TargetLookAngles(), target);
        // With smoothing 1 the look covers the frame time as a fraction of what is left. At 60
        // frames a second the target (6, -3) moves the look to (0.1, -0.05) in the first frame,
        // while smoothing 0 puts it on the target itself.
        const Vec2 expected = smoothing == 0 ? target : target * kFrame;
        EXPECT_NEAR(rig.player.LookAngles().x, expected.x, 1e-4) << "smoothing " << smoothing;
        EXPECT_NEAR(rig.player.LookAngles().y, expected.y, 1e-4);
        EXPECT_NEAR(rig.player.LookAnglesDelta().x, expected.x, 1e-4);
        EXPECT_NEAR(rig.object.GetTransform().EulerAngles().y, expected.x, 1e-3);
        // The mouse moves down here, so the camera's angle comes out positive and needs no
        // wrapping before it is compared.
        EXPECT_NEAR(rig.camera.GetTransform().LocalEulerAngles().x, -expected.y, 1e-3) << "positive pitch looks up";
    }
}

TEST(Look, PitchStopsAtTheLimitsAndTheYawGrowsUnwrapped) {
    PlayerRig rig;
    // The sensitivity multiplies the axis in each frame: 50 * 2 over five frames gives a yaw of
    // 500, which must not be folded into 0 to 360. The pitch gains 40 a frame, 40 then 80, and is
    // held at 90 from the third frame on.
    rig.player.Controls().mouseSensitivity = 2;
    rig.Frames(1);
    rig.In().SetAxisValue("Mouse X", 50);
    rig.In().SetAxisValue("Mouse Y", 20);
    rig.Frames(5);
    EXPECT_FLOAT_EQ(rig.player.TargetLookAngles().x, 500);
    EXPECT_FLOAT_EQ(rig.player.LookAngles().y, 90);
    // One frame of -200 * 2 is far more than the whole range, so the pitch goes from one limit to
    // the other and stops there.
    rig.In().SetAxisValue("Mouse Y", -200);
    rig.Frames(1);
    EXPECT_FLOAT_EQ(rig.player.LookAngles().y, -90);
}

TEST(Look, WithoutMouseMoveInputIsIgnoredButTheRotationsAreStillSet) {
    PlayerRig rig;
    // Start must have run before the look angles are set by hand, because it takes them from the
    // transforms and would replace the (90, 10) below.
    rig.Frames(1);
    rig.player.Movement().SetAllowMouseMove(false);
    rig.player.SetLookAngles({90, 10});
    rig.In().SetAxisValue("Mouse X", 5);
    // Turns the body behind the look's back. The frame must put 90 back although the mouse is
    // ignored, which shows that the rotation is written from the look angles whether or not they
    // changed.
    rig.object.GetTransform().SetEulerAngles({0, 200, 0});
    rig.Frames(1);
    EXPECT_EQ(rig.player.LookAngles(), Vec2(90, 10));
    EXPECT_NEAR(rig.object.GetTransform().EulerAngles().y, 90, 1e-3) << "a rotation from outside lasts one frame";
    // A look pitch of 10 upward is -10 on the camera, which reads back as 350.
    EXPECT_NEAR(rig.camera.GetTransform().LocalEulerAngles().x, 350, 1e-3);
}

// ---------------------------------------------------------------- modules

struct Recorder : Strider::PlayerModule {
    std::string label;
    // Not owned, and used without a null check by the three overrides, so it has to be set before
    // the first frame that dispatches to the module. Recorders that share one journal make the
    // order between modules visible.
    std::vector<std::string>* journal = nullptr;
    void Initialize() override { journal->push_back(label + ".init"); }
    void BeforeUpdate() override { journal->push_back(label + ".before"); }
    void AfterUpdate() override { journal->push_back(label + ".after"); }
    using PlayerModule::Camera;
    using PlayerModule::GetAxis;
    using PlayerModule::GetButton;
    using PlayerModule::GetButtonDown;
    using PlayerModule::GetCurrentAxis;
};

TEST(Modules, DispatchInExecutionOrderThenComponentOrderAroundThePlayersSteps) {
    PlayerRig rig;
    std::vector<std::string> journal;
    struct Setup {
        const char* label;
        int order;
        bool enabled;
    };
    // Kept so that the disabled module can be switched on for the second frame.
    std::vector<Recorder*> modules;
    // The orders contain a tie on purpose: a and c both have 0, so the order in which they were
    // added decides between them. b at -1 comes before both, and d at -5 would be first but is
    // disabled.
    for (const Setup s : {Setup{"a", 0, true}, Setup{"b", -1, true}, Setup{"c", 0, true}, Setup{"d", -5, false}}) {
        Recorder& m = rig.object.AddComponent<Recorder>();
        m.label = s.label;
        m.journal = &journal;
        m.SetExecutionOrder(s.order);
        m.SetEnabled(s.enabled);
        modules.push_back(&m);
    }
    // This entry marks the place of the player's own movement between the two module passes.
    rig.player.BeforeFinalMovement.Subscribe([&](Vec3) { journal.push_back("move"); });
    // The list already holds all four before a frame has run, the disabled one included.
    EXPECT_EQ(rig.player.Modules().size(), 4u);
    rig.Frames(1);
    // d has an Initialize entry but no update entries: being disabled keeps a module out of the
    // passes, not out of start. The sorted order -5, -1, 0, 0 holds in each of the three passes.
    EXPECT_EQ(journal, (std::vector<std::string>{"d.init", "b.init", "a.init", "c.init", "b.before", "a.before", "c.before",
                                                 "move", "b.after", "a.after", "c.after"}));

    // Start's entries are dropped, so an Initialize in the second frame would stand out in the
    // comparison.
    journal.clear();
    modules[3]->SetEnabled(true);
    // Its execution order is left at the default, which places it after a and c in both passes.
    Recorder& late = rig.object.AddComponent<Recorder>();
    late.label = "late";
    late.journal = &journal;
    rig.Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"d.before", "b.before", "a.before", "c.before", "late.before", "move",
                                                 "d.after", "b.after", "a.after", "c.after", "late.after"}))
        << "no Initialize for a module added after start";
    // The camera is available to a module even though its Initialize was not called.
    EXPECT_EQ(&late.Camera()->Owner(), &rig.camera);
}

TEST(Modules, ModulesReadTheEngineInputDirectlyAndStopWithTheControls) {
    PlayerRig rig;
    Recorder& m = rig.object.AddComponent<Recorder>();
    std::vector<std::string> journal;
    m.journal = &journal;
    auto& stick = rig.t.world.CreateObject("Stick").AddComponent<Strider::TouchStick>();
    stick.area = {{0, 0}, {200, 200}};
    rig.In().SetButtonHeld("Jump", true);
    // The stick takes two frames: a touch that begins in the middle of its area, then the same
    // finger moved 80 to the right, which is enough for full deflection. The value 1 exists in the
    // touch layer alone, as no named axis was set.
    rig.In().SetTouches({{1, {100, 100}, {0, 0}, TouchPhase::Began}});
    rig.Frames(1);
    rig.In().SetTouches({{1, {180, 100}, {80, 0}, TouchPhase::Moved}});
    rig.Frames(1);
    EXPECT_FLOAT_EQ(rig.player.GetAxisRaw("Horizontal"), 1) << "the Player reads the touch layer";
    EXPECT_EQ(m.GetCurrentAxis("Horizontal"), 0) << "a module reads the engine's named input";
    EXPECT_TRUE(m.GetButton("Jump"));
    // No frame runs between this and the queries, so a module's reads have to look at the switch
    // at the moment of the call. Jump is still held in the engine's input.
    rig.player.Controls().SetControlsEnabled(false);
    EXPECT_FALSE(m.GetButton("Jump"));
    EXPECT_EQ(m.GetAxis("Horizontal"), 0);
}

// ---------------------------------------------------------------- sensitivity

struct SliderRig : PlayerRig {
    // The base class is complete before this reference is bound, so the world that creates the
    // slider's object already exists.
    Slider& slider;
    explicit SliderRig(float min = 0, float max = 10) : slider(t.world.CreateObject("Sensitivity").AddComponent<Slider>()) {
        // The range is set before the binding is added, so nothing done to the slider here can
        // reach the handler and store a preference ahead of the test.
        slider.SetMinValue(min);
        slider.SetMaxValue(max);
        // The scene binds the slider's change to the handler by name.
        slider.onValueChanged.AddBinding({RefBase(&player), "OnMouseSensitivityChanged", true, {}});
        // Without this link the player treats the slider as absent, even though the slider's
        // binding points at the handler.
        player.sensitivitySlider = slider;
    }
};

TEST(Sensitivity, StartLoadsTheStoredValueIntoTheSliderAndTheLook) {
    struct Case {
        const char* name;
        // Empty means the key is not written at all, which is how a first run looks.
        std::optional<float> stored;
        float max;
        float shown;
    };
    // The value to start from is 5 when nothing usable is stored, and the slider's range then
    // limits it, so a maximum of 3 shows 3. A stored NaN or infinity counts as nothing stored; it
    // must reach neither the slider nor the look.
    const Case cases[] = {
        {"first run", std::nullopt, 10, 5},
        {"first run, narrow slider", std::nullopt, 3, 3},
        {"stored", 7.5f, 10, 7.5f},
        {"stored value that is not a number", std::numeric_limits<float>::quiet_NaN(), 10, 5},
        {"stored infinity", std::numeric_limits<float>::infinity(), 10, 5},
    };
    for (const Case& c : cases) {
        SliderRig rig(0, c.max);
        Preferences& prefs = rig.t.world.GetPreferences();
        // The preference has to be written before the first frame, since that is when start reads
        // it.
        if (c.stored) prefs.SetFloat("Sensitivity", *c.stored);
        // None of the cases expects 1, so a look that start left untouched would be noticed.
        rig.player.Controls().mouseSensitivity = 1;
        rig.Frames(1);
        EXPECT_FLOAT_EQ(rig.slider.Value(), c.shown) << c.name;
        EXPECT_FLOAT_EQ(rig.player.Controls().MouseSensitivity(), c.shown) << c.name;
        // What ends up in the store is the value after the slider limited it: the narrow slider
        // leaves 3 there, not the 5 it was given.
        EXPECT_FLOAT_EQ(prefs.GetFloat("Sensitivity"), c.shown) << c.name << ": the change notification stores it";
    }
}

TEST(Sensitivity, TheSliderRulesTheLookAndIsStoredWithoutWritingTheFile) {
    SliderRig rig;
    rig.Frames(1);
    // The change runs from the slider through its binding to the handler, which updates the look
    // and the preference within this call; no frame is needed.
    rig.slider.SetValue(8);
    EXPECT_FLOAT_EQ(rig.player.Controls().mouseSensitivity, 8);
    EXPECT_FLOAT_EQ(rig.t.world.GetPreferences().GetFloat("Sensitivity"), 8);
    EXPECT_FALSE(std::filesystem::exists(rig.t.world.GetPreferences().File())) << "the store saves on its own schedule";
    // Writing the field directly does not last. The next frame takes the slider's 8 again before
    // it applies the mouse, so an axis of 1 turns the look by 8 and not by 2.
    rig.player.Controls().mouseSensitivity = 2;
    rig.In().SetAxisValue("Mouse X", 1);
    rig.Frames(1);
    EXPECT_FLOAT_EQ(rig.player.Controls().mouseSensitivity, 8);
    EXPECT_FLOAT_EQ(rig.player.TargetLookAngles().x, 8);
}

TEST(Sensitivity, WithoutASliderNothingIsReadOrStored) {
    PlayerRig rig;
    // The stored 9 differs from the other values used here, so it shows whether the handler wrote
    // to the store.
    rig.t.world.GetPreferences().SetFloat("Sensitivity", 9);
    rig.player.Controls().mouseSensitivity = 1.5f;
    rig.Frames(2);
    // Called directly, as there is no slider to call it. The look still takes the new value, while
    // the store is left alone.
    rig.player.OnMouseSensitivityChanged(4);
    EXPECT_FLOAT_EQ(rig.player.Controls().mouseSensitivity, 4);
    EXPECT_FLOAT_EQ(rig.t.world.GetPreferences().GetFloat("Sensitivity"), 9);
}

// ---------------------------------------------------------------- controls

TEST(Controls, DisabledControlsReadNothingAndShowTheCursor) {
    PlayerRig rig;
    // These inputs stay active for the whole test. The zeros and false answers after the switch
    // must therefore come from the switch and not from idle input.
    for (const char* b : {"Jump", "Sprint", "Crouch"}) rig.Hold(b);
    rig.Stick(1, 1);
    rig.In().SetAxisValue("Mouse X", 3);
    // A frame with the controls on comes first, so the cursor is known to have been locked and
    // hidden before it is released.
    rig.Frames(1);
    EXPECT_TRUE(rig.t.world.GetInput().CursorLocked());
    EXPECT_FALSE(rig.t.world.GetInput().CursorVisible());
    rig.player.Controls().SetControlsEnabled(false);
    rig.Frames(1);
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X"}) {
        EXPECT_EQ(rig.player.GetAxis(axis), 0) << axis;
        EXPECT_EQ(rig.player.GetAxisRaw(axis), 0) << axis;
        EXPECT_EQ(rig.player.GetCurrentAxis(axis), 0) << axis;
    }
    for (const char* button : {"Jump", "Sprint", "Crouch"}) {
        EXPECT_FALSE(rig.player.GetButton(button)) << button;
        EXPECT_FALSE(rig.player.GetButtonDown(button)) << button;
        EXPECT_FALSE(rig.player.GetButtonUp(button)) << button;
    }
    EXPECT_FALSE(rig.player.IsSprinting());
    EXPECT_FALSE(rig.player.IsCrouching());
    EXPECT_FALSE(rig.player.IsJumping());
    EXPECT_FALSE(rig.t.world.GetInput().CursorLocked());
    EXPECT_TRUE(rig.t.world.GetInput().CursorVisible());
}

TEST(Controls, CursorStaysFreeWhenTheMouseIsNotLocked) {
    PlayerRig rig;
    // The controls themselves stay on: the mouse lock setting alone is enough to leave the cursor
    // free.
    rig.player.Controls().SetMouseLocked(false);
    rig.Frames(1);
    EXPECT_FALSE(rig.t.world.GetInput().CursorLocked());
    EXPECT_TRUE(rig.t.world.GetInput().CursorVisible());
}

TEST(Controls, CrouchModesReadTheirButtons) {
    struct Case {
        const char* name;
        CrouchToggleOption mode;
        bool sameNames;
        // Whether the player crouches while the hold button is down, and after a single press of
        // the toggle.
        bool byHolding, byToggle;
    };
    const Case cases[] = {
        {"hold only", CrouchToggleOption::CrouchHoldOnly, false, true, false},
        {"toggle only", CrouchToggleOption::CrouchToggleOnly, false, false, true},
        {"both", CrouchToggleOption::Both, false, true, true},
        {"both on one button name", CrouchToggleOption::Both, true, false, true},
    };
    // In the row with one shared name both passes end up as a toggle, so that row's byHolding is
    // not consulted.
    for (const Case& c : cases) {
        for (bool toggle : {false, true}) {
            PlayerRig rig;
            rig.player.Movement().Crouch().SetCrouchToggle(c.mode);
            if (c.sameNames) rig.player.Controls().SetCrouchButton("Crouch Toggle");
            // Gives the player time to settle on the floor, because without crouch jump a crouch
            // needs ground under the feet.
            rig.Frames(10);
            if (toggle) {
                // The toggle is pressed for one frame and released again, so a crouch seen two
                // frames later can come from the latch alone.
                rig.Hold("Crouch Toggle");
                rig.Frames(1);
                rig.Hold("Crouch Toggle", false);
            } else {
                // With a shared name this is the toggle button, held down for both of the
                // following frames. It must flip the latch once, on the press; a flip in each
                // frame would cancel itself out.
                rig.Hold(rig.player.Controls().CrouchButton());
            }
            rig.Frames(2);
            // With one name for both, holding the button is pressing the toggle.
            const bool toggled = toggle || c.sameNames;
            EXPECT_EQ(rig.player.IsCrouching(), toggled ? c.byToggle : c.byHolding) << c.name << (toggle ? ", toggled" : ", held");
            // In hold-only mode the latch itself must not move, so switching the mode later would
            // not reveal an old press.
            EXPECT_EQ(rig.player.CrouchToggled(), toggled && c.mode != CrouchToggleOption::CrouchHoldOnly) << c.name;
        }
    }
}

TEST(Controls, CrouchToggleFlipsTheLatchWhileControlsAreDisabled) {
    PlayerRig rig;
    rig.player.Movement().Crouch().SetCrouchToggle(CrouchToggleOption::CrouchToggleOnly);
    rig.player.Controls().SetControlsEnabled(false);
    rig.Frames(10);
    rig.Hold("Crouch Toggle");
    rig.Frames(1);
    EXPECT_TRUE(rig.player.CrouchToggled());
    EXPECT_TRUE(rig.player.IsCrouching()) << "the latch crouches without any input query";
    // The button has to be released for a frame before the second press can count as a new one and
    // turn the latch off.
    rig.Hold("Crouch Toggle", false);
    rig.Frames(1);
    rig.Hold("Crouch Toggle");
    rig.Frames(1);
    EXPECT_FALSE(rig.player.CrouchToggled());
}

TEST(Controls, AirborneWithoutCrouchJumpNothingCrouches) {
    // Starting 20 up keeps the player falling through the frames of this test.
    PlayerRig rig({0, 20, 0});
    rig.Hold("Crouch");
    rig.Frames(2);
    EXPECT_FALSE(rig.player.IsGrounded());
    EXPECT_FALSE(rig.player.IsCrouching());
    // The answer changes without another frame, so IsCrouching is worked out when it is asked and
    // not kept from the last update.
    rig.player.Movement().Crouch().SetAllowCrouchJump(true);
    EXPECT_TRUE(rig.player.IsCrouching());
}

// ---------------------------------------------------------------- head bob and height

TEST(HeadBob, WalkingBobsTheCameraByTheStanceAndStandingStillReturnsItToRest) {
    struct Case {
        const char* name;
        const char* button;
        // The expected height of the swing to either side: sprinting doubles the walking value and
        // crouching halves it.
        float height;
    };
    for (const Case c : {Case{"walk", nullptr, 0.05f}, Case{"sprint", "Sprint", 0.1f}, Case{"crouch", "Crouch", 0.025f}}) {
        PlayerRig rig;
        if (c.button) rig.Hold(c.button);
        rig.Frames(40);
        rig.Stick(0, 1);
        // Both start beyond any bob expected here and on the wrong side, so the first sample
        // replaces them.
        float highest = -1, lowest = 1;
        for (int i = 0; i < 300; ++i) {
            rig.Frames(1);
            // Measured from the current camera height, so the lower camera of a crouch is not
            // mistaken for bob.
            const float offset = rig.camera.GetTransform().LocalPosition().y - rig.player.CurrentCameraHeight();
            highest = std::max(highest, offset);
            lowest = std::min(lowest, offset);
        }
        EXPECT_NEAR(highest, c.height, 0.1f * c.height) << c.name;
        EXPECT_NEAR(lowest, -c.height, 0.1f * c.height) << c.name;
        rig.Stick(0, 0);
        // Two seconds are enough for what is left of the offset to fall below the tolerance.
        rig.Frames(120);
        EXPECT_NEAR(rig.camera.GetTransform().LocalPosition().y, rig.player.CurrentCameraHeight(), 1e-4) << c.name;
    }
}

TEST(HeadBob, SwitchedOffTheOffsetDecays) {
    PlayerRig rig;
    rig.Stick(0, 1);
    rig.Frames(100);
    // The stick stays pushed, so the player walks on and the offset can fade only because the bob
    // is off. The 1.5 is the standing camera height.
    rig.player.HeadBob().SetEnable(false);
    rig.Frames(120);
    EXPECT_NEAR(rig.camera.GetTransform().LocalPosition().y, 1.5f, 1e-4);
}

TEST(Height, CapsuleStandsOnTheOriginAndTheCameraFollowsTheCrouch) {
    PlayerRig rig;
    rig.Frames(10);
    rig.Hold("Crouch");
    rig.Frames(90);
    EXPECT_NEAR(rig.player.CurrentHeight(), 0.8f, 1e-3);
    EXPECT_FLOAT_EQ(rig.mover.Height(), rig.player.CurrentHeight());
    // A centre at half the height keeps the bottom of the capsule on the object's origin at every
    // height: 0.4 for the crouched 0.8.
    EXPECT_FLOAT_EQ(rig.mover.Center().y, rig.player.CurrentHeight() / 2);
    // The exact comparison works because the player stands still and no bob is added to the
    // height.
    EXPECT_EQ(rig.camera.GetTransform().LocalPosition(), Vec3(0, rig.player.CurrentCameraHeight(), 0));
    EXPECT_NEAR(rig.player.CurrentCameraHeight(), 0.6f, 1e-3);
    EXPECT_NEAR(rig.Position().y, rig.mover.SkinWidth(), 0.01f) << "the feet stay on the floor";
}

// ---------------------------------------------------------------- derived states

TEST(DerivedStates, MovingTestsUseTheThreshold) {
    PlayerRig rig;
    rig.Frames(10);
    EXPECT_FALSE(rig.player.IsMoving());
    EXPECT_FALSE(rig.player.WantsToMove());
    rig.Stick(0, 1);
    // A single frame of input must be enough for both tests to turn true; on a flat floor the two
    // vertical ones stay false.
    rig.Frames(1);
    EXPECT_TRUE(rig.player.IsMoving());
    EXPECT_TRUE(rig.player.WantsToMove());
    EXPECT_FALSE(rig.player.IsAscending());
    EXPECT_FALSE(rig.player.IsDescending());
    EXPECT_FLOAT_EQ(rig.player.TargetSpeed(), 3.5f);
    rig.Hold("Sprint");
    rig.Frames(1);
    EXPECT_FLOAT_EQ(rig.player.TargetSpeed(), 7);
}

TEST(DerivedStates, CollisionLayersAreFoundOnceFromTheMatrix) {
    PlayerRig rig;
    rig.object.SetLayer(8);
    // Layer and matrix have to be set before the first read, because that read fixes the mask.
    // Switching the pair on again afterwards must not change the answer.
    rig.physics.SetLayersCollide(8, 5, false);
    const std::uint32_t mask = rig.player.CollisionLayers();
    EXPECT_FALSE(Strider::Extensions::Contains(mask, 5));
    EXPECT_TRUE(Strider::Extensions::Contains(mask, 0));
    rig.physics.SetLayersCollide(8, 5, true);
    EXPECT_EQ(rig.player.CollisionLayers(), mask) << "kept from the first read";
}

TEST(Extensions, ContainsTakesTheLayerModulo32AndBlankStringsAreEmpty) {
    EXPECT_TRUE(Strider::Extensions::Contains(1u << 3, 3));
    // 35 modulo 32 is 3, so this asks for the same bit as the line before. -1 wraps to 31, the top
    // bit.
    EXPECT_TRUE(Strider::Extensions::Contains(1u << 3, 35));
    EXPECT_FALSE(Strider::Extensions::Contains(1u << 3, 4));
    EXPECT_TRUE(Strider::Extensions::Contains(0x80000000u, -1));
    EXPECT_TRUE(Strider::Extensions::IsNullOrWhitespace(""));
    EXPECT_TRUE(Strider::Extensions::IsNullOrWhitespace(" \t\n"));
    EXPECT_FALSE(Strider::Extensions::IsNullOrWhitespace(" a "));
}

}  // namespace
