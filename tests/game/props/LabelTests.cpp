// The look-at label driven by the look ray, and the timed HUD message.
#include <gtest/gtest.h>

#include "PropsRig.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/localization/LocalizedText.h"
#include "game/props/LookAtDisplayManager.h"
#include "game/props/LookAtInteractable.h"
#include "game/props/MessageDisplayManager.h"

using namespace Engine;
using namespace PropsTesting;

namespace {

// A prop in view, one out of view and one without a term share a single label. The tests start
// with A's text already up: the first one checks it with no frame run after the constructor.
class LookAtLabel : public ::testing::Test {
protected:
    LookAtLabel() {
        GameObject& labelObject = r.t.world.CreateObject("Label");
        label = &labelObject.AddComponent<Text>();
        labelObject.AddComponent<LocalizedText>();
        manager = &MakeManager("Labels");
        Labelled("A", InView, "Crate");
        Labelled("B", OutOfView, "Radio");
        r.Prop("Plain", OutOfView + Vec3(3, 0, 0));
        r.t.Frames(1);   // the manager's first frame hides the label
        // Comes after the frame above, so that the hide on the manager's first frame can't wipe
        // the text that the look at A puts up.
        r.Ray();
    }
    // The object is inactive while it is put together, so the manager already has its label when
    // it first becomes active.
    LookAtDisplayManager& MakeManager(const char* name) {
        GameObject& o = r.t.world.CreateObject(name);
        o.SetActive(false);
        auto& m = o.AddComponent<LookAtDisplayManager>();
        m.displayText = label;
        o.SetActive(true);
        return m;
    }
    // The term is a key into the rig's table, not the text shown: "Crate" comes out as "A wooden
    // crate".
    GameObject& Labelled(const char* name, const Vec3& at, const char* term) {
        GameObject& o = r.Prop(name, at);
        o.AddComponent<LookAtInteractable>().termToDisplay = term;
        return o;
    }
    void Move(const char* name, const Vec3& to) { r.t.world.Find(name)->GetTransform().SetPosition(to); }
    // Parks the props off the ray, then puts the named one in front of it; null leaves the view
    // empty. The offset is 3 per letter of the name, so A goes to x = 13 and Plain to x = 25.
    // Props that a test never made, or has destroyed, are skipped. The wait comes to 7 frames,
    // enough for the ray to sample again.
    void Look(const char* name) {
        for (const char* other : {"A", "B", "Plain", "Blank"})
            if (GameObject* o = r.t.world.Find(other)) o->GetTransform().SetPosition(OutOfView + Vec3(o->Name().size() * 3.0f, 0, 0));
        if (name) Move(name, InView);
        r.Seconds(0.12f);
    }
    // What the label shows: its text, or "-" while hidden.
    std::string Shown() const { return label->Owner().ActiveSelf() ? label->text : "-"; }

