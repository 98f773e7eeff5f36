// Objects, handles, finding, required components, messages and transforms.
#include <gtest/gtest.h>

#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Checks the object model on a fresh TestWorld per test: handles, destruction, component lists,
// lookup, named messages, rotations and parenting. Destruction has two stages that several tests
// rely on: a Ref reads as empty right after Destroy, while a destroyed component leaves its
// owner's list only once t.Frames(1) has run. Plain references to destroyed things are therefore
// read before that frame, and a Ref answers whether something is still alive.
struct Mover : Component {};
struct NeedsMover : Component {
    using RequiredComponents = Requires<Mover>;
};
struct Marker : Component {};

class Objects : public ::testing::Test {
protected:
    Testing::TestWorld t;
};

TEST_F(Objects, HandleIsAbsentAfterDestroyAndAfterItsWorldIsGone) {
    Ref<GameObject> kept;
    {
        Testing::TestWorld other;
        kept = other.world.CreateObject("x");
        EXPECT_TRUE(kept);
    }
    EXPECT_FALSE(kept);
    EXPECT_THROW(kept->Name(), DeadHandleError);

    auto& o = t.world.CreateObject("y");
    Ref<GameObject> r = o;
    Ref<Marker> m = o.AddComponent<Marker>();
    t.world.Destroy(o);
    EXPECT_FALSE(r);
    EXPECT_FALSE(m) << "components die with their object";
    // The slot is given back during this frame, so the next CreateObject can reuse it. Without the
    // generation check, r would then appear to point at "z".
    t.Frames(1);
    auto& reused = t.world.CreateObject("z");
    EXPECT_FALSE(r) << "a reused slot has a new generation";
    EXPECT_TRUE(Ref<GameObject>(reused));
}

TEST_F(Objects, DelayedDestroyTakesEffectAfterScaledSeconds) {
    auto& o = t.world.CreateObject("later");
    Ref<GameObject> r = o;
    t.world.Destroy(o, 0.5f);
    // A frame is about 1/60 s, so the 0.5 s delay needs about 30 scaled frames. These 20 are too
    // few, the 100 at scale 0 add nothing, and the last 12 bring the total to 32.
    t.Frames(20);
    EXPECT_TRUE(r);
    t.world.GetTime().SetTimeScale(0);
    t.Frames(100);
    EXPECT_TRUE(r) << "scaled time stands still";
    t.world.GetTime().SetTimeScale(1);
    t.Frames(12);
    EXPECT_FALSE(r);
}

TEST_F(Objects, RequiredComponentIsAddedOnceBeforeTheComponent) {
    auto& o = t.world.CreateObject();
    o.AddComponent<NeedsMover>();
    ASSERT_EQ(o.Components().size(), 2u);
    // Index 0 holds the Mover: the requirement goes into the list ahead of the component that
    // needs it, so it can already be found there.
    EXPECT_NE(dynamic_cast<Mover*>(o.Components()[0]), nullptr);
    auto& other = t.world.CreateObject();
    other.AddComponent<Mover>();
    other.AddComponent<NeedsMover>();
    EXPECT_EQ(other.GetComponents<Mover>().size(), 1u);
}

TEST_F(Objects, ComponentsVersionMovesWhenTheListChanges) {
    auto& o = t.world.CreateObject();
    const std::uint64_t empty = o.ComponentsVersion();
    auto& marker = o.AddComponent<Marker>();
    const std::uint64_t added = o.ComponentsVersion();
    EXPECT_NE(added, empty);
    t.world.Destroy(marker);
    EXPECT_EQ(o.ComponentsVersion(), added) << "marked destroyed, still in the list";
    t.Frames(1);
    EXPECT_TRUE(o.Components().empty());
    EXPECT_NE(o.ComponentsVersion(), added);
    // A new object starts from the same version as the first one did, so versions can be compared
    // only for the same object.
    EXPECT_EQ(t.world.CreateObject().ComponentsVersion(), empty) << "each object counts its own list";
}

