// The torch: its intensity by how far the beam reaches, the switch with its click and the
// on-screen toggle, and the rig following the camera.
#include <gtest/gtest.h>

#include <optional>

#include "PropsRig.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "game/props/FlashlightController.h"

using namespace Engine;
using namespace PropsTesting;

namespace {

// A torch at the origin looking along +z: the controller on "Torch", the rig under it with the
// spot light on a child.
struct Torch {
    // Builds the torch inactive, fills the controller's fields, then switches it on and runs one
    // frame. The controller therefore starts with everything assigned, and a test sees it after
    // its first frame. The PropsRig is kept by reference and has to outlive the torch.
    explicit Torch(PropsRig& r, bool withToggle = false, bool toggleOn = false, bool startOn = false) : r(r) {
        GameObject& o = r.t.world.CreateObject("Torch");
        o.SetActive(false);
        GameObject& rig = r.t.world.CreateObject("Rig", &o);
        // The light is on a child of the rig, and the controller is handed only the rig. Switching
        // the torch switches the rig object, while the intensity is read here on the light itself.
        light = &r.t.world.CreateObject("Spot", &rig).AddComponent<Light>();
        light->type = LightType::Spot;
        torch = &o.AddComponent<FlashlightController>();
        torch->flashlight = rig;
        torch->toggleSound = PropsRig::Clip("click", 0.1f);
        torch->startOn = startOn;
        if (withToggle) {
            toggle = &r.t.world.CreateObject("TorchToggle").AddComponent<Toggle>();
            // Set without notifying, so the preset does not pass for a press and the clicks
            // counted later come from the controller's own start.
            toggle->SetIsOnWithoutNotify(toggleOn);
            torch->uiToggle = toggle;
        }
        o.SetActive(true);
        r.t.Frames(1);
    }
    std::size_t Clicks() const { return r.Started("click"); }

