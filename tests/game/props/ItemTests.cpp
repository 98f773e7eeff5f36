// Held items: taking one into the hand, following it, the action panel, and the throw with its
// collider, push and collision detection.
#include <gtest/gtest.h>

#include "PropsRig.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/props/InteractableItem.h"
#include "game/props/InventoryController.h"

using namespace Engine;
using namespace PropsTesting;

namespace {

constexpr float kTolerance = 1e-3f;

// Writes down, at each physics step, whether an item's collider is on.
class StepWatch : public Component {
public:
    // Nothing is recorded while this is null. A test sets it at the moment it cares about, and
    // entry 0 is then the first physics step after that.
    Collider* watched = nullptr;
    std::vector<bool> colliderOn;

protected:
    void OnPhysicsStep() override {
        if (watched) colliderOn.push_back(watched->Enabled());
    }
};

// Gives each test a player with a hand and a camera as children, and an action panel that holds
// both buttons. Items are added by the tests and reach the inventory by the message "Interaction",
// the same one the look ray sends.
class ItemTest : public ::testing::Test {
protected:
    ItemTest() {
        GameObject& player = r.t.world.CreateObject("Player");
        // Inactive until the inventory's references are set, so it does not start without them;
        // the frame at the end lets it start before the test begins.
        player.SetActive(false);
        GameObject& hand = r.t.world.CreateObject("Hand", &player);
        hand.GetTransform().SetPosition(Vec3(0.3f, 1.2f, 0.6f));
        // Turned away from the items' own rotation, so that a held item has something to turn
        // towards.
        hand.GetTransform().SetEulerAngles(Vec3(0, 90, 0));
        camera = &r.t.world.CreateObject("Camera", &player);
        camera->GetTransform().SetPosition(Vec3(0, 1.6f, 0));
        panel = &r.t.world.CreateObject("ItemPanel");
        drop = &r.t.world.CreateObject("Drop", panel).AddComponent<Button>();
        action = &r.t.world.CreateObject("Action", panel).AddComponent<Button>();
        inventory = &player.AddComponent<InventoryController>();
        inventory->hand = hand;
        inventory->playerCamera = *camera;
        inventory->itemActionPanel = *panel;
        inventory->dropButton = drop;
        inventory->actionButton = action;
        player.SetActive(true);
        r.t.Frames(1);
    }

    // A floating crate: its own collider, a body without gravity, the item, and an action bound
    // in the scene to a probe named after it when asked for.
    GameObject& Item(const char* name, const Vec3& at, bool withAction = false) {
        GameObject& o = r.t.world.CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.AddComponent<BoxCollider>().SetSize(Vec3(0.3f));
        // Without gravity an item stays where it was put, so any movement or speed seen later
        // comes from the inventory.
        o.AddComponent<Rigidbody>().SetUseGravity(false);
        auto& item = o.AddComponent<InteractableItem>();
        if (withAction) {
            GameObject& target = r.t.world.CreateObject(std::string(name) + "Action");
            // The action reports to its own probe, so running it is heard as, for example,
            // "RadioAction:Interaction".
            item.onAction.AddBinding(SceneBinding{RefBase(&target.AddComponent<MessageProbe>()), "Interaction", false, {}});
        }
        return o;
    }
    // Both helpers use the component unchecked, so they may be called only for objects that have
    // one.
    static Rigidbody& Body(GameObject& o) { return *o.GetComponent<Rigidbody>(); }
    static bool ColliderOn(GameObject& o) { return o.GetComponent<Collider>()->Enabled(); }

