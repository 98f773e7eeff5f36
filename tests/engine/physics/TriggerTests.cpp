// Trigger volumes: enter, stay and exit per physics step, both sides told, and pairs that end
// without an exit when a side is switched off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "engine/core/Transform.h"

using namespace Engine;
using Testing::PhysicsScene;

namespace {

// The tests lay a trigger box and a sphere in a small scene, move or switch one of them, run
// physics steps and then compare what each object heard. A Counter on both objects keeps counts
// and a written log, so a test can check how often calls came and also in which order. The fixture
// starts the sphere at x = 10, outside the box, and a test brings it to x = 1 to overlap. Moving a
// transform is not enough: a pair begins or ends in the next step, so Steps comes between a change
// and its check.
struct Counter : Component, TriggerReceiver {
    int enters = 0, stays = 0, exits = 0;
    std::vector<std::string> log;
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        log.push_back("enter " + other.Owner().Name());
    }
    void OnTriggerStay(Collider& other) override {
        ++stays;
        log.push_back("stay " + other.Owner().Name());
    }
    void OnTriggerExit(Collider& other) override {
        ++exits;
        log.push_back("exit " + other.Owner().Name());
    }
};

class Triggers : public ::testing::Test {
protected:
    // Only the box is made a trigger. The visitor keeps a plain sphere collider, which shows that
    // one trigger in a pair is enough for both sides to be called.
    Triggers() {
        auto& box = s.Box(Vec3(0), Vec3(2), {}, "Zone");
        box.SetTrigger(true);
        zone = &box.Owner().AddComponent<Counter>();
        auto& o = s.World().CreateObject("Visitor");
        o.GetTransform().SetPosition(Vec3(10, 0, 0));
        o.AddComponent<SphereCollider>();
        visitor = &o.AddComponent<Counter>();
        visitorObject = &o;
    }
    // A frame of 0.02 s holds one physics step.
    void Steps(int n) { s.t.Frames(n, 0.02f); }

    PhysicsScene s;
    Counter* zone = nullptr;
    Counter* visitor = nullptr;
    GameObject* visitorObject = nullptr;
};

TEST_F(Triggers, EnterOnTheFirstStepStayOnEveryStepExitWhenItEnds) {
    Steps(2);
    EXPECT_EQ(zone->log.size(), 0u);
    visitorObject->GetTransform().SetPosition(Vec3(1, 0, 0));
    Steps(1);
    EXPECT_EQ(zone->log, (std::vector<std::string>{"enter Visitor", "stay Visitor"}));
    EXPECT_EQ(visitor->log, (std::vector<std::string>{"enter Zone", "stay Zone"})) << "both sides are told";
    Steps(4);
    EXPECT_EQ(zone->enters, 1);
    // The step that enters also gives a stay, so one step and then four more make 5.
    EXPECT_EQ(zone->stays, 5);
    EXPECT_EQ(zone->exits, 0);
    visitorObject->GetTransform().SetPosition(Vec3(10, 0, 0));
    Steps(3);
    // Three steps pass after the sphere has left: the stays hold at 5, and the exit is given once,
    // not once per step apart.
    EXPECT_EQ(zone->stays, 5);
    EXPECT_EQ(zone->exits, 1);
    EXPECT_EQ(visitor->exits, 1);
}

TEST_F(Triggers, NoPhysicsStepNoCallBacks) {
    visitorObject->GetTransform().SetPosition(Vec3(1, 0, 0));
    // With a time scale of 0 the five frames still run but add no game time, so no step sees the
    // overlap.
    s.World().GetTime().SetTimeScale(0);
    Steps(5);
    EXPECT_EQ(zone->enters, 0);
}

TEST_F(Triggers, SwitchingEitherSideOffEndsThePairWithoutAnExit) {
    for (const bool zoneSide : {true, false}) {
        SCOPED_TRACE(zoneSide);
        visitorObject->GetTransform().SetPosition(Vec3(1, 0, 0));
        Steps(2);
        // Both rounds use the same fixture, so the enter count is compared with its value at this
        // point and not with a fixed number.
        const int enters = zone->enters;
        GameObject& off = zoneSide ? zone->Owner() : *visitorObject;
        off.SetActive(false);
        Steps(2);
        EXPECT_EQ(zone->exits, 0);
        EXPECT_EQ(visitor->exits, 0);
        off.SetActive(true);
        Steps(1);
        EXPECT_EQ(zone->enters, enters + 1) << "a new pair begins";
        visitorObject->GetTransform().SetPosition(Vec3(10, 0, 0));
        Steps(1);
        EXPECT_EQ(zone->exits, 1);
        // The next round expects no exits while a side is off, so the counts must go back to zero
        // here.
        zone->exits = visitor->exits = 0;
    }
}

TEST_F(Triggers, DisabledReceiversAndNonCollidingLayersHearNothing) {
    // Only the receiver is disabled. The zone's collider stays on, so the pair still forms and the
    // visitor hears of it.
    zone->SetEnabled(false);
    visitorObject->GetTransform().SetPosition(Vec3(1, 0, 0));
    Steps(1);
    EXPECT_EQ(zone->enters, 0);
    EXPECT_EQ(visitor->enters, 1);
    visitorObject->SetLayer(8);
    // The visitor has not moved, so its exit comes from the layer rule alone. Unlike switching an
    // object off, this does end with an exit.
    s.physics.SetLayersCollide(0, 8, false);
    Steps(1);
    EXPECT_EQ(visitor->exits, 1) << "the layers no longer meet";
    Steps(1);
    EXPECT_EQ(visitor->enters, 1);
}

TEST_F(Triggers, AMoverAndTwoTriggersMeetToo) {
    auto& mover = s.Character(Vec3(0, -0.5f, 0));
    auto& other = s.Box(Vec3(0, 1, 0), Vec3(1), {}, "Other");
    other.SetTrigger(true);
    Steps(1);
    // The calls of one pair are complete, enter and then stay, before those of the next pair
    // begin.
    EXPECT_EQ(zone->log, (std::vector<std::string>{"enter Player", "stay Player", "enter Other", "stay Other"}));
    EXPECT_TRUE(mover.IsRegistered());
}

// Switches its own collider off when something enters.
struct Shy : Component, TriggerReceiver {
    int stays = 0;
    // The collider goes off in the middle of handing out this pair's calls, so the remaining calls
    // must be dropped within the same step.
    void OnTriggerEnter(Collider&) override { Owner().GetComponent<Collider>()->SetEnabled(false); }
    void OnTriggerStay(Collider&) override { ++stays; }
};

TEST_F(Triggers, ACallBackThatSwitchesItsColliderOffEndsThePairAtOnce) {
    auto& shy = zone->Owner().AddComponent<Shy>();
    visitorObject->GetTransform().SetPosition(Vec3(1, 0, 0));
    // The second step shows that the switched-off collider starts no new pair: the zone's count
    // remains 1.
    Steps(2);
    EXPECT_EQ(zone->enters, 1) << "the counter comes first on the object";
    EXPECT_EQ(shy.stays, 0);
    EXPECT_EQ(visitor->enters, 0) << "the pair ended before the other side was told";
}

}  // namespace