    PropsRig& r;
    FlashlightController* torch = nullptr;
    Light* light = nullptr;
    Toggle* toggle = nullptr;
};

TEST(Flashlight, TheLightEasesTowardsTheBandOfTheNearestSurfaceAhead) {
    struct Case {
        std::optional<float> wall;   // distance of the wall's face; none: open sky
        float intensity;
    };
    // The upper end of a band belongs to it: 3 still gives 1.2 and 10 still gives 0.9, while 10.01
    // already falls to 0.6. Open sky counts as the far band.
    const Case cases[] = {{2, 1.2f}, {3, 1.2f}, {5, 0.9f}, {10, 0.9f}, {10.01f, 0.6f}, {30, 0.6f}, {std::nullopt, 0.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall ? *c.wall : -1);
        PropsRig r;
        if (c.wall) {
            GameObject& wall = r.t.world.CreateObject("Wall");
            // The box is 1 deep, so its centre goes half a unit behind the face: a wall at 3 is
            // centred at 3.5.
            wall.GetTransform().SetPosition(Vec3(0, 0, *c.wall + 0.5f));
            wall.AddComponent<BoxCollider>().SetSize(Vec3(4, 4, 1));
        }
        Torch t(r);
        t.torch->SetOn(true, false);
        // The intensity eases towards its band, so it needs time to settle before it can be
        // compared this closely.
        r.Seconds(2);
        EXPECT_NEAR(t.light->intensity, c.intensity, 1e-3f);
    }
}

TEST(Flashlight, BandsOutOfOrderAreUsedInOrder) {
    struct Case {
        float wall, intensity;
    };
    // A limit below the one before it counts as raised to it, which leaves no middle band here. A
    // wall at 4 is within 5 and gets 1.2; one at 6 is beyond all three limits and goes straight to
    // 0.6.
    for (const Case c : {Case{4, 1.2f}, Case{6, 0.6f}}) {
        SCOPED_TRACE(c.wall);
        PropsRig r;
        GameObject& wall = r.t.world.CreateObject("Wall");
        wall.GetTransform().SetPosition(Vec3(0, 0, c.wall + 0.5f));
        wall.AddComponent<BoxCollider>();
        Torch t(r);
        t.torch->shortMaxDistance = 5;   // behaves as 5, 5, 5
        t.torch->mediumMaxDistance = 2;
        t.torch->longMaxDistance = 1;
        t.torch->SetOn(true, false);
        r.Seconds(2);
        EXPECT_NEAR(t.light->intensity, c.intensity, 1e-3f);
    }
}

TEST(Flashlight, SwitchingOnFromDarkStartsAtTheFarBandAndOffKeepsTheLastIntensity) {
    PropsRig r;
    Torch t(r);
    EXPECT_FALSE(t.torch->flashlight->ActiveSelf());
    t.light->intensity = 0;
    t.torch->SetOn(true, false);
    EXPECT_TRUE(t.torch->flashlight->ActiveSelf());
    // No frame has run since SetOn, so the switch itself lifted the dark light to the far band's
    // value.
    EXPECT_FLOAT_EQ(t.light->intensity, 0.6f);
    // 0.8 belongs to no band, so easing that went on while the torch is off would move it within
    // the second.
    t.light->intensity = 0.8f;
    t.torch->SetOn(false, false);
    r.Seconds(1);
    EXPECT_FLOAT_EQ(t.light->intensity, 0.8f);
}

TEST(Flashlight, TheFirstFrameClicksOnlyWhenItChangesTheToggle) {
    struct Case {
        const char* name;
        bool withToggle, toggleOn, startOn;
        std::size_t clicks;
        bool on;
    };
    // The start setting decides whether the torch is on in each row. A click is heard only where
    // the toggle had to change to match it, and without a toggle the torch starts silently.
    const Case cases[] = {
        {"toggle off, start on", true, false, true, 1, true},
        {"toggle off, start off", true, false, false, 0, false},
        {"toggle on, start on", true, true, true, 0, true},
        {"toggle on, start off", true, true, false, 1, false},
        {"no toggle, start on", false, false, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropsRig r;
        Torch t(r, c.withToggle, c.toggleOn, c.startOn);
        r.t.Frames(1);
        EXPECT_EQ(t.Clicks(), c.clicks);
        EXPECT_EQ(t.torch->IsOn(), c.on);
        EXPECT_EQ(t.torch->flashlight->ActiveSelf(), c.on);
    }
}

TEST(Flashlight, TheToggleSwitchesWithAClickAndABindingLeavesTheToggleAlone) {
    PropsRig r;
    Torch t(r, true);
    t.toggle->Press();
    r.t.Frames(1);
    EXPECT_TRUE(t.torch->IsOn());
    EXPECT_EQ(t.Clicks(), 1u);
    t.torch->SetOn(false);   // as a scene binding calls it
    r.t.Frames(1);
    EXPECT_FALSE(t.torch->IsOn());
    // The toggle still shows on while the torch is off: a switch through a binding is not written
    // back. The second click belongs to that call, the first to the press.
    EXPECT_TRUE(t.toggle->IsOn());
    EXPECT_EQ(t.Clicks(), 2u);
}

TEST(Flashlight, TheRigFollowsTheCameraAndAtTimeScaleZeroOnlyItsPositionDoes) {
    PropsRig r;
    GameObject& camera = r.t.world.CreateObject("Camera");
    Torch t(r);
    // Assigned after the torch has started, so the controller has to read the reference while
    // running, not just at its start.
    t.torch->cameraTransform = camera;
    camera.GetTransform().SetPosition(Vec3(1, 1.6f, 2));
    camera.GetTransform().SetEulerAngles(Vec3(0, 90, 0));
    r.t.world.GetTime().SetTimeScale(0);
    // Ten frames pass without any game time. The position is copied from the camera and arrives
    // anyway; the rotation advances by game time and stays put.
    r.t.Frames(10);
    const Transform& rig = t.torch->GetTransform();
    EXPECT_LT(glm::length(rig.Position() - Vec3(1, 1.6f, 2)), 1e-4f);
    EXPECT_LT(Math::Angle(rig.Rotation(), Math::Identity()), 0.01f);
    r.t.world.GetTime().SetTimeScale(1);
    r.t.Frames(1);
    const float turned = Math::Angle(rig.Rotation(), Math::Identity());
    // The first moving frame covers 10 x 1/60 of the 90 degrees, which is 15.
    EXPECT_NEAR(turned, 90 * 10 / 60.0f, 1);   // a sixth of the way in one frame
    r.Seconds(2);
    EXPECT_LT(Math::Angle(rig.Rotation(), Math::Euler(0, 90, 0)), 0.1f);
}

TEST(Flashlight, IntensityStandsStillAtTimeScaleZero) {
    PropsRig r;
    GameObject& wall = r.t.world.CreateObject("Wall");
    wall.GetTransform().SetPosition(Vec3(0, 0, 2.5f));
    wall.AddComponent<BoxCollider>();
    Torch t(r);
    t.torch->SetOn(true, false);
    r.t.world.GetTime().SetTimeScale(0);
    r.Seconds(2);
    // The wall's face is at 2, so with time running the light would ease to 1.2. It keeps the 1 it
    // had before, which also shows that SetOn applies the far band's value to a dark light but
    // leaves a lit one alone.
    EXPECT_FLOAT_EQ(t.light->intensity, 1);
}

}  // namespace