    PropsRig r;
    InventoryController* inventory = nullptr;
    GameObject* camera = nullptr;
    GameObject* panel = nullptr;
    Button* drop = nullptr;
    Button* action = nullptr;
};

TEST_F(ItemTest, ATakenItemIsKinematicWithoutItsColliderAndSnapsToTheHand) {
    GameObject& crate = Item("Crate", Vec3(0, 0.5f, 3));
    // Set to something else first, so that finding Discrete below proves the pick-up changed it.
    Body(crate).SetCollisionDetection(CollisionDetection::Continuous);
    crate.SendMessage("Interaction");
    // The checks down to the panel run before any frame: taking an item changes its body, its
    // collider and the panel within the message itself. Only the movement to the hand waits for
    // the next frame.
    EXPECT_EQ(inventory->CurrentItem(), &crate);
    EXPECT_TRUE(Body(crate).IsKinematic());
    EXPECT_EQ(Body(crate).GetCollisionDetection(), CollisionDetection::Discrete);
    EXPECT_FALSE(ColliderOn(crate));
    EXPECT_TRUE(panel->ActiveSelf());
    r.t.Frames(1);
    EXPECT_LT(glm::length(crate.GetTransform().Position() - Vec3(0.3f, 1.2f, 0.6f)), kTolerance);
    // The rotation eases: 10 x 1/60 of the way in the first frame.
    const float turned = Math::Angle(crate.GetTransform().Rotation(), Math::Identity());
    // A sixth of the hand's 90 degrees is 15. The position, by contrast, is already exact after
    // the same frame.
    EXPECT_GT(turned, 10);
    EXPECT_LT(turned, 20);
    r.Seconds(2);
    EXPECT_LT(Math::Angle(crate.GetTransform().Rotation(), Math::Euler(0, 90, 0)), 0.1f);
}

TEST_F(ItemTest, ASecondItemIsRefusedWhileOneIsHeld) {
    GameObject& first = Item("Crate", Vec3(0, 0.5f, 3));
    GameObject& second = Item("Lamp", Vec3(1, 0.5f, 3));
    first.SendMessage("Interaction");
    second.SendMessage("Interaction");
    r.t.Frames(3);
    EXPECT_EQ(inventory->CurrentItem(), &first);
    EXPECT_FALSE(Body(second).IsKinematic());
    EXPECT_TRUE(ColliderOn(second));
    // The comparison is exact: a refused item must not be moved at all.
    EXPECT_EQ(second.GetTransform().Position(), Vec3(1, 0.5f, 3));
}

TEST_F(ItemTest, TheActionButtonRunsOnlyTheHeldItemsBoundAction) {
    GameObject& radio = Item("Radio", Vec3(0, 0.5f, 3), true);
    GameObject& torch = Item("Torch", Vec3(1, 0.5f, 3), true);
    GameObject& rock = Item("Rock", Vec3(2, 0.5f, 3));

    radio.SendMessage("Interaction");
    EXPECT_TRUE(action->Owner().ActiveSelf());
    action->Press();
    drop->Press();
    // The radio must be out of the hand before the torch is taken, since a second item is refused
    // while one is held.
    r.t.Frames(2);
    torch.SendMessage("Interaction");
    action->Press();
    // One entry for each press: after the change of item the button no longer runs the radio's
    // action.
    EXPECT_EQ(heard, (std::vector<std::string>{"RadioAction:Interaction", "TorchAction:Interaction"}));

    drop->Press();
    r.t.Frames(2);
    rock.SendMessage("Interaction");
    EXPECT_FALSE(action->Owner().ActiveSelf());   // nothing bound, nothing to offer
}

TEST_F(ItemTest, AThrowPushesAlongTheCameraAsItPointsAtTheDrop) {
    GameObject& crate = Item("Crate", Vec3(0, 0.5f, 3));
    crate.SendMessage("Interaction");
    r.t.Frames(1);
    // A yaw of 90 degrees turns forward from +z to +x. A direction remembered from the pick-up
    // would send the crate along z instead.
    camera->GetTransform().SetEulerAngles(Vec3(0, 90, 0));   // turned to +x after the pick-up
    drop->Press();
    // The panel, the current item and the body's kinematic state change within the press; the
    // velocity is read only after physics has had frames to step.
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(inventory->CurrentItem(), nullptr);
    EXPECT_FALSE(Body(crate).IsKinematic());
    r.t.Frames(3);
    const Vec3 v = Body(crate).Velocity();
    EXPECT_NEAR(v.x, 5, 0.05f);   // mass 1: forward impulse 5, upward impulse 2
    EXPECT_NEAR(v.y, 2, 0.05f);
    EXPECT_NEAR(v.z, 0, 0.05f);
    const Vec3 spin = Body(crate).AngularVelocity();   // about the diagonal, whatever its strength
    EXPECT_NEAR(spin.x, spin.y, 1e-3f);
    EXPECT_NEAR(spin.y, spin.z, 1e-3f);
}

TEST_F(ItemTest, TheColliderIsOffForExactlyOnePhysicsStepAndDetectionReturnsToDiscreteAfterTwoSeconds) {
    GameObject& crate = Item("Crate", Vec3(0, 0.5f, 3));
    StepWatch& watch = r.t.world.CreateObject("Watch").AddComponent<StepWatch>();
    crate.SendMessage("Interaction");
    r.t.Frames(2);
    // Set right before the drop, so the first recorded step is the first one after the throw.
    watch.watched = crate.GetComponent<Collider>();
    drop->Press();
    EXPECT_EQ(Body(crate).GetCollisionDetection(), CollisionDetection::ContinuousSpeculative);
    r.t.Frames(6);
    ASSERT_GE(watch.colliderOn.size(), 3u);
    // The collider stays off for the step in which the crate leaves the hand and is back from the
    // second step on.
    EXPECT_FALSE(watch.colliderOn[0]);
    EXPECT_TRUE(watch.colliderOn[1]);
    EXPECT_TRUE(watch.colliderOn[2]);
    // The six frames above took 0.1 s, so this reaches 1.9 s, just short of the two seconds. The
    // 0.2 s after it leads to 2.1 s, just past them.
    r.Seconds(1.8f);
    EXPECT_EQ(Body(crate).GetCollisionDetection(), CollisionDetection::ContinuousSpeculative);
    r.Seconds(0.2f);
    EXPECT_EQ(Body(crate).GetCollisionDetection(), CollisionDetection::Discrete);
}

TEST_F(ItemTest, SwitchingThePlayerOffDuringTheDropGivesTheColliderBackAtOnce) {
    GameObject& crate = Item("Crate", Vec3(0, 0.5f, 3));
    crate.SendMessage("Interaction");
    drop->Press();
    inventory->Owner().SetActive(false);
    // No physics step has run since the drop, so the collider cannot have come back in the usual
    // way. Switching the inventory off has to finish the drop, or the crate would be left without
    // a collider.
    EXPECT_TRUE(ColliderOn(crate));
    EXPECT_FALSE(Body(crate).IsKinematic());
}

TEST_F(ItemTest, AnItemDestroyedDuringTheDropIsSkippedSilently) {
    GameObject& crate = Item("Crate", Vec3(0, 0.5f, 3));
    crate.SendMessage("Interaction");
    drop->Press();
    r.t.world.Destroy(crate);
    // Started after the destruction, so it catches only what the unfinished drop does when it
    // finds the item gone.
    LogCapture log;
    r.t.Frames(4);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ItemTest, AnItemWithoutABodyIsCarriedAndOnlyItsColliderComesBack) {
    GameObject& note = r.t.world.CreateObject("Note");
    note.AddComponent<BoxCollider>();
    note.AddComponent<InteractableItem>();
    note.SendMessage("Interaction");
    r.t.Frames(1);
    drop->Press();
    r.t.Frames(4);
    EXPECT_TRUE(ColliderOn(note));
    // Without a body there is nothing to push or to fall, so the dropped note stays at the place
    // of the hand.
    EXPECT_LT(glm::length(note.GetTransform().Position() - Vec3(0.3f, 1.2f, 0.6f)), kTolerance);
}

TEST_F(ItemTest, AtTimeScaleZeroTheHeldItemSnapsButNoLongerTurns) {
    GameObject& crate = Item("Crate", Vec3(0, 0.5f, 3));
    crate.SendMessage("Interaction");
    r.t.world.GetTime().SetTimeScale(0);
    // The hand moves after time has stopped. The crate follows because its position is set
    // outright, but its turn towards the hand's 90 degrees is eased by game time and never begins.
    inventory->hand->GetTransform().SetPosition(Vec3(-1, 1, 1));
    r.t.Frames(5);
    EXPECT_LT(glm::length(crate.GetTransform().Position() - Vec3(-1, 1, 1)), kTolerance);
    EXPECT_LT(Math::Angle(crate.GetTransform().Rotation(), Math::Identity()), 0.01f);
}

TEST_F(ItemTest, WithoutAHandTheItemStaysWhereItLies) {
    inventory->hand.Reset();
    GameObject& crate = Item("Crate", Vec3(0, 0.5f, 3));
    LogCapture log;
    crate.SendMessage("Interaction");
    // The item is refused as a whole: one error, nothing held, and the collider and the body are
    // left as they were, so it can still be reached.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(inventory->CurrentItem(), nullptr);
    EXPECT_TRUE(ColliderOn(crate));
    EXPECT_FALSE(Body(crate).IsKinematic());
}

TEST_F(ItemTest, WithoutACameraTheStartSaysSoAndADropPushesNothing) {
    LogCapture log;
    GameObject& other = r.t.world.CreateObject("OtherPlayer");
    auto& noCamera = other.AddComponent<InventoryController>();
    noCamera.hand = inventory->hand;
    r.t.Frames(1);
    EXPECT_TRUE(log.Contains("Player Camera transform not assigned in the Inventory Controller!"));
    inventory->Owner().SetActive(false);   // the scene's first inventory is the one without a camera now
    GameObject& crate = Item("Crate", Vec3(0, 0.5f, 3));
    crate.SendMessage("Interaction");
    // Makes sure the crate went to the inventory without a camera; otherwise the checks after the
    // drop would say nothing about it.
    ASSERT_EQ(noCamera.CurrentItem(), &crate);
    noCamera.DropItem();
    r.t.Frames(3);
    // The crate has no gravity, so a speed near zero means that neither the forward nor the upward
    // push was applied.
    EXPECT_LT(glm::length(Body(crate).Velocity()), 1e-3f);
}

TEST(Item, WithNoInventoryInTheSceneTheItemSaysSo) {
    PropsRig r;
    GameObject& crate = r.t.world.CreateObject("Crate");
    crate.AddComponent<InteractableItem>();
    LogCapture log;
    crate.SendMessage("Interaction");
    EXPECT_TRUE(log.Contains("No InventoryController found in the scene! Make sure the player has the InventoryController script."));
}

TEST(Item, TheLookMessagesOnlyWriteTheLog) {
    PropsRig r;
    GameObject& crate = r.t.world.CreateObject("Crate");
    crate.AddComponent<InteractableItem>();
    LogCapture log;
    crate.SendMessage("OnLookEnter");
    crate.SendMessage("OnLookExit");
    // The count is asserted before the entries are indexed, and it also shows that each message
    // writes exactly one line.
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].text, "Player is looking at: Crate");
    EXPECT_EQ(log.Entries()[1].text, "Player stopped looking at: Crate");
}

}  // namespace
