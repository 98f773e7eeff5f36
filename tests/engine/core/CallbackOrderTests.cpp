// The call-back order is the contract every game component relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Records every component callback as a line of text and compares the whole list, so a missing,
// extra or misplaced call fails. Recorder writes to this journal, which all tests share and the
// fixture clears before each one. Tests clear it again once their objects are set up, to look at
// one step alone. Where something must happen during creation, activation is suspended, the
// component is prepared, and Awaken then runs the callbacks.
std::vector<std::string> journal;

class Recorder : public Component {
public:
    // Read at the moment of each callback. On an active object, creation and enabling have already
    // been recorded as "r" by the time a test can change it.
    std::string label = "r";
    // Has to be set while activation is suspended, since AddComponent on an active object would
    // run OnCreate before returning.
    std::function<void(Recorder&)> onCreate;

protected:
    void OnCreate() override {
        // Recorded before the hook runs, so ".create" comes ahead of the ".destroy" that a
        // self-destroying hook causes.
        journal.push_back(label + ".create");
        if (onCreate) onCreate(*this);
    }
    void OnEnable() override { journal.push_back(label + ".enable"); }
    void OnStart() override { journal.push_back(label + ".start"); }
    void OnPhysicsStep() override { journal.push_back(label + ".physics"); }
    void OnFrame() override { journal.push_back(label + ".frame"); }
    void OnLateFrame() override { journal.push_back(label + ".late"); }
    void OnDisable() override { journal.push_back(label + ".disable"); }
    void OnDestroy() override { journal.push_back(label + ".destroy"); }
    void OnFocus(bool f) override { journal.push_back(label + (f ? ".focus" : ".blur")); }
};

class CallbackOrder : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    Testing::TestWorld t;
};

TEST_F(CallbackOrder, CreationAndEnableRunBeforeAddReturns) {
    auto& r = t.world.CreateObject("A").AddComponent<Recorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.enable"}));
    EXPECT_TRUE(r.IsActiveAndEnabled());
}

TEST_F(CallbackOrder, OneFrameRunsStartThenPhysicsThenFrameThenLate) {
    t.world.CreateObject("A").AddComponent<Recorder>();
    journal.clear();
    // 0.02 s is exactly one fixed step, so physics runs once in this frame.
    t.world.Step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.start", "r.physics", "r.frame", "r.late"}));
}

// Components whose steps are the empty defaults sit between the others; frame after frame the rest
// keep their order.
TEST_F(CallbackOrder, ComponentsWithoutStepsLeaveTheOthersInOrder) {
    struct Quiet : Component {};
    auto& a = t.world.CreateObject("A").AddComponent<Recorder>();
    a.label = "a";
    t.world.CreateObject("Q1").AddComponent<Quiet>();
    auto& b = t.world.CreateObject("B").AddComponent<Recorder>();
    b.label = "b";
    t.world.CreateObject("Q2").AddComponent<Quiet>();
    // This first frame takes the start callbacks out of the way, so the frames in the loop hold
    // only the repeated steps.
    t.world.Step(0.02f);
    for (int frame = 0; frame < 3; ++frame) {
        journal.clear();
        t.world.Step(0.02f);
        EXPECT_EQ(journal, (std::vector<std::string>{"a.physics", "b.physics", "a.frame", "b.frame", "a.late", "b.late"}))
            << "frame " << frame;
    }
    // A component added later starts before any physics step of its first frame, then takes its
    // place last in each phase.
    auto& c = t.world.CreateObject("C").AddComponent<Recorder>();
    c.label = "c";
    journal.clear();
    t.world.Step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.start", "a.physics", "b.physics", "c.physics", "a.frame", "b.frame",
                                                 "c.frame", "a.late", "b.late", "c.late"}));
}

