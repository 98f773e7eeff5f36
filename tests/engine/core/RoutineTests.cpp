// Routines: how they start, wait, stop and die.
#include <gtest/gtest.h>

#include <vector>

#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Follows routines, which are C++ coroutines started by a component, through starting, waiting,
// stopping and failing. StartRoutine runs the body up to its first wait, and later frames of the
// world resume it. Most bodies append to Host::log, so the order of its entries shows which parts
// ran. A RoutineHandle answers two questions: whether it was ever set, and, through IsRunning,
// whether the routine is still alive.
struct Host : Component {
    std::vector<std::string> log;
};

// The name is taken by value because the coroutine keeps its own copy of it across the wait. A
// reference to the caller's temporary string would dangle by the time ".end" is logged.
Routine Mark(Host& h, std::string name) {
    h.log.push_back(name + ".begin");
    co_await Wait::NextFrame();
    h.log.push_back(name + ".end");
}

Routine Instant(Host& h) {
    h.log.push_back("instant");
    co_return;
}

class Routines : public ::testing::Test {
protected:
    Testing::TestWorld t;
    // Must stay declared after t, because members are initialised in order of declaration and this
    // one uses t.world.
    Host& host = t.world.CreateObject("Host").AddComponent<Host>();
};

TEST_F(Routines, StartRunsSynchronouslyToTheFirstWait) {
    RoutineHandle h = host.StartRoutine(Mark(host, "a"));
    EXPECT_EQ(host.log, (std::vector<std::string>{"a.begin"}));
    EXPECT_TRUE(h.IsRunning());
    t.Frames(1);
    EXPECT_EQ(host.log.back(), "a.end");
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(h) << "the handle stays set until its owner clears it";
}

TEST_F(Routines, RoutineThatFinishesInsideItsStartCall) {
    RoutineHandle h = host.StartRoutine(Instant(host));
    EXPECT_EQ(host.log, (std::vector<std::string>{"instant"}));
    EXPECT_TRUE(h);
    EXPECT_FALSE(h.IsRunning());
    host.StopRoutine(h);  // stopping a finished routine is safe
    host.StopRoutine(h);
}