TEST_F(Objects, FindByTypeAndTagInHierarchyOrderSkippingInactive) {
    auto& a = t.world.CreateObject("a");
    auto& b = t.world.CreateObject("b", &a);
    auto& c = t.world.CreateObject("c");
    b.SetTag("Player");
    c.SetTag("Player");
    auto& mb = b.AddComponent<Marker>();
    auto& mc = c.AddComponent<Marker>();
    // The order is depth first: b, as a child of the first root a, comes before the second root c.
    EXPECT_EQ(t.world.FindWithTag("Player"), &b);
    EXPECT_EQ(t.world.FindObjectOfType<Marker>(), &mb);
    // Deactivating a also hides its child b from the default searches, so c becomes the first
    // match. Passing true brings inactive objects back in.
    a.SetActive(false);
    EXPECT_EQ(t.world.FindWithTag("Player"), &c);
    EXPECT_EQ(t.world.FindObjectOfType<Marker>(), &mc);
    EXPECT_EQ(t.world.FindObjectsOfType<Marker>(true).size(), 2u);
    EXPECT_EQ(a.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Marker>(true), &mb);
    // The upward search starts at the object itself, so b finds its own Marker.
    EXPECT_EQ(b.GetComponentInParent<Marker>(true), &mb);
}

struct Door : Component {
    int opened = 0;
    void Interaction() { ++opened; }
    // Destroys the receiver while SendMessage is still going through the owner's components.
    void Vanish() { GetWorld().Destroy(*this); }
    // Kept apart from the virtual Messages() so that a derived class can name this table as its
    // base. The function-local static gives it one address for the whole run.
    static const MessageTable& Table() {
        static const MessageTable table = MessageTable::Of<Door>({{"Interaction", &Door::Interaction}, {"Vanish", &Door::Vanish}});
        return table;
    }
    const MessageTable* Messages() const override { return &Table(); }
};

struct LockedDoor : Door {
    int refused = 0;
    void Refuse() { ++refused; }
    const MessageTable* Messages() const override {
        // Door's table is passed as the base, and the entry given here for "Interaction" wins over
        // the one in it. Refuse therefore runs in place of Door::Interaction.
        static const MessageTable table = MessageTable::Of<LockedDoor>({{"Interaction", &LockedDoor::Refuse}}, &Door::Table());
        return &table;
    }
};

TEST_F(Objects, MessagesReachEveryComponentWithTheHandlerIncludingDisabled) {
    auto& o = t.world.CreateObject("door");
    auto& d1 = o.AddComponent<Door>();
    o.AddComponent<Marker>();
    auto& d2 = o.AddComponent<Door>();
    auto& locked = o.AddComponent<LockedDoor>();
    d2.SetEnabled(false);
    o.SendMessage("Interaction");
    // A name that none of the components handles changes none of the counters.
    o.SendMessage("NoSuchHandler");
    EXPECT_EQ(d1.opened, 1);
    EXPECT_EQ(d2.opened, 1);
    EXPECT_EQ(locked.opened, 0) << "the derived table overrides the handler";
    EXPECT_EQ(locked.refused, 1);
    o.SetActive(false);
    o.SendMessage("Interaction");
    EXPECT_EQ(d1.opened, 1) << "an inactive object receives nothing";
}

TEST_F(Objects, MessageDispatchSurvivesReceiversThatDestroyComponents) {
    auto& o = t.world.CreateObject("door");
    auto& a = o.AddComponent<Door>();
    auto& b = o.AddComponent<Door>();
    o.SendMessage("Vanish");
    // Both doors are already marked destroyed but still in the list, so this message must pass
    // over them.
    o.SendMessage("Interaction");
    EXPECT_EQ(a.opened + b.opened, 0);
    t.Frames(1);
    EXPECT_TRUE(o.Components().empty());
}

