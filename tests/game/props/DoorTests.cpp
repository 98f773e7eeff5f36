// Doors and lever locks: the swing and its collider, the limit, the opening rotation, and the
// lock's message, levers and the order in which a door and its lock answer one press.
#include <gtest/gtest.h>

#include "PropsRig.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/props/Door.h"
#include "game/props/DoorLock.h"

using namespace Engine;
using namespace PropsTesting;

namespace {

// Wide enough for the expected directions, which are written rounded to three decimals, such as
// 0.866 for 0.8660254.
constexpr float kTolerance = 1e-3f;

void ExpectDirection(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

class DoorTest : public ::testing::Test {
protected:
    // A door turned 30 degrees about y, with a collider, its axis set as scene data sets it.
    Door& MakeDoor(const Vec3& axis = Vec3(0, 1, 0)) {
        GameObject& o = r.t.world.CreateObject("Door");
        // On an active object the door sets itself up as soon as it is added. Keeping the object
        // inactive puts that off until the rotation, collider and axis are in place, so the door
        // starts with the right closed rotation and finds its collider.
        o.SetActive(false);
        o.GetTransform().SetEulerAngles(Vec3(0, 30, 0));
        collider = &o.AddComponent<BoxCollider>();
        door = &o.AddComponent<Door>();
        door->rotationAxis = axis;
        o.SetActive(true);
        return *door;
    }
    // Sent to the object and not called on the door, so other components on it, such as a lock,
    // can answer the same press.
    void Press() { door->Owner().SendMessage("Interaction"); }
    Vec3 Forward() const { return door->GetTransform().Forward(); }

    PropsRig r;
    Door* door = nullptr;
    BoxCollider* collider = nullptr;
};

TEST_F(DoorTest, TheDefaultDoorOpensAQuarterTurnAboutItsOwnUpAndShutsAgain) {
    MakeDoor();
    Press();
    // Slightly longer than one swing, so the door has come to rest when its direction is read.
    r.Seconds(0.55f);
    EXPECT_TRUE(door->IsOpen());
    ExpectDirection(Forward(), Vec3(0.866f, 0, -0.5f));   // yaw 30 + 90 = 120
    Press();
    r.Seconds(0.55f);
    EXPECT_FALSE(door->IsOpen());
    ExpectDirection(Forward(), Vec3(0.5f, 0, 0.866f));    // yaw 30 again
}

// The angle is multiplied into the axis part by part: 90 * (1, 1, 0) gives Euler (90, 90, 0). A 90
// degree turn about the diagonal would leave forward with a y of about -0.707 instead of -1, so
// the two readings cannot be confused.
TEST_F(DoorTest, AnAxisOfOneOneZeroGivesEulerNinetyNinetyNotATurnAboutTheDiagonal) {
    // From the scene's axis, and from SetRotationAngle on a door made with the default one.
    for (const bool setLater : {false, true}) {
        SCOPED_TRACE(setLater ? "SetRotationAngle" : "scene data");
        // The second pass adds another door to the same world and points the fixture at it, so the
        // press below reaches the new door and not the first.
        MakeDoor(setLater ? Vec3(0, 1, 0) : Vec3(1, 1, 0));
        if (setLater) door->SetRotationAngle(90, Vec3(1, 1, 0));
        Press();
        r.Seconds(0.55f);
        // Euler (90, 90, 0) after the closed yaw of 30: forward tips down, right swings to the back.
        ExpectDirection(Forward(), Vec3(0, -1, 0));
        ExpectDirection(door->GetTransform().Right(), Vec3(-0.5f, 0, -0.866f));
    }
}

TEST_F(DoorTest, TheColliderIsOffFromTheSwingsFirstUpdateToItsEnd) {
    MakeDoor();
    Press();
    EXPECT_TRUE(collider->Enabled());   // the tween has not run yet
    r.t.Frames(1);
    EXPECT_FALSE(collider->Enabled());
    // Still inside the swing, while the 0.15 s after it passes the end. The two checks hold the
    // moment the collider returns between 0.4 and 0.55 s, give or take a frame.
    r.Seconds(0.4f);
    EXPECT_FALSE(collider->Enabled());
    r.Seconds(0.15f);
    EXPECT_TRUE(collider->Enabled());
}

TEST_F(DoorTest, APressMidSwingTurnsBackFromWhereTheDoorIsAndTheColliderWaitsForTheLastSwing) {
    MakeDoor();
    Press();
    r.Seconds(0.25f);
    Press();
    // The open state changes with the press and not when the swing ends, so it already reads shut
    // while the door is still ajar.
    EXPECT_FALSE(door->IsOpen());
    // 0.6 s after the first press and 0.35 s after the second. If the end of the first swing
    // switched the collider on, it would be on here, in the middle of the second.
    r.Seconds(0.35f);   // the first swing is over, the second still runs
    EXPECT_FALSE(collider->Enabled());
    r.Seconds(0.25f);
    EXPECT_TRUE(collider->Enabled());
    ExpectDirection(Forward(), Vec3(0.5f, 0, 0.866f));
    // Both presses count, although the first swing was cut short.
    EXPECT_EQ(door->InteractionCount(), 2);
}

TEST_F(DoorTest, TheLimitCountsSwingsAndZeroMeansNone) {
    struct Case {
        int limit;
        bool openAfterThree;
        int swings;
    };
    // Three presses each. Limit 1 allows the first, so the door stays open. Limit 2 allows opening
    // and shutting and refuses the third press. Limits 0 and -2 allow all three: open, shut, open.
    for (const Case c : {Case{1, true, 1}, Case{0, true, 3}, Case{-2, true, 3}, Case{2, false, 2}}) {
        SCOPED_TRACE(c.limit);
        PropsRig fresh;
        GameObject& o = fresh.t.world.CreateObject("Door");
        Door& d = o.AddComponent<Door>();
        d.interactionLimit = c.limit;
        for (int i = 0; i < 3; ++i) {
            o.SendMessage("Interaction");
            // Lets each swing finish, so the presses do not cut into one another.
            fresh.Seconds(0.6f);
        }
        EXPECT_EQ(d.IsOpen(), c.openAfterThree);
        EXPECT_EQ(d.InteractionCount(), c.swings);
    }
}

TEST_F(DoorTest, ADoorWithoutAColliderWarnsOnceAndStillSwings) {
    LogCapture log;
    GameObject& o = r.t.world.CreateObject("Shed");
    door = &o.AddComponent<Door>();
    EXPECT_TRUE(log.Contains("[Shed] has no Collider component to disable/enable during tween."));
    Press();
    r.Seconds(0.55f);
    EXPECT_TRUE(door->IsOpen());
    // Still one warning after a full swing, so the missing collider is reported when the door is
    // set up and not again by the tween.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(DoorTest, EachSwingPlaysItsOwnSound) {
    MakeDoor();
    // The clips are set after the door has become active, so this also relies on the door reading
    // them at the time of the press.
    door->openSound = PropsRig::Clip("creak", 1);
    door->closeSound = PropsRig::Clip("slam", 1);
    Press();
    r.Seconds(0.55f);
    Press();
    r.t.Frames(1);
    EXPECT_EQ(r.Started("creak"), 1u);
    EXPECT_EQ(r.Started("slam"), 1u);
}

// ---------------------------------------------------------------- the lock

// A door and its lock on one object, in either order, with a message label.
struct LockedDoor {
    // The order in which the two components are added is the order in which they receive a
    // message, and lockFirst chooses it. The object stays inactive until the lock has its number,
    // label and sound.
    LockedDoor(PropsRig& r, bool lockFirst, int required = 2) : r(r) {
        GameObject& labelObject = r.t.world.CreateObject("Message");
        label = &labelObject.AddComponent<Text>();
        GameObject& o = r.t.world.CreateObject("Door");
        o.SetActive(false);
        if (lockFirst) lock = &o.AddComponent<DoorLock>();
        door = &o.AddComponent<Door>();
        if (!lockFirst) lock = &o.AddComponent<DoorLock>();
        lock->requiredLeverActivations = required;
        lock->messageDisplay = label;
        lock->doorUnlockSound = PropsRig::Clip("unlock", 0.5f);
        o.SetActive(true);
        r.t.Frames(1);   // the lock's first frame hides the label
    }
    void Press() const { door->Owner().SendMessage("Interaction"); }
    bool MessageShown() const { return label->Owner().ActiveSelf() && label->text == "The door is locked."; }
    // Not simply the opposite of MessageShown: a visible label with some other text satisfies
    // neither. That is why tests that need a clean label ask for this one.
    bool MessageCleared() const { return !label->Owner().ActiveSelf() && label->text.empty(); }

    PropsRig& r;
    Door* door = nullptr;
    DoorLock* lock = nullptr;
    Text* label = nullptr;
};

TEST(Lock, TheOrderOfDoorAndLockOnTheObjectDecidesWhetherTheUnlockingPressOpens) {
    for (const bool lockFirst : {true, false}) {
        SCOPED_TRACE(lockFirst ? "lock first" : "door first");
        PropsRig r;
        LockedDoor d(r, lockFirst, 3);
        d.lock->AddLeverActivation();
        d.lock->AddLeverActivation();
        // Two levers against a requirement of three leave the lock shut, and lowering the number
        // does not unlock it by itself. The next press does, which makes one press both unlock and
        // try the door.
        d.lock->requiredLeverActivations = 2;   // the count is reached, the lock is still shut
        d.Press();
        EXPECT_FALSE(d.lock->IsLocked());
        // With the lock first, the message unlocks and then reaches a door that is free to open.
        // With the door first, the door finds the lock still shut and refuses, and the lock opens
        // just after.
        EXPECT_EQ(d.door->IsOpen(), lockFirst);
        r.Seconds(0.6f);
        d.Press();
        // The second press finds the lock open in both orders, so it shuts the door that opened
        // before and opens the one that refused.
        EXPECT_EQ(d.door->IsOpen(), !lockFirst);
    }
}

TEST(Lock, LeverActivationsCountUntilTheRequiredNumberUnlocks) {
    struct Step {
        const char* what;   // "press" or "lever"
        bool locked, messageShown, doorOpen;
        std::size_t unlockSounds;
    };
    struct Case {
        int required;
        std::vector<Step> steps;
    };
    // A requirement of 0 does not mean unlocked: presses still show the message until the first
    // lever is pulled. The lever after that finds the lock open and plays no second sound. The
    // sound column is a running total, not a count per step.
    const Case cases[] = {
        {2,
         {{"press", true, true, false, 0},
          {"lever", true, true, false, 0},
          {"lever", false, false, false, 1},
          {"press", false, false, true, 1}}},
        {0,
         {{"press", true, true, false, 0},
          {"press", true, true, false, 0},
          {"lever", false, false, false, 1},
          {"lever", false, false, false, 1},
          {"press", false, false, true, 1}}},
    };
    for (const Case& c : cases) {
        PropsRig r;
        LockedDoor d(r, true, c.required);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE(testing::Message() << "required " << c.required << ", step " << i << " " << s.what);
            if (std::string_view(s.what) == "press") d.Press();
            else d.lock->AddLeverActivation();
            r.t.Frames(1);
            EXPECT_EQ(d.lock->IsLocked(), s.locked);
            EXPECT_EQ(d.MessageShown(), s.messageShown);
            // Checked besides MessageShown, so a label left visible with the wrong text fails the
            // step.
            EXPECT_EQ(d.MessageCleared(), !s.messageShown);
            EXPECT_EQ(d.door->IsOpen(), s.doorOpen);
            EXPECT_EQ(r.Started("unlock"), s.unlockSounds);
        }
    }
}

TEST(Lock, ForceUnlockTwiceSoundsTwiceAndClearsTheMessageEachTime) {
    PropsRig r;
    LockedDoor d(r, true);
    d.Press();
    d.lock->ForceUnlock();
    r.t.Frames(1);
    EXPECT_TRUE(d.MessageCleared());
    // The first unlock has already cleared the label, so it is filled again by hand. Otherwise the
    // second unlock would have nothing to clear and the check would prove nothing.
    d.label->Owner().SetActive(true);
    d.label->text = "left over";
    d.lock->ForceUnlock();
    r.t.Frames(1);
    EXPECT_TRUE(d.MessageCleared());
    EXPECT_EQ(r.Started("unlock"), 2u);
}

TEST(Lock, ASecondPressRestartsTheMessagesTime) {
    PropsRig r;
    LockedDoor d(r, true);
    d.Press();
    r.Seconds(1);
    d.Press();
    // If the first press's timer still ran, the message would be gone by now. It lasts between 1.9
    // and 2.05 s from the latest press, as this check and the next one show.
    r.Seconds(1.9f);
    EXPECT_TRUE(d.MessageShown());   // 2.9 s after the first press
    r.Seconds(0.15f);
    EXPECT_TRUE(d.MessageCleared());
}

TEST(Lock, TimeScaleZeroHoldsTheMessageAndTheSwing) {
    PropsRig r;
    LockedDoor d(r, true);
    d.Press();
    r.t.world.GetTime().SetTimeScale(0);
    r.Seconds(5);
    EXPECT_TRUE(d.MessageShown());
    // Unlocking and pressing are accepted while time stands still; what waits is the swing. The
    // door keeps its closed forward of (0, 0, 1) until the scale returns to 1, then turns a
    // quarter to x = 1.
    d.lock->ForceUnlock();
    d.Press();
    r.Seconds(5);
    EXPECT_FALSE(d.door->Owner().GetTransform().Forward().x > 0.01f);
    r.t.world.GetTime().SetTimeScale(1);
    r.Seconds(0.55f);
    EXPECT_NEAR(d.door->Owner().GetTransform().Forward().x, 1, kTolerance);
}

TEST(Lock, WithoutALabelTheMessageGoesToTheLog) {
    PropsRig r;
    GameObject& o = r.t.world.CreateObject("Gate");
    DoorLock& lock = o.AddComponent<DoorLock>();
    // The first frame runs before the capture opens, so the single entry expected below can come
    // from the press alone.
    r.t.Frames(1);
    LogCapture log;
    o.SendMessage("Interaction");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Entries()[0].text, "The door is locked.");
    EXPECT_TRUE(lock.IsLocked());
}

}  // namespace
