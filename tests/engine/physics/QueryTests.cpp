// Ray casts, sphere casts and overlaps: closest hit, masks, trigger rules, starts inside, bad input,
// triangle indices of meshes and the terrain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "PhysicsScene.h"
#include "engine/physics/Internal.h"
#include "engine/core/Transform.h"

using namespace Engine;
using Testing::PhysicsScene;

namespace {

// Sets up boxes, balls, capsules, meshes and a terrain in a small scene and compares what the
// physics queries answer with distances worked out by hand. Queries read the physics world's own
// copy of the poses, so a test that moves an object after its collider exists runs a frame or
// SyncTransforms before it asks again. Box hits are also checked against BulletRay, which puts the
// same ray to Bullet directly. RayReachesObject is held to Raycast's answer, and the candidate and
// exact halves of the sphere overlap to the list OverlapSphere gives.
const Vec3 Down(0, -1, 0);

// GoogleTest builds a new fixture for each test, so no collider or setting leaks from one to the
// next. The shared hit record is overwritten by successive casts; read it only after a cast that
// returned true.
class Queries : public ::testing::Test {
protected:
    PhysicsScene s;
    RaycastHit hit;
};

// The direction has length 2 yet the distance comes back as 4, from the origin to the near face at
// 5 - 1. So distances are in metres along the ray, not multiples of the direction given. The body
// is added after the collider, and the hit must still name it.
TEST_F(Queries, RayHitsTheClosestColliderWithItsRecord) {
    auto& near = s.Box(Vec3(0, 0, 5), Vec3(2), {}, "Near");
    s.Box(Vec3(0, 0, 10), Vec3(2), {}, "Far");
    auto& body = near.Owner().AddComponent<Rigidbody>();
    body.SetKinematic(true);
    ASSERT_TRUE(s.physics.Raycast(Vec3(0, 0.5f, 0), Vec3(0, 0, 2), hit, 100));
    EXPECT_EQ(hit.collider.Get(), &near);
    EXPECT_EQ(hit.gameObject.Get(), &near.Owner());
    EXPECT_EQ(hit.rigidbody.Get(), &body);
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    EXPECT_EQ(hit.triangleIndex, -1);
    // The face is 4 m away, so a reach of 3.9 ends just before it.
    EXPECT_FALSE(s.physics.Raycast(Vec3(0, 0.5f, 0), Vec3(0, 0, 1), hit, 3.9f)) << "out of reach";
}

// The nearest surface decides, not the nearest centre. With radius 1, a ball at z = 4.5 has its
// centre inside the box but its front at 3.5, ahead of the face at 4, so the ball wins. At 5.5 its
// front is at 4.5, inside the box, and the box wins.
TEST_F(Queries, ABallBeforeOrBehindABoxFace) {
    auto& box = s.Box(Vec3(0, 0, 5), Vec3(2), {}, "Box");   // its face at z = 4
    auto& object = s.World().CreateObject("Ball");
    auto& ball = object.AddComponent<SphereCollider>();
    ball.SetRadius(1);
    struct Case {
        float z;
        const Collider* expected;
        float distance;
    };
    const Case cases[] = {
        {2, &ball, 1}, {4.5f, &ball, 3.5f}, {5.5f, &box, 4}, {8, &box, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        object.GetTransform().SetPosition(Vec3(0, 0, c.z));
        // The ball was moved after its collider was added; without this sync the ray would still
        // meet it at the place of the previous case.
        s.physics.SyncTransforms();
        ASSERT_TRUE(s.physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit, 20));
        EXPECT_EQ(hit.collider.Get(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_EQ(s.physics.RayReachesObject(Vec3(0), Vec3(0, 0, 1), 20, {}, object), c.expected == &ball);
    }
}

// With no distance given, casts must still reach 5 km. The near face lies at 4999, and the
// sphere's centre stops its radius short of that, at 4998.5. The tolerance is wider than elsewhere
// because floats near 5000 are only about 0.0005 apart.
TEST_F(Queries, UnlimitedDistanceReachesFarGeometry) {
    s.Box(Vec3(0, 0, 5000), Vec3(2), {}, "Far");
    ASSERT_TRUE(s.physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 4999, 1e-2f);
    ASSERT_TRUE(s.physics.SphereCast(Vec3(0), 0.5f, Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 4998.5f, 1e-2f);
}

TEST_F(Queries, ZeroOrBadDirectionsHitNothing) {
    s.Box(Vec3(0), Vec3(2));
    // Two kinds of refusal are told apart: a zero direction is a quiet miss, while a NaN
    // direction, an infinite origin, a NaN radius and a negative radius log one error each, which
    // makes the four counted below.
    LogCapture log;
    EXPECT_FALSE(s.physics.Raycast(Vec3(0, 5, 0), Vec3(0), hit));
    EXPECT_FALSE(s.physics.SphereCast(Vec3(0, 5, 0), 0.5f, Vec3(0), hit));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "a zero direction is no error";
    EXPECT_FALSE(s.physics.Raycast(Vec3(0, 5, 0), Vec3(NAN, -1, 0), hit));
    EXPECT_FALSE(s.physics.Raycast(Vec3(INFINITY, 5, 0), Down, hit));
    EXPECT_FALSE(s.physics.SphereCast(Vec3(0, 5, 0), NAN, Down, hit));
    EXPECT_FALSE(s.physics.SphereCast(Vec3(0, 5, 0), -1, Down, hit));
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    ASSERT_TRUE(s.physics.SphereCast(Vec3(0, 5, 0), 0, Down, hit)) << "a sphere of no size is a ray";
    EXPECT_NEAR(hit.distance, 4, 1e-4);
}

TEST_F(Queries, AColliderAroundTheStartIsNotHit) {
    auto& outer = s.Box(Vec3(0), Vec3(2), {}, "Around");
    s.Box(Vec3(0, -5, 0), Vec3(2), {}, "Below");
    auto& ball = s.World().CreateObject("Ball");
    ball.GetTransform().SetPosition(Vec3(10, 0, 0));
    ball.AddComponent<SphereCollider>().SetRadius(1);
    ASSERT_TRUE(s.physics.Raycast(Vec3(0, 0.5f, 0), Down, hit));
    EXPECT_NE(hit.collider.Get(), &outer);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    // The reach of 3 would take the ray out through the ball's underside, so this also shows that
    // the way out is not reported as a hit.
    EXPECT_FALSE(s.physics.Raycast(Vec3(10, 0.2f, 0), Down, hit, 3)) << "from inside a sphere";
    // At y = 1.2 the sphere's lowest point is 0.7, below the box top at 1, so the box counts as
    // around the start. From y = 2 the lowest point is 1.5, and the same box is hit after 0.5.
    ASSERT_TRUE(s.physics.SphereCast(Vec3(0, 1.2f, 0), 0.5f, Down, hit)) << "the sphere starts overlapping the box";
    EXPECT_EQ(hit.collider->Owner().Name(), "Below");
    ASSERT_TRUE(s.physics.SphereCast(Vec3(0, 2, 0), 0.5f, Down, hit));
    EXPECT_EQ(hit.collider.Get(), &outer);
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
}

// A sync looks again only at what changed: each change of a collider's object or of one above it
// must still reach the physics world.
TEST_F(Queries, ASyncSeesEveryChangeAboveACollider) {
    auto& root = s.World().CreateObject("Root");
    auto& middle = s.World().CreateObject("Middle", &root);
    auto& other = s.World().CreateObject("Other");
    other.GetTransform().SetPosition(Vec3(0, 0, 20));
    auto& box = s.World().CreateObject("Box", &middle).AddComponent<BoxCollider>();
    box.GetTransform().SetLocalPosition(Vec3(0, 0, 5));
    // Syncs first, so that the answer reflects the change made just before the call; -1 stands for
    // a miss, which no real distance can equal.
    const auto nearest = [&] {
        s.physics.SyncTransforms();
        return s.physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100) ? hit.distance : -1.0f;
    };
    EXPECT_NEAR(nearest(), 4.5f, 1e-4f);
    root.GetTransform().SetPosition(Vec3(0, 0, 2));
    EXPECT_NEAR(nearest(), 6.5f, 1e-4f) << "the root moved";
    // The scale of 2 acts on the child's offset as well as its depth: the centre goes to 2 + 2 * 5
    // = 12 and the half depth to 1, so the near face is at 11.
    middle.GetTransform().SetLocalScale(Vec3(1, 1, 2));
    EXPECT_NEAR(nearest(), 11, 1e-4f) << "the parent scaled: the box is longer and farther";
    // Passing false keeps the local pose rather than the world one. The middle object sits at the
    // new parent's z = 20 and keeps its scale, so the face is at 20 + 10 - 1 = 29.
    middle.SetParent(&other, false);
    EXPECT_NEAR(nearest(), 29, 1e-4f) << "under another object";
    box.Owner().SetLayer(PhysicsSettings::IgnoreRaycastLayer);
    EXPECT_EQ(nearest(), -1.0f) << "on a layer rays skip";
    box.Owner().SetLayer(0);
    // The parent moves while the box has also just changed layer; one sync must take in both,
    // giving 10 - 1 = 9.
    other.GetTransform().SetPosition(Vec3(0));
    EXPECT_NEAR(nearest(), 9, 1e-4f) << "back, with the new parent's move";
}

// Three boxes stand in line on three layers, so the box that is hit shows exactly which layers a
// mask let through. A mask that drops a nearer layer must see past that box to the next, not stop
// at it.
TEST_F(Queries, LayerMasksAndTheDefaultRaycastLayers) {
    auto& ignored = s.Box(Vec3(0, 0, 3), Vec3(2), {}, "IgnoreRaycast");
    ignored.Owner().SetLayer(PhysicsSettings::IgnoreRaycastLayer);
    auto& water = s.Box(Vec3(0, 0, 6), Vec3(2), {}, "Water");
    water.Owner().SetLayer(s.physics.Settings().NameToLayer("Water"));
    auto& plain = s.Box(Vec3(0, 0, 9), Vec3(2), {}, "Plain");
    struct Case {
        std::uint32_t mask;
        const Collider* expected;
    };
    const Case cases[] = {
        {PhysicsSettings::DefaultRaycastLayers, &water},
        {LayerMask::All, &ignored},
        {s.physics.Settings().GetMask({"Default"}), &plain},
        {s.physics.Settings().GetMask({"UI"}), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // The record is looked at only when something was found, since after a miss it may still
        // hold the previous case's collider.
        const bool found = s.physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit, Infinity, c.mask);
        EXPECT_EQ(found, c.expected != nullptr);
        if (found) {
            EXPECT_EQ(hit.collider.Get(), c.expected);
        }
    }
    EXPECT_TRUE(s.physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit)) << "the default is the default ray-cast layers";
    EXPECT_EQ(hit.collider.Get(), &water);
}

// The trigger stands in front of the wall, so a rule that skips triggers shows up as a hit on the
// wall instead of a plain miss.
TEST_F(Queries, TriggersFollowTheRule) {
    auto& trigger = s.Box(Vec3(0, 0, 3), Vec3(2), {}, "Zone");
    trigger.SetTrigger(true);
    auto& wall = s.Box(Vec3(0, 0, 8), Vec3(2), {}, "Wall");
    const auto first = [&](TriggerRule rule) {
        return s.physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit, Infinity, LayerMask::All, rule) ? hit.collider.Get() : nullptr;
    };
    EXPECT_EQ(first(TriggerRule::UseSetting), &wall) << "the project setting ignores triggers";
    EXPECT_EQ(first(TriggerRule::Ignore), &wall);
    EXPECT_EQ(first(TriggerRule::Collide), &trigger);

    // Settings are handed over when the scene's physics world is built, so the opposite setting
    // needs a second scene. The cast there gives no rule and must fall back on that setting.
    PhysicsSettings hitting;
    hitting.queriesHitTriggers = true;
    PhysicsScene other(hitting);
    auto& zone = other.Box(Vec3(0, 0, 3), Vec3(2), {}, "Zone");
    zone.SetTrigger(true);
    ASSERT_TRUE(other.physics.SphereCast(Vec3(0), 0.5f, Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider.Get(), &zone);
}

// The filter names one collider by address, and the ray and the sphere must both carry on to the
// box behind it.
TEST_F(Queries, AnIgnoredColliderIsPassedThrough) {
    auto& mine = s.Box(Vec3(0, 0, 3), Vec3(2), {}, "Mine");
    auto& next = s.Box(Vec3(0, 0, 8), Vec3(2), {}, "Next");
    QueryFilter filter;
    filter.ignore = &mine;
    ASSERT_TRUE(s.physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit, Infinity, filter));
    EXPECT_EQ(hit.collider.Get(), &next);
    ASSERT_TRUE(s.physics.SphereCast(Vec3(0), 0.5f, Vec3(0, 0, 1), hit, Infinity, filter));
    EXPECT_EQ(hit.collider.Get(), &next);
}

// Disabling a collider or deactivating its object takes effect at once, with no frame or sync in
// between. Destroying is checked after one frame.
TEST_F(Queries, DisabledAndInactiveCollidersAreGone) {
    auto& box = s.Box(Vec3(0, 0, 3), Vec3(2));
    box.SetEnabled(false);
    EXPECT_FALSE(s.physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    box.SetEnabled(true);
    EXPECT_TRUE(s.physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    box.Owner().SetActive(false);
    EXPECT_FALSE(s.physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    // Active again before it is destroyed, so that the miss below is owed to the destruction and
    // not to the object still being inactive.
    box.Owner().SetActive(true);
    s.World().Destroy(box.Owner());
    s.t.Frames(1);
    EXPECT_FALSE(s.physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(s.physics.ColliderCount(), 0u);
}

// The box is registered at z = 3 and then moved to 6; one frame carries the pose over and the near
// face is met at 5.
TEST_F(Queries, AMovedTransformIsSeenFromTheNextFrame) {
    auto& box = s.Box(Vec3(0, 0, 3), Vec3(2));
    box.GetTransform().SetPosition(Vec3(0, 0, 6));
    s.t.Frames(1);
    ASSERT_TRUE(s.physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 5, 1e-4f);
    // A depth of 2 scaled by 3 makes 6, so the face comes forward to 6 - 3 = 3. A sync alone must
    // bring in the new size, without a frame.
    box.GetTransform().SetLocalScale(Vec3(1, 1, 3));
    s.physics.SyncTransforms();
    ASSERT_TRUE(s.physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 3, 1e-4f) << "a new scale rebuilds the shape";
}

TEST_F(Queries, ANonFinitePoseNeverReachesThePhysicsWorld) {
    auto& box = s.Box(Vec3(0, 0, 3), Vec3(2));
    LogCapture log;
    // One NaN component spoils the whole pose, so the last finite one stays in force: the box is
    // still hit at 3 - 1 = 2. The finite position set later must be taken up again, so the refusal
    // cannot be permanent.
    box.GetTransform().SetPosition(Vec3(NAN, 0, 3));
    s.t.Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "said once, not every frame";
    ASSERT_TRUE(s.physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 2, 1e-4f) << "kept where it was";
    box.GetTransform().SetPosition(Vec3(0, 0, 6));
    s.t.Frames(1);
    ASSERT_TRUE(s.physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 5, 1e-4f);
}

TEST_F(Queries, OverlapSphereListsWhatItTouches) {
    auto& a = s.Box(Vec3(1, 0, 0), Vec3(1), {}, "A");
    s.Box(Vec3(5, 0, 0), Vec3(1), {}, "Away");
    auto& zone = s.Box(Vec3(-1, 0, 0), Vec3(1), {}, "Zone");
    zone.SetTrigger(true);
    // The default filter leaves triggers out, so the zone is listed only with this rule. The
    // expected vectors are compared in order, which makes registration order part of what
    // OverlapSphere promises.
    QueryFilter all;
    all.rule = TriggerRule::Collide;
    EXPECT_EQ(s.physics.OverlapSphere(Vec3(0), 1, all), (std::vector<Collider*>{&a, &zone}));
    EXPECT_EQ(s.physics.OverlapSphere(Vec3(0), 1), (std::vector<Collider*>{&a}));

    // In two halves: the bounds of the corner box meet the sphere's box but not the sphere; the
    // diagonal one's bounds reach into the sphere, its shape does not.
    auto& corner = s.Box(Vec3(1.2f), Vec3(1), {}, "Corner");
    // Turned by 45 degrees, the box has bounds starting at 1.5 - 0.85 = 0.65 on x and y, a point
    // 0.92 from the centre and so within the radius of 1. Its flat face is 2.12 - 0.6 = 1.52 away,
    // out of reach. The corner box's nearest point is (0.7, 0.7, 0.7), 1.21 away, although each
    // coordinate alone is below 1.
    auto& diagonal = s.Box(Vec3(1.5f, 1.5f, 0), Vec3(1.2f, 1.2f, 4), Vec3(0, 0, 45), "Diagonal");
    // Starts with an entry that does not belong in the result, so a call that only appended would
    // be noticed.
    std::vector<Collider*> candidates{&corner};
    s.physics.OverlapSphereCandidates(Vec3(0), 1, all, candidates);
    EXPECT_EQ(candidates, (std::vector<Collider*>{&a, &zone, &diagonal})) << "cleared first, in registration order";
    // The check of a single collider must agree with the list for those inside and outside alike;
    // a caller may use either one.
    for (const Collider* c : {&a, &zone, &diagonal, &corner})
        EXPECT_EQ(s.physics.IsOverlapSphereCandidate(*c, Vec3(0), 1, all), std::count(candidates.begin(), candidates.end(), c) == 1)
            << c->Owner().Name();
    EXPECT_FALSE(s.physics.IsOverlapSphereCandidate(a, Vec3(0), 1, QueryFilter{0})) << "on no layer asked for";
    auto& off = s.Box(Vec3(0), Vec3(1), {}, "Off");
    off.SetEnabled(false);
    EXPECT_FALSE(s.physics.IsOverlapSphereCandidate(off, Vec3(0), 1, all)) << "not in the world";
    EXPECT_TRUE(s.physics.OverlapsSphere(a, Vec3(0), 1));
    EXPECT_FALSE(s.physics.OverlapsSphere(diagonal, Vec3(0), 1));
    // The full query equals the candidates that also pass the exact test: the diagonal box is
    // dropped, the other two stay.
    EXPECT_EQ(s.physics.OverlapSphere(Vec3(0), 1, all), (std::vector<Collider*>{&a, &zone}));
    // Overlaps refuse a radius of zero as well as a negative one, each with an error, unlike
    // SphereCast, which takes zero as a ray.
    LogCapture log;
    s.physics.OverlapSphereCandidates(Vec3(0), -1, all, candidates);
    EXPECT_TRUE(candidates.empty());
    EXPECT_FALSE(s.physics.OverlapsSphere(a, Vec3(0), 0));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

// The question is whether something else is hit first. The answer is true when the first hit
// belongs to the object and also when the ray hits nothing at all, so true does not prove that the
// ray touched the object.
TEST_F(Queries, RayReachingAnObjectIsRaycastsAnswer) {
    auto& target = s.Box(Vec3(0, 0, 8), Vec3(1), {}, "Target");
    target.Owner().AddComponent<SphereCollider>();   // its own second collider
    s.Box(Vec3(3, 0, 4), Vec3(1), {}, "Aside");
    auto& wall = s.Box(Vec3(0, 0, 4), Vec3(2, 2, 0.2f), {}, "Wall");
    // Bounds on the way, shape beside it: the turned box's bounds cover the ray, its corner does not.
    s.Box(Vec3(1.9f, 0, 12), Vec3(2), Vec3(0, 45, 0), "Corner");
    const QueryFilter solid;
    EXPECT_FALSE(s.physics.RayReachesObject(Vec3(0), Vec3(0, 0, 1), 8, solid, target.Owner())) << "the wall first";
    // The wall's near face is at 3.9 and the target's box begins at 7.5; a reach of 3 meets
    // neither, which counts as an unblocked way.
    EXPECT_TRUE(s.physics.RayReachesObject(Vec3(0), Vec3(0, 0, 1), 3, solid, target.Owner())) << "short of the wall";
    EXPECT_TRUE(s.physics.RayReachesObject(Vec3(0), Vec3(0, 0, 1), 5, solid, wall.Owner())) << "the wall's own";
    EXPECT_TRUE(s.physics.RayReachesObject(Vec3(0), Vec3(0, 0, 1), 12, solid, wall.Owner())) << "the wall before the target";
    EXPECT_TRUE(s.physics.RayReachesObject(Vec3(0, 0, 10), Vec3(0, 0, 1), 4, solid, target.Owner()))
        << "other bounds, no other shape on the way";
    wall.Owner().SetLayer(PhysicsSettings::IgnoreRaycastLayer);
    // Brings the wall's new layer into the physics world. The default mask leaves that layer out,
    // so the wall no longer stands in the way.
    s.physics.SyncTransforms();
    EXPECT_TRUE(s.physics.RayReachesObject(Vec3(0), Vec3(0, 0, 1), 8, solid, target.Owner())) << "a layer not asked for";
    EXPECT_TRUE(s.physics.RayReachesObject(Vec3(0), Vec3(0), 8, solid, target.Owner())) << "no direction hits nothing";
}

// Bullet's own ray test of the world, as rays were answered before boxes were met exactly.
bool BulletRay(const PhysicsWorld& physics, const Vec3& from, const Vec3& to, const btCollisionObject*& object,
               float& fraction, Vec3& normal) {
    // Bullet calls addSingleResult for the hits it finds during the ray test; the callback keeps
    // the nearest one. Before any hit the object is null and the fraction 1, so the caller must
    // read the results only when the function returns true.
    struct Closest : btCollisionWorld::RayResultCallback {
        // Back faces of triangles are dropped, and convex shapes are tested with the GJK cast
        // instead of Bullet's default sub-simplex one.
        Closest() { m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
            // A fraction of zero means the ray starts in the shape. Returning the unchanged
            // closest fraction ignores that hit without shortening the ray, so shapes farther on
            // are still found.
            if (r.m_hitFraction <= 0) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            // Bullet says through the flag which space the normal is in; a local one has to be
            // turned by the object's rotation before it can be compared with a world normal.
            n = inWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // Bullet cuts the ray to the returned fraction, so later objects beyond this hit are
            // not reported.
            return r.m_hitFraction;
        }
        btVector3 n{0, 0, 0};
    } callback;
    physics.Internal().dynamics.rayTest(Detail::ToBt(from), Detail::ToBt(to), callback);
    object = callback.m_collisionObject;
    fraction = callback.m_closestHitFraction;
    normal = Math::Normalized(Detail::FromBt(callback.n));
    return object != nullptr;
}

TEST_F(Queries, BoxesAreHitWhereBulletsRayTestHitsThem) {
    // Far apart, so that each ray can meet only the box it is aimed at; turned, scaled, flat and thin.
    struct Case {
        Vec3 center, size, euler, scale;
    };
    // The third box mixes a turn with uneven scale and a negative factor; the fourth is a tilted
    // plate only 4 mm thick.
    const Case boxes[] = {
        {Vec3(0), Vec3(2, 1, 3), Vec3(0), Vec3(1)},
        {Vec3(30, 0, 0), Vec3(1.5f), Vec3(20, 30, 0), Vec3(1)},
        {Vec3(0, 0, 30), Vec3(1, 2, 1), Vec3(0, -70, 10), Vec3(2, 0.5f, -1)},
        {Vec3(30, 0, 30), Vec3(4, 0.004f, 4), Vec3(5, 0, 0), Vec3(1)},
    };
    for (const Case& c : boxes) {
        auto& box = s.Box(c.center, c.size, c.euler);
        box.GetTransform().SetLocalScale(c.scale);
    }
    // The scales were set after the colliders were made, so they must reach the physics world
    // before the first ray.
    s.physics.SyncTransforms();
    for (const Case& c : boxes) {
        const Quat turn = Math::Euler(c.euler);
        // A half size must not be negative, hence the absolute value: size (1, 2, 1) with scale
        // (2, 0.5, -1) gives (1, 0.5, 0.5).
        const Vec3 half = glm::abs(c.size * c.scale) * 0.5f;
        // Points on every face away from its edges, met from outside at slants.
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-1.0f, 1.0f})
                for (float u : {-0.6f, 0.0f, 0.6f})
                    for (float v : {-0.6f, 0.3f})
                        for (float slant : {0.0f, 0.7f}) {
                            const int a = (axis + 1) % 3, b = (axis + 2) % 3;
                            // Bullet rounds edges by up to 5 mm, so the rim of a thin box is all edge: only its broad
                            // faces are compared.
                            if (std::min(half[a], half[b]) < 0.01f) continue;
                            // Built in the box's own axes first: a point on the face, the face's
                            // outward direction and a sideways shift within the face. The turn
                            // then takes all of it into the world.
                            Vec3 local(0), out(0), along(0);
                            local[axis] = side * half[axis];
                            local[a] = u * half[a];
                            local[b] = v * half[b];
                            out[axis] = side;
                            along[a] = slant;
                            along[b] = -0.5f * slant;
                            const Vec3 point = c.center + turn * local;
                            // The start lies 3 m out from the face. With slant 0.7 the shift is
                            // (0.7, -0.35), so the ray comes in about 15 degrees off the normal
                            // and travels about 3.1 m, well within the length of 10.
                            const Vec3 origin = point + turn * (3.0f * out + along);
                            const Vec3 dir = Math::Normalized(point - origin);
                            SCOPED_TRACE(::testing::Message() << "box at " << c.center.x << ", " << c.center.z << " face "
                                                              << axis << side << " u " << u << " v " << v << " slant " << slant);
                            const float length = 10;
                            const btCollisionObject* object = nullptr;
                            float fraction = 0;
                            Vec3 normal;
                            ASSERT_TRUE(BulletRay(s.physics, origin, origin + dir * length, object, fraction, normal));
                            ASSERT_TRUE(s.physics.Raycast(origin, dir, hit, length));
                            EXPECT_EQ(hit.collider.Get(), Detail::ProxyOf(object)->collider);
                            EXPECT_NEAR(hit.distance, fraction * length, 1e-3f);
                            EXPECT_NEAR(glm::distance(hit.point, origin + dir * (fraction * length)), 0, 1e-3f);
                            // Bullet's convex cast is iterative: its normals are good to a couple of milliradians.
                            EXPECT_NEAR(glm::distance(hit.normal, normal), 0, 2e-3f);
                            // Turned away, and from inside the box: neither hits it.
                            EXPECT_FALSE(BulletRay(s.physics, origin, origin - dir * length, object, fraction, normal));
                            EXPECT_FALSE(s.physics.Raycast(origin, -dir, hit, length));
                            // Halfway from the centre to the face point, hence inside the box. The
                            // 10 m ray leaves through the face, so both tests must leave the exit
                            // out.
                            const Vec3 inside = c.center + turn * (0.5f * local);
                            EXPECT_FALSE(BulletRay(s.physics, inside, inside + dir * length, object, fraction, normal));
                            EXPECT_FALSE(s.physics.Raycast(inside, dir, hit, length));
                        }
    }
}

TEST_F(Queries, CapsulesAndRotatedBoxes) {
    auto& pillar = s.World().CreateObject("Pillar");
    pillar.GetTransform().SetPosition(Vec3(0, 0, 5));
    auto& capsule = pillar.AddComponent<CapsuleCollider>();
    // The height now runs along x, so the capsule spans x from -2 to 2. Standing upright it would
    // miss a ray at x = 1.5.
    capsule.SetDirection(Axis::X);
    capsule.SetHeight(4);
    ASSERT_TRUE(s.physics.Raycast(Vec3(1.5f, 0, 0), Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "lying along x, it reaches x = 1.5";
    auto& slab = s.Box(Vec3(0, 0, -5), Vec3(2, 2, 2), Vec3(0, 45, 0), "Turned");
    ASSERT_TRUE(s.physics.Raycast(Vec3(0.3f, 0, 0), Vec3(0, 0, -1), hit));
    EXPECT_EQ(hit.collider.Get(), &slab);
    // The corner is sqrt(2) from the box's centre, and at 45 degrees the surface falls back by as
    // much as the ray is off to the side. At x = 0.3 that leaves 5 - 1.414 + 0.3 = 3.886.
    EXPECT_NEAR(hit.distance, 5 - (std::sqrt(2.0f) - 0.3f), 1e-3f) << "a corner points at the origin";
}

std::shared_ptr<Mesh> TwoPartFloor() {
    // Two squares side by side along x, one sub-mesh each, facing up.
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {2, 0, 1}, {2, 0, 0}};
    // The order of the corners makes the triangles face up; reversed, rays from above would meet
    // back faces and pass through. Triangles 0 and 1 form the first square, 2 and 3 the second,
    // cut along the diagonal where local x equals z.
    mesh->indices = {0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5};
    mesh->subMeshes = {{0, 6}, {6, 6}};
    return mesh;
}

// A triangle index counts through the whole mesh and does not restart at a sub-mesh: the first
// triangle of the second part is 2. Sphere casts must report the same index as rays.
TEST_F(Queries, MeshHitsGiveTheTriangleOfTheWholeMesh) {
    auto& floor = s.World().CreateObject("Floor");
    floor.GetTransform().SetLocalScale(Vec3(2, 1, 2));
    auto& collider = floor.AddComponent<MeshCollider>();
    const auto mesh = TwoPartFloor();
    collider.SetMesh(mesh);
    struct Case {
        float x, z;
        int triangle, subMesh;
    };
    // The floor is scaled by 2, so halve the coordinates to find the triangle: (2.4, 1.6) is local
    // (1.2, 0.8), in the second square on the side where z is larger, which is triangle 2.
    for (const Case c : {Case{0.2f, 1.6f, 0, 0}, Case{1.6f, 0.2f, 1, 0}, Case{2.4f, 1.6f, 2, 1}, Case{3.6f, 0.2f, 3, 1}}) {
        SCOPED_TRACE(c.triangle);
        ASSERT_TRUE(s.physics.Raycast(Vec3(c.x, 3, c.z), Down, hit));
        EXPECT_EQ(hit.collider.Get(), &collider);
        EXPECT_EQ(hit.triangleIndex, c.triangle);
        EXPECT_EQ(mesh->SubMeshOfTriangle(hit.triangleIndex), c.subMesh);
        EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
        ASSERT_TRUE(s.physics.SphereCast(Vec3(c.x, 3, c.z), 0.05f, Down, hit));
        EXPECT_EQ(hit.triangleIndex, c.triangle);
    }
    EXPECT_FALSE(s.physics.Raycast(Vec3(1, -1, 1), Vec3(0, 1, 0), hit)) << "its back faces are not hit";
    EXPECT_EQ(mesh->SubMeshOfTriangle(4), -1);
}

TEST_F(Queries, BrokenMeshesAreRefused) {
    auto mesh = TwoPartFloor();
    // The mesh has vertices 0 to 5; a single index beyond them must keep the whole collider out of
    // the world, with the reason logged.
    mesh->indices.back() = 99;
    LogCapture log;
    auto& collider = s.World().CreateObject("Floor").AddComponent<MeshCollider>();
    EXPECT_FALSE(collider.IsRegistered());
    collider.SetMesh(mesh);
    EXPECT_FALSE(collider.IsRegistered());
    EXPECT_TRUE(log.Contains("index 99 is past its 6 vertices"));
}

TEST_F(Queries, TerrainIsHitWhereItsHeightsLie) {
    // 3 samples along x, 2 along z, over 20 by 10 metres: a ridge at x = 10.
    auto data = std::make_shared<TerrainData>();
    data->heightmapWidth = 3;
    data->heightmapHeight = 2;
    // Rows run along x, so both rows read 0, 4, 0. The values are already metres: the ridge is hit
    // at y = 4, not at 4 times the size's 4.
    data->heights = {0, 4, 0, 0, 4, 0};
    data->size = Vec3(20, 4, 10);
    auto& terrain = s.World().CreateObject("Terrain");
    // The position is the terrain's low corner, not its middle: it covers x from 100 to 120 and z
    // from 100 to 110, with the ridge at x = 110.
    terrain.GetTransform().SetPosition(Vec3(100, 0, 100));
    auto& collider = terrain.AddComponent<TerrainCollider>();
    collider.SetTerrainData(data);
    ASSERT_TRUE(s.physics.Raycast(Vec3(110, 10, 105), Down, hit));
    EXPECT_EQ(hit.collider.Get(), &collider);
    EXPECT_NEAR(hit.point.y, 4, 1e-3f);
    EXPECT_EQ(hit.triangleIndex, -1);
    // Halfway between samples of 0 and 4 the surface must lie at 2, so heights are interpolated
    // and not taken from the nearest sample.
    ASSERT_TRUE(s.physics.Raycast(Vec3(105, 10, 102), Down, hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-3f);
    EXPECT_FALSE(s.physics.Raycast(Vec3(125, 10, 105), Down, hit)) << "beyond its far edge";
}

}  // namespace