TEST_F(Objects, EulerOrderIsZThenXThenY) {
    const Quat q = Math::Euler(30, 45, 60);
    // A product of quaternions applies its rightmost factor first, so this turns about z, then x,
    // then y.
    const Quat expected = Math::AngleAxis(45, {0, 1, 0}) * Math::AngleAxis(30, {1, 0, 0}) * Math::AngleAxis(60, {0, 0, 1});
    EXPECT_NEAR(Math::Angle(q, expected), 0, 1e-3);
    const Vec3 back = Math::ToEuler(q);
    EXPECT_NEAR(back.x, 30, 1e-3);
    EXPECT_NEAR(back.y, 45, 1e-3);
    EXPECT_NEAR(back.z, 60, 1e-3);
    EXPECT_NEAR(Math::ToEuler(Math::Euler(-10, -90, 0)).x, 350, 1e-3) << "read back in [0, 360)";
    const Vec3 yawed = Math::Euler(0, 90, 0) * Vec3(0, 0, 1);
    EXPECT_NEAR(yawed.x, 1, 1e-5) << "positive yaw turns +z toward +x";
    const Vec3 pitched = Math::Euler(90, 0, 0) * Vec3(0, 0, 1);
    EXPECT_NEAR(pitched.y, -1, 1e-5) << "positive pitch looks down";
}

TEST_F(Objects, AngleAxisOfIdentityHasInfiniteAxis) {
    // Starts at -1 so that the 0 checked below shows the call wrote the angle.
    float angle = -1;
    Vec3 axis;
    Math::ToAngleAxis(Math::Identity(), angle, axis);
    EXPECT_EQ(angle, 0);
    // A zero turn has no defined axis, so a caller must check the angle or IsFinite before using
    // the axis.
    EXPECT_FALSE(Math::IsFinite(axis));
    Math::ToAngleAxis(Math::AngleAxis(90, {0, 1, 0}), angle, axis);
    EXPECT_NEAR(angle, 90, 1e-3);
    EXPECT_NEAR(axis.y, 1, 1e-5);
}

TEST_F(Objects, ChildTransformFollowsParentAndReparentingKeepsWorldPose) {
    auto& parent = t.world.CreateObject("p");
    auto& child = t.world.CreateObject("c", &parent);
    parent.GetTransform().SetPosition({1, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    child.GetTransform().SetLocalPosition({0, 0, 2});
    const Vec3 world = child.GetTransform().Position();
    // The parent's yaw of 90 turns the local offset (0, 0, 2) into (2, 0, 0), and adding its
    // position (1, 0, 0) gives x = 3.
    EXPECT_NEAR(world.x, 3, 1e-5);
    EXPECT_NEAR(world.z, 0, 1e-5);
    child.SetParent(nullptr);
    EXPECT_NEAR(child.GetTransform().Position().x, 3, 1e-5);
    // The yaw came from the parent. Once detached, the child must carry it in its own rotation.
    EXPECT_NEAR(child.GetTransform().EulerAngles().y, 90, 1e-3);
    EXPECT_EQ(t.world.Roots().size(), 2u);
}

TEST_F(Objects, ReparentingToOrFromAnImmediatelyDestroyedObjectIsRefused) {
    auto& live = t.world.CreateObject("live");
    auto& gone = t.world.CreateObject("gone");
    auto& orphan = t.world.CreateObject("orphan");
    Ref<GameObject> o = orphan;
    t.world.DestroyImmediate(gone);
    // Capturing starts after DestroyImmediate, so the count covers just the two refused SetParent
    // calls.
    LogCapture log;
    // Its memory lasts to the end of the frame, so the call-back that destroyed it may still hold it.
    gone.SetParent(&live);
    orphan.SetParent(&gone);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    t.Frames(1);
    EXPECT_TRUE(live.Children().empty());
    EXPECT_TRUE(o) << "an object is not taken down by a parent it was refused";
    // The two roots are live and orphan. Had gone accepted orphan as a child, orphan would have
    // gone down with it.
    EXPECT_EQ(t.world.Roots().size(), 2u);
}

TEST_F(Objects, SceneUnloadKeepsPersistentObjects) {
    auto& keep = t.world.CreateObject("keep");
    keep.SetPersistent(true);
    auto& child = t.world.CreateObject("child", &keep);
    auto& gone = t.world.CreateObject("gone");
    Ref<GameObject> k = keep, c = child, g = gone;
    t.world.DestroyScene();
    EXPECT_TRUE(k);
    // The child was never marked persistent itself; it survives through its persistent parent.
    EXPECT_TRUE(c);
    EXPECT_FALSE(g);
}

}  // namespace
