// Animator flags and timeline playback with activation tracks.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/Registration.h"
#include "engine/animation/Timeline.h"
#include "engine/scene/SceneBuilder.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Drives animator flags and timelines through a test world and checks flag values, child
// activation and the playback clock. Timelines advance only when frames are run in a world that
// has TimelineSystem, so tests add the system, call Play, step frames and then read ActiveSelf,
// Time and IsPlaying. The Timelines fixture shares one cutscene hierarchy with its tests, while
// the post-playback cases build a fresh world each. The last test reaches the same state from
// scene JSON. Steps are a quarter second, which a float holds exactly, so times can be compared
// with EXPECT_EQ.
constexpr float kQuarter = 0.25f;

TEST(AnimatorTest, FlagsReadBackAtOnceAndUnknownNamesWarnOnceAndReadFalse) {
    Testing::TestWorld t;
    auto& animator = t.world.CreateObject("TRex").AddComponent<Animator>();
    animator.parameters = {{"Walk", false}, {"Idle", true}};
    animator.SetBool("Walk", true);
    EXPECT_TRUE(animator.GetBool("Walk"));
    EXPECT_TRUE(animator.GetBool("Idle"));

    LogCapture log;
    // One write and two reads of the unknown "Screech" give a single warning, and "Roar" adds its
    // own, hence 2. The write does not create the parameter, so it still reads false.
    animator.SetBool("Screech", true);
    EXPECT_FALSE(animator.GetBool("Screech"));
    EXPECT_FALSE(animator.GetBool("Screech"));
    EXPECT_FALSE(animator.GetBool("Roar"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains("Screech"));
}

// A two-second timeline with overlapping clips: the camera is on from 0 to 1 s and the flash from
// 0.5 to 1.5 s. The world must stay the first member, because the object references below it are
// initialised from it in declaration order.
class Timelines : public ::testing::Test {
protected:
    Testing::TestWorld t;
    GameObject& jumpscare = t.world.CreateObject("Jumpscare");
    GameObject& camera = t.world.CreateObject("Camera", &jumpscare);
    GameObject& flash = t.world.CreateObject("Flash", &jumpscare);
    Timeline& timeline = jumpscare.AddComponent<Timeline>();

    // The system has to be in the world before a test calls Play, since a timeline without it
    // refuses to start.
    void SetUp() override {
        t.world.AddSystem<TimelineSystem>();
        timeline.duration = 2;
        timeline.tracks = {{&camera, {{0, 1}}, PostPlayback::LeaveAsIs},
                           {&flash, {{0.5f, 1.5f}}, PostPlayback::LeaveAsIs}};
    }
    void Quarters(int n) { t.Frames(n, kQuarter); }
};

// Checks one moment in each phase: 0.75 s lies in both clips, 1.25 s only in the flash's, 1.75 s
// in neither while the timeline still runs, and 2 s is the end.
TEST_F(Timelines, ActivationTracksSwitchChildrenOverTime) {
    timeline.Play();
    EXPECT_TRUE(camera.ActiveSelf());
    EXPECT_FALSE(flash.ActiveSelf()) << "the state at 0 is taken at once";
    Quarters(3);
    EXPECT_TRUE(camera.ActiveSelf());
    EXPECT_TRUE(flash.ActiveSelf());
    Quarters(2);
    EXPECT_FALSE(camera.ActiveSelf());
    EXPECT_TRUE(flash.ActiveSelf());
    Quarters(2);
    EXPECT_TRUE(timeline.IsPlaying());
    EXPECT_FALSE(flash.ActiveSelf());
    Quarters(1);
    EXPECT_FALSE(timeline.IsPlaying()) << "ends after its duration";
}

// Stopping after one frame leaves the clock at 0.25 s, inside the clip, so LeaveAsIs keeps the
// camera on. Five frames run past the 1 s duration, so LeaveAsIs then keeps it off.
TEST_F(Timelines, PostPlaybackTable) {
    struct Case {
        PostPlayback post;
        bool stopEarly;
        bool expected;   // the camera's state afterwards; it starts inactive
    };
    const Case cases[] = {
        {PostPlayback::LeaveAsIs, true, true}, {PostPlayback::LeaveAsIs, false, false},
        {PostPlayback::Active, false, true},   {PostPlayback::Inactive, true, false},
        {PostPlayback::Revert, true, false},
    };
    for (const Case& c : cases) {
        Testing::TestWorld w;
        w.world.AddSystem<TimelineSystem>();
        GameObject& root = w.world.CreateObject("Cutscene");
        GameObject& cam = w.world.CreateObject("Camera", &root);
        // Set before Play, so that Revert has an inactive state to go back to, unlike the active
        // one the clip gives it.
        cam.SetActive(false);
        auto& tl = root.AddComponent<Timeline>();
        tl.duration = 1;
        tl.tracks = {{&cam, {{0, 1}}, c.post}};
        tl.Play();
        w.Frames(c.stopEarly ? 1 : 5, kQuarter);
        if (c.stopEarly) tl.Stop();
        EXPECT_FALSE(tl.IsPlaying());
        EXPECT_EQ(cam.ActiveSelf(), c.expected) << static_cast<int>(c.post) << " " << c.stopEarly;
    }
}

TEST_F(Timelines, PlaysInScaledTimeAndRestartsFromZero) {
    timeline.Play();
    // At scale 0 four frames add nothing. Back at scale 1, three frames add 0.75 s, which shows
    // that the paused frames were not saved up.
    t.world.GetTime().SetTimeScale(0);
    Quarters(4);
    EXPECT_EQ(timeline.Time(), 0);
    t.world.GetTime().SetTimeScale(1);
    Quarters(3);
    EXPECT_EQ(timeline.Time(), 0.75f);
    // Play on a running timeline starts over at 0 rather than going on from 0.75 s, and Stop also
    // resets the time to 0.
    timeline.Play();
    EXPECT_EQ(timeline.Time(), 0);
    Quarters(1);
    EXPECT_EQ(timeline.Time(), 0.25f);
    timeline.Stop();
    EXPECT_EQ(timeline.Time(), 0);
    EXPECT_FALSE(timeline.IsPlaying());
}

TEST_F(Timelines, HoldKeepsPlayingAndDisablingStops) {
    timeline.wrapMode = TimelineWrap::Hold;
    timeline.Play();
    // Twelve quarters are 3 s, one more than the duration. With Hold the time stays at 2 and the
    // timeline still counts as playing.
    Quarters(12);
    EXPECT_TRUE(timeline.IsPlaying());
    EXPECT_EQ(timeline.Time(), 2);
    jumpscare.SetActive(false);
    EXPECT_FALSE(timeline.IsPlaying());
    LogCapture log;
    timeline.Play();
    EXPECT_FALSE(timeline.IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "an inactive timeline cannot play";
}

// Play reports a single error and leaves the timeline stopped when no TimelineSystem is there to
// advance it.
TEST(TimelineTest, WorldWithoutTheSystemPlaysNothing) {
    Testing::TestWorld t;
    auto& timeline = t.world.CreateObject("Intro").AddComponent<Timeline>();
    LogCapture log;
    timeline.Play();
    EXPECT_FALSE(timeline.IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(AnimationSceneDataTest, ParametersAndTracksComeFromSceneData) {
    Testing::TestWorld t;
    t.world.AddSystem<TimelineSystem>();
    AssetDatabase assets(t.folder.Path());
    ComponentRegistry registry;
    RegisterAnimation(registry, assets);
    const ProjectSettings project;
    SceneBuilder builder(t.world, registry, assets, project, "Scenes/Gameplay.json");
    // "Walk" gives no value and so reads false. The track's target is a path of names from the
    // root object down.
    const auto scene = Data::Parse(R"({"objects": [{
        "name": "TRex",
        "components": [{"type": "Animator", "fields": {"parameters": [
            {"name": "Walk"}, {"name": "Idle", "value": true}]}}],
        "children": [{
          "name": "Jumpscare",
          "components": [{"type": "Timeline", "fields": {"duration": 1.5, "playOnAwake": true, "tracks": [
              {"target": "TRex/Jumpscare/Camera", "clips": [{"start": 0.5, "end": 1}], "postPlayback": 2}]}}],
          "children": [{"name": "Camera"}]
        }]}]})",
                                   "Scenes/Gameplay.json");
    GameObject& trex = *builder.BuildScene(scene).front();
    // Play-on-awake takes effect in this call, so the timeline is already playing before the first
    // frame and the camera is off, its clip starting at 0.5 s.
    t.world.Awaken(trex);

    auto& animator = *trex.GetComponent<Animator>();
    EXPECT_FALSE(animator.GetBool("Walk"));
    EXPECT_TRUE(animator.GetBool("Idle"));
    GameObject& camera = *trex.FindChild("Jumpscare")->FindChild("Camera");
    auto& timeline = *trex.FindChild("Jumpscare")->GetComponent<Timeline>();
    EXPECT_TRUE(timeline.IsPlaying()) << "plays on awake";
    EXPECT_FALSE(camera.ActiveSelf());
    // Three frames reach 0.75 s, inside the clip from 0.5 to 1 s. Three more reach 1.5 s, the
    // duration, where playback ends.
    t.Frames(3, kQuarter);
    EXPECT_TRUE(camera.ActiveSelf());
    t.Frames(3, kQuarter);
    EXPECT_FALSE(timeline.IsPlaying());
    EXPECT_FALSE(camera.ActiveSelf()) << "post playback: inactive";
}

}  // namespace
