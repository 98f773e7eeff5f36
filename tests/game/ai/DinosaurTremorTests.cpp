// The footstep tremor around a predator: which shakes are strong, which asks are refused, and what
// leaving the area or switching it off does to a shake, over a real controller that rewrites its
// camera every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/ai/DinosaurTremor.h"
#include "game/player/PlayerRig.h"

using namespace Engine;

namespace {

constexpr float Strong = 1, Light = 0.001f;

// The player stands inside a tremor area of 4 m around the origin.
struct TremorScene {
    Testing::PlayerRig rig;
    GameObject& area = rig.t.world.CreateObject("Tremor");
    DinosaurTremor& tremor = area.AddComponent<DinosaurTremor>();
    Vec3 rest{0};   // where the controller keeps its camera while the player stands still

    TremorScene() {
        area.GetComponent<SphereCollider>()->SetRadius(4);
        tremor.strongTremorIntensity = Strong;
        tremor.lightTremorIntensity = Light;
        rig.Frames(2);
        rest = Camera();
    }
    Vec3 Camera() const { return rig.camera.GetTransform().LocalPosition(); }
    void MovePlayer(const Vec3& to) {
        rig.object.GetTransform().SetPosition(to);
        rig.Frames(2);
    }
    void Leave() { MovePlayer({30, 0.1f, 0}); }
    void Return() { MovePlayer({0, 0.1f, 0}); }

    // Frames for a whole shake and a little more; the largest offset from rest seen after any of
    // them, 0 when the camera never moved.
    float Watch(int frames = 30) {
        float most = 0;
        for (int i = 0; i < frames; ++i) {
            rig.Frames(1);
            const Vec3 offset = Camera() - rest;
            EXPECT_EQ(offset.z, 0) << "a shake moves the camera across and up only";
            most = std::max({most, std::abs(offset.x), std::abs(offset.y)});
        }
        return most;
    }
    float Shake(float delay = 0.1f) {
        tremor.TriggerTremor(delay);
        return Watch();
    }
};

bool IsStrong(float offset) { return offset > Light && offset <= Strong; }
bool IsLight(float offset) { return offset > 0 && offset <= Light; }

TEST(DinosaurTremorTest, FindsThePlayersCameraAtEntry) {
    TremorScene s;
    EXPECT_EQ(s.tremor.playerCamera.Get(), &s.rig.camera);
    EXPECT_TRUE(s.area.GetComponent<SphereCollider>()->IsTrigger());
}

TEST(DinosaurTremorTest, TwoStrongShakesAfterEachResetThenLightOnesAndRefusedAsksDoNotCount) {
    TremorScene s;
    EXPECT_TRUE(IsStrong(s.Shake()));

    s.Leave();
    s.tremor.TriggerTremor(0.1f);
    s.tremor.TriggerTremor(0.1f);
    s.Return();
    EXPECT_EQ(s.Watch(), 0) << "asks from outside the area start nothing";
    EXPECT_TRUE(IsStrong(s.Shake())) << "and were not counted";

    s.tremor.TriggerTremor(0.1f);
    s.rig.Frames(10);
    s.tremor.TriggerTremor(0);   // while the shake runs
    s.Watch();
    EXPECT_EQ(s.Watch(), 0) << "an ask during a shake is dropped, not queued";

    EXPECT_TRUE(IsLight(s.Shake())) << "the third shake that ran";
    EXPECT_TRUE(IsLight(s.Shake()));
    s.tremor.ResetTremorCount();
    EXPECT_TRUE(IsStrong(s.Shake()));
    EXPECT_TRUE(IsStrong(s.Shake()));
    EXPECT_TRUE(IsLight(s.Shake()));
    EXPECT_EQ(s.Camera(), s.rest) << "each shake puts the camera back";
}

TEST(DinosaurTremorTest, AShakeWaitsItsDelayAndLastsItsDuration) {
    TremorScene s;
    s.tremor.TriggerTremor(0.1f);
    int first = -1, last = -1;
    for (int frame = 1; frame <= 40; ++frame) {
        s.rig.Frames(1);
        if (s.Camera() != s.rest) {
            if (first < 0) first = frame;
            last = frame;
        }
    }
    EXPECT_EQ(first, 6) << "0.1 s of 1/60 s frames";
    EXPECT_EQ(last - first + 1, 12) << "0.2 s of offsets, then the camera is back";
}

TEST(DinosaurTremorTest, LeavingDuringTheDelayCancelsButLeavingDuringTheShakeDoesNot) {
    TremorScene s;
    s.tremor.TriggerTremor(0.3f);
    s.Leave();
    EXPECT_EQ(s.Watch(), 0);
    s.Return();
    EXPECT_TRUE(IsStrong(s.Shake()));
    EXPECT_TRUE(IsStrong(s.Shake())) << "the cancelled shake was not counted";

    s.tremor.ResetTremorCount();
    s.tremor.TriggerTremor(0.1f);
    s.rig.Frames(8);   // the shake began at the 6th frame and lasts 12
    s.rig.object.GetTransform().SetPosition({30, 0.1f, 0});
    EXPECT_TRUE(IsStrong(s.Watch(9))) << "the shake runs to its end outside the area";
    EXPECT_EQ(s.Watch(), 0);
    EXPECT_EQ(s.Camera(), s.rest);
}

TEST(DinosaurTremorTest, SwitchingOffMidShakeRestoresTheCameraAndForgetsThePlayer) {
    TremorScene s;
    s.tremor.TriggerTremor(0.1f);
    s.rig.Frames(9);
    ASSERT_NE(s.Camera(), s.rest);
    s.area.SetActive(false);
    EXPECT_EQ(s.Camera(), s.rest) << "at once, not at the controller's next write";

    // Switched on again far from the player, as a respawned T-Rex would be: no shake from afar.
    s.area.GetTransform().SetPosition({60, 0, 0});
    s.area.SetActive(true);
    s.rig.Frames(2);
    EXPECT_EQ(s.Shake(), 0);

    // Back around the player, the area notices them again.
    s.area.GetTransform().SetPosition({0, 0, 0});
    s.rig.Frames(2);
    EXPECT_TRUE(IsStrong(s.Shake()));
}

TEST(DinosaurTremorTest, WithoutACameraToTakeItWarnsAndShakesNothing) {
    Testing::PlayerRig rig({30, 0.1f, 0});
    GameObject& stranger = rig.t.world.CreateObject("Stranger");
    stranger.SetTag("Player");
    stranger.AddComponent<BoxCollider>();
    auto& tremor = rig.t.world.CreateObject("Tremor").AddComponent<DinosaurTremor>();
    LogCapture log;
    rig.Frames(2);
    EXPECT_EQ(log.CountContaining("player camera was not found"), 1u);
    EXPECT_FALSE(tremor.playerCamera);
    tremor.TriggerTremor(0);
    rig.Frames(5);
    EXPECT_FALSE(tremor.playerCamera);
}

TEST(DinosaurTremorTest, WithoutItsSphereItSaysSo) {
    Testing::PlayerRig rig;
    GameObject& area = rig.t.world.CreateObject("Tremor");
    area.AddComponent<DinosaurTremor>();
    rig.t.world.DestroyImmediate(*area.GetComponent<SphereCollider>());
    LogCapture log;
    rig.Frames(1);
    EXPECT_EQ(log.CountContaining("needs a SphereCollider"), 1u);
}

}  // namespace