TEST_F(CallbackOrder, NoPhysicsStepAtTimeScaleZero) {
    t.world.CreateObject("A").AddComponent<Recorder>();
    t.world.GetTime().SetTimeScale(0);
    journal.clear();
    // At normal speed 0.05 s would hold two fixed steps. At scale 0 there are none, but start,
    // frame and late still run.
    t.world.Step(0.05f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.start", "r.frame", "r.late"}));
}

TEST_F(CallbackOrder, FixedStepAccumulatesScaledTime) {
    struct Case {
        float timeScale;
        float frame;
        int frames;
        int steps;
    };
    // Steps are scaled time over 0.02 s: 60 frames of 1/60 s give 50, and half speed gives 25. A
    // single frame of 1 s would give 50 too but stops at 16, so a long stall cannot demand an
    // unlimited number of steps.
    const Case cases[] = {{1, 1.0f / 60, 60, 50}, {0.5f, 1.0f / 60, 60, 25}, {1, 0.02f, 10, 10}, {1, 1.0f, 1, 16}};
    for (const Case& c : cases) {
        // A new world for each case, so that no leftover fraction of a step carries over.
        Testing::TestWorld w;
        w.world.GetTime().SetTimeScale(c.timeScale);
        struct Counter : Component {
            int steps = 0;
            void OnPhysicsStep() override { ++steps; }
        };
        auto& counter = w.world.CreateObject().AddComponent<Counter>();
        w.Frames(c.frames, c.frame);
        EXPECT_EQ(counter.steps, c.steps) << "scale " << c.timeScale << " frame " << c.frame;
    }
}

TEST_F(CallbackOrder, DisabledComponentStartsWhenFirstEnabled) {
    auto& o = t.world.CreateObject("A");
    // Suspending lets the component be disabled before any callback. Awaken then creates it, but
    // enable and start wait for SetEnabled(true).
    t.world.SuspendActivation();
    auto& r = o.AddComponent<Recorder>();
    r.SetEnabled(false);
    t.world.ResumeActivation();
    t.world.Awaken(o);
    t.Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create"}));
    r.SetEnabled(true);
    t.Frames(1);
    // The frames are 1/60 s. The second one took a step and left 0.0133 s, so the third reaches
    // 0.03 s and holds one physics step.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.enable", "r.start", "r.physics", "r.frame", "r.late"}));
}

TEST_F(CallbackOrder, DestroyRunsDisableThenDestroyAtEndOfFrame) {
    auto& o = t.world.CreateObject("A");
    o.AddComponent<Recorder>();
    t.Frames(1);
    journal.clear();
    Ref<GameObject> ref = o;
    // The handle goes dead at once, but the callbacks wait for the end of the next frame. The
    // object gets no physics, frame or late step in between.
    t.world.Destroy(o);
    EXPECT_FALSE(ref) << "absent from the moment the destroy is requested";
    EXPECT_TRUE(journal.empty());
    t.Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.disable", "r.destroy"})) << "no frame step after the request";
}

TEST_F(CallbackOrder, DuplicateThatDestroysItselfAtCreationNeverStarts) {
    auto& o = t.world.CreateObject("Dup");
    auto& r = o.AddComponent<Recorder>();
    (void)r;
    journal.clear();
    auto& o2 = t.world.CreateObject("Dup2");
    t.world.SuspendActivation();
    auto& r2 = o2.AddComponent<Recorder>();
    r2.label = "dup";
    // The object asks for its own destruction while being created. It is never enabled, so the end
    // of the frame brings destroy without a disable before it.
    r2.onCreate = [](Recorder& self) { self.GetWorld().Destroy(self.Owner()); };
    t.world.ResumeActivation();
    t.world.Awaken(o2);
    t.Frames(1);
    // The other object has its start in this same frame and is not disturbed. There is no physics
    // entry, as 1/60 s is shorter than a fixed step.
    EXPECT_EQ(journal, (std::vector<std::string>{"dup.create", "r.start", "r.frame", "r.late", "dup.destroy"}));
}

TEST_F(CallbackOrder, ImmediateDestroyInsideCreationIsSafe) {
    auto& o = t.world.CreateObject("Self");
    t.world.SuspendActivation();
    auto& r = o.AddComponent<Recorder>();
    // Unlike Destroy, this runs the destroy callback inside Awaken. Awaken must then leave the
    // object alone: no enable follows, and later frames add nothing.
    r.onCreate = [](Recorder& self) { self.GetWorld().DestroyImmediate(self.Owner()); };
    t.world.ResumeActivation();
    Ref<GameObject> ref = o;
    t.world.Awaken(o);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.destroy"}));
    EXPECT_FALSE(ref);
    t.Frames(2);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(CallbackOrder, ComponentThatDestroysItselfAtCreationLeavesTheNextOneItsCallbacks) {
    auto& o = t.world.CreateObject("Pair");
    t.world.SuspendActivation();
    auto& first = o.AddComponent<Recorder>();
    first.label = "a";
    // Only the component is destroyed, not its object. The walk over the object's components must
    // cope with one vanishing and still create and enable "b".
    first.onCreate = [](Recorder& self) { self.GetWorld().DestroyImmediate(self); };
    o.AddComponent<Recorder>().label = "b";
    t.world.ResumeActivation();
    t.world.Awaken(o);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.destroy", "b.create", "b.enable"}));
}

// Callbacks go from parent to child both when disabling and when enabling. No create appears the
// second time, since that happens once.
TEST_F(CallbackOrder, DeactivatingParentDisablesChildrenAndReactivatingEnables) {
    auto& parent = t.world.CreateObject("P");
    auto& child = t.world.CreateObject("C", &parent);
    auto& a = parent.AddComponent<Recorder>();
    a.label = "p";
    auto& b = child.AddComponent<Recorder>();
    b.label = "c";
    journal.clear();
    parent.SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.disable", "c.disable"}));
    EXPECT_FALSE(child.ActiveInHierarchy());
    journal.clear();
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.enable", "c.enable"}));
}

TEST_F(CallbackOrder, ObjectCreatedInactiveIsCreatedOnFirstActivation) {
    auto& o = t.world.CreateObject("Late");
    o.SetActive(false);
    // On an inactive object AddComponent runs no callbacks; creation and enabling both come with
    // the first activation.
    o.AddComponent<Recorder>();
    EXPECT_TRUE(journal.empty());
    o.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.enable"}));
}

TEST_F(CallbackOrder, FocusReachesActiveComponentsAndLossSavesPreferences) {
    t.world.CreateObject().AddComponent<Recorder>();
    t.world.GetPreferences().SetInt("k", 3);
    t.world.SetFocus(false);
    t.world.SetFocus(true);
    EXPECT_EQ(journal.back(), "r.focus");
    EXPECT_EQ(journal[journal.size() - 2], "r.blur");
    // Setting the value left unsaved changes, and losing focus wrote them out.
    EXPECT_FALSE(t.world.GetPreferences().Dirty());
}

TEST_F(CallbackOrder, FocusCallbacksRunOnlyWhenTheFocusChanges) {
    struct Case {
        std::vector<bool> reports;   // what the platform says, in order
        bool quit;                   // then the game is closed
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {{true}, false, {"r.focus"}},   // the first report counts, whatever it says
        {{false}, false, {"r.blur"}},
        {{true, true, false, false, true}, false, {"r.focus", "r.blur", "r.focus"}},
        {{true}, true, {"r.focus", "r.blur"}},           // closing while focused loses the focus
        {{true, false}, true, {"r.focus", "r.blur"}},    // closing in the background changes nothing
        {{}, true, {}},
    };
    for (const Case& c : cases) {
        // Each case needs a new world, because a world remembers its last focus report and stays
        // silent when the same one comes again.
        Testing::TestWorld w;
        w.world.CreateObject().AddComponent<Recorder>();
        // Drops the create and enable entries, leaving only what the focus reports and Quit cause.
        journal.clear();
        for (bool focused : c.reports) w.world.SetFocus(focused);
        if (c.quit) w.world.Quit();
        EXPECT_EQ(journal, c.seen) << c.reports.size() << " reports, quit " << c.quit;
    }
}

TEST_F(CallbackOrder, ExceptionInCallbackIsLoggedAndFrameGoesOn) {
    struct Thrower : Component {
        void OnFrame() override { throw std::runtime_error("boom"); }
    };
    t.world.CreateObject("Bad").AddComponent<Thrower>();
    t.world.CreateObject("Good").AddComponent<Recorder>();
    LogCapture log;
    t.Frames(2);
    // One entry per frame shows that the throwing component is called again in the second frame,
    // and the other component still gets both of its own.
    EXPECT_EQ(log.CountContaining("boom"), 2u);
    EXPECT_TRUE(log.Contains("Bad"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.frame"), 2);
}

TEST_F(CallbackOrder, DeadHandleDereferenceIsCaughtByTheBoundary) {
    struct Holder : Component {
        Ref<GameObject> target;
        // The target is already marked as destroyed when this runs, so the dereference raises an
        // error, which is logged once with the word "destroyed" instead of ending the frame.
        void OnFrame() override { target->SetName("x"); }
    };
    auto& victim = t.world.CreateObject("Victim");
    auto& h = t.world.CreateObject("Holder").AddComponent<Holder>();
    h.target = victim;
    t.world.Destroy(victim);
    LogCapture log;
    t.Frames(1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("destroyed"));
}

}  // namespace