TEST_F(Routines, RoutineThatStopsItselfNeverResumes) {
    RoutineHandle self;
    // The handle is only known after the start returns, so the stop comes on the first frame.
    auto routine = [](Host& h, RoutineHandle* s) -> Routine {
        co_await Wait::NextFrame();
        h.log.push_back("frame1");
        h.StopRoutine(*s);
        // Stopping itself does not cut off the part that is running. The body goes on to its next
        // wait and is not resumed from there.
        h.log.push_back("after stop");
        co_await Wait::NextFrame();
        h.log.push_back("never");
    };
    self = host.StartRoutine(routine(host, &self));
    t.Frames(3);
    EXPECT_EQ(host.log, (std::vector<std::string>{"frame1", "after stop"}));
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(Routines, SecondsWaitsTable) {
    struct Case {
        float seconds;
        float timeScale;
        int framesUntilResume;  // -1: never within 300 frames
    };
    const Case cases[] = {
        {0, 1, 1}, {-1, 1, 1}, {0.5f, 1, 30}, {1, 0.5f, 120}, {1, 0, -1},
    };
    for (const Case& c : cases) {
        // A new world per case keeps one case's time scale out of the next.
        Testing::TestWorld w;
        auto& h = w.world.CreateObject().AddComponent<Host>();
        w.world.GetTime().SetTimeScale(c.timeScale);
        int resumedAt = -1;
        int frame = 0;
        // Captures nothing on purpose: parameters are copied into the coroutine, whereas captures
        // would stay in the lambda object and be lost if that went first.
        auto routine = [](float s, int* at, int* f) -> Routine {
            co_await Wait::Seconds(s);
            *at = *f;
        };
        h.StartRoutine(routine(c.seconds, &resumedAt, &frame));
        // The routine reads frame through its pointer when it resumes, so resumedAt holds the
        // number of the step that woke it, and the loop then ends.
        for (frame = 1; frame <= 300 && resumedAt < 0; ++frame) w.world.Step(Testing::kFrame);
        if (c.framesUntilResume < 0)
            EXPECT_EQ(resumedAt, -1) << c.seconds;
        else
            EXPECT_NEAR(resumedAt, c.framesUntilResume, 1) << c.seconds << " at scale " << c.timeScale;
    }
}

TEST_F(Routines, RealTimeWaitRunsAtTimeScaleZero) {
    t.world.GetTime().SetTimeScale(0);
    bool done = false;
    auto routine = [](bool* d) -> Routine {
        co_await Wait::RealSeconds(0.5f);
        *d = true;
    };
    host.StartRoutine(routine(&done));
    // Half a second is about 30 frames; checking at 29 and again at 31 leaves a frame for
    // rounding.
    t.Frames(29);
    EXPECT_FALSE(done);
    t.Frames(2);
    EXPECT_TRUE(done);
}

TEST_F(Routines, DeactivationKillsButComponentDisableDoesNot) {
    RoutineHandle h = host.StartRoutine(Mark(host, "a"));
    host.SetEnabled(false);
    EXPECT_TRUE(h.IsRunning());
    host.Owner().SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    // Activating the object again does not revive the routine, so "a.end" is never logged.
    host.Owner().SetActive(true);
    t.Frames(2);
    EXPECT_EQ(host.log, (std::vector<std::string>{"a.begin"}));
}

TEST_F(Routines, StartOnInactiveObjectIsRefusedWithAnErrorLine) {
    host.Owner().SetActive(false);
    LogCapture log;
    RoutineHandle h = host.StartRoutine(Mark(host, "a"));
    EXPECT_FALSE(h);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // Mark was called before StartRoutine refused it, yet nothing was logged: creating a routine
    // runs none of its body.
    EXPECT_TRUE(host.log.empty());
}

TEST_F(Routines, ConditionWaitsAndWaitForAnotherRoutine) {
    int counter = 0;
    auto until = [](int* c, Host& h) -> Routine {
        co_await Wait::Until([c] { return *c >= 3; });
        h.log.push_back("until");
    };
    auto waiter = [](Host& h, RoutineHandle other) -> Routine {
        co_await Wait::For(other);
        h.log.push_back("after other");
    };
    RoutineHandle first = host.StartRoutine(until(&counter, host));
    host.StartRoutine(waiter(host, first));
    for (int i = 0; i < 5; ++i) {
        // The condition first holds in the third pass. The remaining passes leave time for the
        // waiter to notice that the first routine has ended.
        ++counter;
        t.Frames(1);
    }
    EXPECT_EQ(host.log, (std::vector<std::string>{"until", "after other"}));
}

TEST_F(Routines, PhysicsStepWaitResumesInsideTheStep) {
    bool inStep = false;
    auto routine = [](Host& h, bool* s) -> Routine {
        co_await Wait::PhysicsStep();
        *s = h.GetWorld().GetTime().InPhysicsStep();
    };
    host.StartRoutine(routine(host, &inStep));
    t.Frames(3, 0.02f);
    EXPECT_TRUE(inStep);
}

TEST_F(Routines, StopAllAndDestroyStopEverything) {
    RoutineHandle a = host.StartRoutine(Mark(host, "a"));
    RoutineHandle b = host.StartRoutine(Mark(host, "b"));
    host.StopAllRoutines();
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    RoutineHandle c = host.StartRoutine(Mark(host, "c"));
    t.world.Destroy(host);
    t.Frames(2);
    EXPECT_FALSE(c.IsRunning());
    // The world must not keep an entry for a stopped routine either.
    EXPECT_EQ(t.world.RunningRoutineCount(), 0u);
}

TEST_F(Routines, ExceptionInsideRoutineIsLoggedAndEndsIt) {
    auto routine = []() -> Routine {
        // Waiting first makes the exception come out of a world frame and not out of StartRoutine.
        // The frame has to contain it, or t.Frames below would throw.
        co_await Wait::NextFrame();
        throw std::runtime_error("routine failed");
    };
    LogCapture log;
    RoutineHandle h = host.StartRoutine(routine());
    t.Frames(2);
    EXPECT_TRUE(log.Contains("routine failed"));
    EXPECT_FALSE(h.IsRunning());
}

}  // namespace
