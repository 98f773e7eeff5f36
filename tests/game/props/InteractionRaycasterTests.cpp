// The look ray: which object hears "OnLookEnter" and "OnLookExit" as the view changes, the
// interact button that follows what is looked at, and the interaction cooldown.
#include <gtest/gtest.h>

#include <functional>

#include "PropsRig.h"

using namespace Engine;
using namespace PropsTesting;

namespace {

using Messages = std::vector<std::string>;

// One row of the table below. The expected list covers the ray's first sample as well, so a row
// whose prop begins in view opens with that prop's enter message even though the act comes later.
struct LookCase {
    const char* name;
    std::function<void(PropsRig&)> before;   // the scene before the ray starts
    LayerMask mask;
    std::function<void(PropsRig&)> act;      // after the ray's first sample
    Messages expected;                       // from the ray's start to 0.25 s after the act
    bool buttonShown;
};

void TwoProps(PropsRig& r) {
    r.Prop("A", InView);
    r.Prop("B", OutOfView);
}

// The result of Find is used unchecked, so the name must belong to an object that exists at that
// moment.
void Move(PropsRig& r, const char* name, const Vec3& to) { r.t.world.Find(name)->GetTransform().SetPosition(to); }

// Each row compares the whole list of messages in order, so an extra, missing or swapped message
// fails it.
const LookCase lookCases[] = {
    {"none to A", [](PropsRig& r) { r.Prop("A", OutOfView); }, LayerMask::Of(PropLayer),
     [](PropsRig& r) { Move(r, "A", InView); }, {"A:OnLookEnter"}, true},
    {"A to B in one sample", TwoProps, LayerMask::Of(PropLayer),
     [](PropsRig& r) {
         // B already stands at OutOfView, so A goes 5 units beside that place instead of into B.
         Move(r, "A", OutOfView + Vec3(5, 0, 0));
         Move(r, "B", InView);
     },
     {"A:OnLookEnter", "A:OnLookExit", "B:OnLookEnter"}, true},
    {"A to none", TwoProps, LayerMask::Of(PropLayer), [](PropsRig& r) { Move(r, "A", OutOfView + Vec3(5, 0, 0)); },
     {"A:OnLookEnter", "A:OnLookExit"}, false},
    {"A destroyed, then B", TwoProps, LayerMask::Of(PropLayer),
     [](PropsRig& r) {
         // A destroyed object gets no exit message; the next thing heard is B's enter.
         r.t.world.Destroy(*r.t.world.Find("A"));
         Move(r, "B", InView);
     },
     {"A:OnLookEnter", "B:OnLookEnter"}, true},
    {"A switched off and on again", TwoProps, LayerMask::Of(PropLayer),
     [](PropsRig& r) {
         GameObject& a = *r.t.world.Find("A");
         a.SetActive(false);
         // Long enough for samples to find A gone. A hears no exit while inactive, but the ray
         // does forget it, so its return counts as a new enter.
         r.Seconds(0.25f);
         a.SetActive(true);
     },
     {"A:OnLookEnter", "A:OnLookEnter"}, true},
    {"the ray switched off and on again", TwoProps, LayerMask::Of(PropLayer),
     [](PropsRig& r) {
         r.ray->SetEnabled(false);
         // Checked before another frame runs: switching the ray off hides the button at once, not
         // at the next sample.
         EXPECT_FALSE(r.button->Owner().ActiveSelf());
         r.Seconds(0.25f);
         r.ray->SetEnabled(true);
     },
     {"A:OnLookEnter", "A:OnLookExit", "A:OnLookEnter"}, true},
    {"the ray's object switched off and on again", TwoProps, LayerMask::Of(PropLayer),
     [](PropsRig& r) {
         r.ray->Owner().SetActive(false);
         r.Seconds(0.25f);
         r.ray->Owner().SetActive(true);
     },
     {"A:OnLookEnter", "A:OnLookExit", "A:OnLookEnter"}, true},
    {"a wall outside the mask does not hide A",
     [](PropsRig& r) {
         r.Prop("Wall", Vec3(0, 0, 1.5f), WallLayer);
         r.Prop("A", InView);
     },
     LayerMask::Of(PropLayer), [](PropsRig&) {}, {"A:OnLookEnter"}, true},
    {"a collider on a child object hears, not its parent",
     [](PropsRig& r) {
         GameObject& parent = r.t.world.CreateObject("Parent");
         // The parent has a probe of its own, so a message passed up from the child would show in
         // the list.
         parent.AddComponent<MessageProbe>();
         r.Prop("Child", InView, PropLayer, &parent);
     },
     LayerMask::Of(PropLayer), [](PropsRig& r) { Move(r, "Child", OutOfView); }, {"Child:OnLookEnter", "Child:OnLookExit"},
     false},
    {"an object crossing the ray between samples hears nothing", [](PropsRig& r) { r.Prop("A", OutOfView); },
     LayerMask::Of(PropLayer),
     [](PropsRig& r) {
         r.Seconds(0.05f);   // halfway to the next sample
         Move(r, "A", InView);
         // A is in view for one frame and is moved away before the next sample falls due, so the
         // ray never sees it.
         r.t.Frames(1);
         Move(r, "A", OutOfView);
     },
     {}, false},
    {"the default empty mask hits nothing", TwoProps, LayerMask{}, [](PropsRig&) {}, {}, false},
};

TEST(LookRay, EachChangeOfViewSendsItsMessagesAndTheButtonFollows) {
    for (const LookCase& c : lookCases) {
        SCOPED_TRACE(c.name);
        PropsRig r;
        c.before(r);
        // The ray is created after the scene is laid out, because its first sample must already
        // find the props in place.
        r.Ray(c.mask);
        c.act(r);
        // Samples are 0.1 s apart, so this leaves room for two of them after the act.
        r.Seconds(0.25f);
        EXPECT_EQ(heard, c.expected);
        EXPECT_EQ(r.button->Owner().ActiveSelf(), c.buttonShown);
        EXPECT_EQ(r.ray->CurrentInteractable() != nullptr, c.buttonShown);
    }
}

TEST(LookRay, TheExitAndTheEnterOfOneTurnComeInTheSameSample) {
    PropsRig r;
    TwoProps(r);
    r.Ray();
    Move(r, "A", OutOfView + Vec3(5, 0, 0));
    Move(r, "B", InView);
    // Drops the enter from the first sample. The loop then stops on the first frame in which
    // anything is heard, so finding both messages there proves that they were sent together.
    heard.clear();
    while (heard.empty()) r.t.Frames(1);
    EXPECT_EQ(heard, (Messages{"A:OnLookExit", "B:OnLookEnter"}));
}

TEST(LookRay, TheButtonIsSetAtEverySampleEvenWhenNothingChanged) {
    PropsRig r;
    r.Prop("A", InView);
    r.Ray();
    ASSERT_TRUE(r.button->Owner().ActiveSelf());
    r.button->Owner().SetActive(false);   // something else hid it
    // Just over one sampling interval. The button returns although A was in view all along, and A
    // hears no second enter.
    r.Seconds(0.12f);
    EXPECT_TRUE(r.button->Owner().ActiveSelf());
    EXPECT_EQ(heard, (Messages{"A:OnLookEnter"}));
}

TEST(LookRay, WithoutAButtonTheRayStillSendsItsMessages) {
    PropsRig r;
    r.Prop("A", InView);
    r.Ray();
    // The button is taken away while the ray is running, so switching it off and on goes through
    // both the hiding and the showing without one. No frame follows, which means that enabling the
    // ray takes a sample at once.
    r.ray->interactionButton.Reset();
    r.ray->SetEnabled(false);
    r.ray->SetEnabled(true);
    EXPECT_EQ(heard, (Messages{"A:OnLookEnter", "A:OnLookExit", "A:OnLookEnter"}));
}

// Begins each test with A in view and its first enter already cleared, so a test hears only what
// it causes itself.
class Cooldown : public ::testing::Test {
protected:
    Cooldown() {
        r.Prop("A", InView);
        r.Ray();
        heard.clear();
    }
    std::size_t Interactions() const { return std::count(heard.begin(), heard.end(), "A:Interaction"); }
    PropsRig r;
};

TEST_F(Cooldown, APressWithinFourTenthsOfASecondIsIgnored) {
    // A press takes two frames: key down, key up.
    r.PressE();   // 0 s
    // The two frames of the previous press are taken off, so the presses begin at 0, 0.2 and 0.45
    // s. The last one also shows that an ignored press does not restart the cooldown: counted from
    // 0.2 s, only 0.25 s would have passed and it would be refused too.
    r.Seconds(0.2f - 2 * Testing::kFrame);
    r.PressE();   // 0.2 s: cooling down
    r.Seconds(0.25f - 2 * Testing::kFrame);
    r.PressE();   // 0.45 s: ready again
    EXPECT_EQ(Interactions(), 2u);
}

TEST_F(Cooldown, TheOnScreenButtonActsAsKeyE) {
    // Both calls come without a frame between them, so the second falls into the cooldown that the
    // first began.
    r.ray->HandleKeyboardInteraction();
    r.ray->HandleKeyboardInteraction();
    EXPECT_EQ(Interactions(), 1u);
    EXPECT_FALSE(r.ray->IsReadyToInteract());
    r.Seconds(0.45f);
    EXPECT_TRUE(r.ray->IsReadyToInteract());
}

TEST_F(Cooldown, APressWithNothingLookedAtSendsNothingAndStartsNoCooldown) {
    Move(r, "A", OutOfView);
    // A sample has to notice that A has gone; until then the ray would still send the press to it.
    // The exit message from that sample is cleared afterwards.
    r.Seconds(0.12f);
    heard.clear();
    r.PressE();
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(r.ray->IsReadyToInteract());
}

TEST_F(Cooldown, AtTimeScaleZeroSamplingAndTheCooldownStandStill) {
    r.t.world.GetTime().SetTimeScale(0);
    Move(r, "A", OutOfView);
    r.Seconds(1);
    EXPECT_TRUE(heard.empty());   // no sample has seen A go
    r.PressE();                   // the last sample's object still answers
    EXPECT_EQ(Interactions(), 1u);
    // A full second of frames passes, but the cooldown counts game time and has not moved, so the
    // second press is refused.
    r.Seconds(1);
    r.PressE();
    EXPECT_EQ(Interactions(), 1u);
    EXPECT_FALSE(r.ray->IsReadyToInteract());
    r.t.world.GetTime().SetTimeScale(1);
    // Once time runs again, 0.45 s covers both the cooldown of 0.4 s and at least one sample,
    // which finally sends A its exit.
    r.Seconds(0.45f);
    EXPECT_TRUE(r.ray->IsReadyToInteract());
    EXPECT_EQ(heard.back(), "A:OnLookExit");
}

TEST_F(Cooldown, SwitchingTheRayOffMakesItReadyAtOnce) {
    r.PressE();
    r.ray->SetEnabled(false);
    // No time has passed since the press, so it is the switching off that ends the cooldown. The
    // next press counts although it comes well within 0.4 s of the first.
    EXPECT_TRUE(r.ray->IsReadyToInteract());
    r.ray->SetEnabled(true);
    r.PressE();
    EXPECT_EQ(Interactions(), 2u);
}

}  // namespace