    PropsRig r;
    Text* label = nullptr;
    LookAtDisplayManager* manager = nullptr;
};

TEST_F(LookAtLabel, TheLabelFollowsTheLookFromPropToProp) {
    EXPECT_EQ(Shown(), "A wooden crate");
    Look("B");   // one sample: A's exit hides, B's enter shows
    EXPECT_EQ(Shown(), "An old radio");
    // Plain has a collider on the prop layer but no LookAtInteractable, so the ray meets a prop
    // that has nothing to show.
    Look("Plain");
    EXPECT_EQ(Shown(), "-");
    Look("A");
    Look(nullptr);
    EXPECT_EQ(Shown(), "-");
}

TEST_F(LookAtLabel, APropSwitchedOffOrDestroyedWhileItsLabelShowsTakesTheLabelAway) {
    // No frame runs before the check, so the label has to go during SetActive itself. The
    // destroyed prop below is given one frame.
    r.t.world.Find("A")->SetActive(false);
    EXPECT_EQ(Shown(), "-");

    Look("B");
    r.t.world.Destroy(*r.t.world.Find("B"));
    r.t.Frames(1);
    EXPECT_EQ(Shown(), "-");
}

TEST_F(LookAtLabel, SwitchingOffAPropWhoseLabelIsNotShownChangesNothing) {
    Look("B");
    // The look has already left A, so A going away must not hide the text that now belongs to B.
    r.t.world.Find("A")->SetActive(false);
    EXPECT_EQ(Shown(), "An old radio");
    r.t.world.Find("Plain")->SetActive(false);
    EXPECT_EQ(Shown(), "An old radio");
}

TEST_F(LookAtLabel, AnEmptyTermShowsNothingButStillHidesOnLeaving) {
    Labelled("Blank", OutOfView + Vec3(20, 0, 0), "");
    Look("Blank");
    EXPECT_EQ(Shown(), "-");
    // Puts text up by hand while the look rests on Blank. Without it the label would be hidden
    // already and the check after leaving would prove nothing.
    manager->ShowText("Crate");
    Look(nullptr);
    EXPECT_EQ(Shown(), "-");
}

TEST_F(LookAtLabel, ASecondManagerDestroysItsOwnObjectAndTheFirstWorksOn) {
    LookAtDisplayManager& second = MakeManager("MoreLabels");
    // Read before another frame runs: the second manager gives way as soon as its object becomes
    // active. Both were handed the same label, which must still work for the first.
    EXPECT_TRUE(second.Owner().IsDestroyed());
    EXPECT_EQ(LookAtDisplayManager::Instance(), manager);
    Look("B");
    EXPECT_EQ(Shown(), "An old radio");
}

TEST_F(LookAtLabel, ASwitchedOffManagerHidesAndShowsNothing) {
    manager->SetEnabled(false);
    EXPECT_EQ(Shown(), "-");
    Look("B");
    EXPECT_EQ(Shown(), "-");
}

TEST(LookAtManager, AManagerWithoutItsLabelOrBindingSaysSoOnceAndSwitchesOff) {
    struct Case {
        bool label, binding;
        const char* error;
    };
    for (const Case c : {Case{false, false, "LookAtDisplayManager: DisplayText is not assigned!"},
                         Case{true, false, "needs a LocalizedText component"}}) {
        SCOPED_TRACE(c.error);
        PropsRig r;
        GameObject& o = r.t.world.CreateObject("Labels");
        auto& m = o.AddComponent<LookAtDisplayManager>();
        Text* text = nullptr;
        if (c.label) {
            text = &r.t.world.CreateObject("Label").AddComponent<Text>();
            m.displayText = text;
        }
        LogCapture log;
        // Two frames, so that an error repeated each frame would be counted twice.
        r.t.Frames(2);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(c.error));
        EXPECT_FALSE(m.Enabled());
        m.ShowText("Crate");
        if (text) {
            EXPECT_TRUE(text->text.empty());
        }
    }
}

// ---------------------------------------------------------------- timed messages

class TimedMessage : public ::testing::Test {
protected:
    // Here the label sits on the manager's own object and is hidden by disabling the Text
    // component, so Shown() reads Enabled() and not the object's active state.
    TimedMessage() {
        GameObject& o = r.t.world.CreateObject("Messages");
        label = &o.AddComponent<Text>();
        label->SetEnabled(false);
        manager = &o.AddComponent<MessageDisplayManager>();
        manager->messageText = label;
    }
    std::string Shown() const { return label->Enabled() ? label->text : "-"; }

    PropsRig r;
    Text* label = nullptr;
    MessageDisplayManager* manager = nullptr;
};

TEST_F(TimedMessage, ANewMessageReplacesTheCurrentOneAndRestartsItsTime) {
    manager->DisplayMessage("Find the key", 2);
    r.Seconds(1);
    EXPECT_EQ(Shown(), "Find the key");
    manager->DisplayMessage("Run", 2);
    EXPECT_EQ(Shown(), "Run");
    // The first message would have ended at 2 s. The second, begun at 1 s, is due to end at 3 s:
    // still up at 2.9 s, gone at 3.05 s.
    r.Seconds(1.9f);
    EXPECT_EQ(Shown(), "Run");   // 2.9 s after the first
    r.Seconds(0.15f);
    EXPECT_EQ(Shown(), "-");
}

TEST_F(TimedMessage, AMessageStaysUpWhileTimeStandsStill) {
    manager->DisplayMessage("Paused", 1);
    r.t.world.GetTime().SetTimeScale(0);
    // 300 frames pass without using up any of the message's one second.
    r.Seconds(5);
    EXPECT_EQ(Shown(), "Paused");
    r.t.world.GetTime().SetTimeScale(1);
    r.Seconds(1.05f);
    EXPECT_EQ(Shown(), "-");
}

TEST_F(TimedMessage, WithoutALabelNothingHappensAndASecondManagerGoes) {
    GameObject& o = r.t.world.CreateObject("MoreMessages");
    auto& second = o.AddComponent<MessageDisplayManager>();
    EXPECT_TRUE(o.IsDestroyed());
    EXPECT_EQ(MessageDisplayManager::Instance(), manager);
    // Only the manager's reference is cleared; the fixture's own pointer still reaches the label
    // for the last check.
    manager->messageText.Reset();
    LogCapture log;
    manager->DisplayMessage("Nobody reads this", 1);
    r.Seconds(1.1f);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(Shown(), "-");
    (void)second;
}

}  // namespace
