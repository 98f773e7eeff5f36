// The capsule character mover in gameplay scenarios: standing, steps, slopes, walls, ceilings,
// ledges, platforms, overlaps, contacts and bad input.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsScene.h"
#include "engine/core/Transform.h"

using namespace Engine;
using Testing::PhysicsScene;

namespace {

constexpr float Frame = Testing::kFrame;
const Vec3 Down(0, -1, 0);

// A ramp rising along +x from x = 0 at y = 0, as a thick box turned about z.
BoxCollider& Ramp(PhysicsScene& s, float degrees, float length = 20) {
    const float a = degrees * Math::Deg2Rad;
    const Vec3 along(std::cos(a), std::sin(a), 0), normal(-std::sin(a), std::cos(a), 0);
    // The centre is half a length up the slope and half the thickness below the surface, which
    // puts the upper face through the origin. At 30 degrees and length 20 that is about (8.91,
    // 4.57).
    return s.Box(along * (length * 0.5f) - normal * 0.5f, Vec3(length, 1, 10), Vec3(0, 0, degrees), "Ramp");
}

// The grounded move of the controller: walk at a speed and press down by the step offset.
Vec3 GroundedMove(const CharacterMover& m, const Vec3& speed) { return speed * Frame + Down * m.StepOffset(); }

TEST(MoverStanding, NoDriftAndGroundedEveryFrameOnFlatGroundAndOnAWalkableSlope) {
    for (float degrees : {0.0f, 30.0f}) {
        SCOPED_TRACE(degrees);
        PhysicsScene s;
        if (degrees == 0) s.Ground();
        else Ramp(s, degrees);
        const float x = degrees == 0 ? 0.0f : 5.0f;
        // Starts half a metre above the surface at that x: on the 30 degree ramp the surface at x
        // = 5 is about 2.89 high.
        auto& mover = s.Character(Vec3(x, x * std::tan(degrees * Math::Deg2Rad) + 0.5f, 0));
        s.Frame(mover, Down);
        ASSERT_TRUE(mover.IsGrounded());
        // Drift is measured from where the first move settled, so the drop onto the ground does
        // not count.
        const Vec3 settled = PhysicsScene::Feet(mover);
        for (int i = 0; i < 300; ++i) {
            s.Frame(mover, GroundedMove(mover, Vec3(0)));
            ASSERT_TRUE(mover.IsGrounded()) << "frame " << i;
        }
        const Vec3 drift = PhysicsScene::Feet(mover) - settled;
        // On the ramp the repeated press must not turn into a creep downhill, even over 300 moves.
        EXPECT_LE(glm::length(drift), 1e-4f) << drift.x << " " << drift.y;
        EXPECT_NEAR(glm::length(mover.Velocity()), 0, 1e-2f);
    }
}

TEST(MoverStanding, RestsASkinWidthAboveTheGround) {
    PhysicsScene s;
    s.Ground();
    auto& mover = s.Character(Vec3(0, 1, 0));
    const CollisionFlags flags = s.Frame(mover, Vec3(0, -2, 0));
    // Compared for equality, so a stray Sides flag from flat ground would fail too.
    EXPECT_EQ(flags, CollisionFlags::Below);
    EXPECT_NEAR(PhysicsScene::Feet(mover).y, mover.SkinWidth(), 2e-3f);
    // Velocity comes from the distance made, not the one asked for. The feet start at 1 plus the
    // skin and stop at the skin, so a move of 2 m down counts as 1 m.
    EXPECT_NEAR(mover.Velocity().y, (PhysicsScene::Feet(mover).y - (1 + mover.SkinWidth())) / Frame, 1e-3f);
}

struct StepCase {
    float riser;
    bool climbs;
};

TEST(MoverSteps, ClimbsRisersUpToTheStepOffset) {
    // The risers 0.28 and 0.32 sit just either side of the 0.3 step offset; 0.1 and 0.6 are well
    // clear of it.
    for (const StepCase c : {StepCase{0.28f, true}, StepCase{0.32f, false}, StepCase{0.1f, true}, StepCase{0.6f, false}}) {
        SCOPED_TRACE(c.riser);
        PhysicsScene s;
        s.Ground();
        s.Box(Vec3(7, c.riser * 0.5f, 0), Vec3(10, c.riser, 4), {}, "Step");   // from x = 2
        auto& mover = s.Character(Vec3(0, 0, 0));
        for (int i = 0; i < 90; ++i) s.Frame(mover, GroundedMove(mover, Vec3(3, 0, 0)));
        const Vec3 feet = PhysicsScene::Feet(mover);
        EXPECT_TRUE(mover.IsGrounded());
        if (c.climbs) {
            EXPECT_NEAR(feet.y, c.riser + mover.SkinWidth(), 3e-3f);
            EXPECT_GT(feet.x, 2.0f);
        } else {
            EXPECT_NEAR(feet.y, mover.SkinWidth(), 3e-3f);
            // The bound is a little less than the 0.5 radius because the rounded bottom lets the
            // axis come closer to a low edge than to a full wall.
            EXPECT_LT(feet.x, 2 - 0.4f) << "held at the riser";
        }
    }
}

// The controller's collision nudges: a tiny move out along each axis and back by what it made.
void Nudge(CharacterMover& mover) {
    // Ends with a pair along z, so the walk that follows starts from the state of a sideways nudge
    // and not of a downward press.
    for (const Vec3& axis : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
        const Vec3 before = PhysicsScene::Feet(mover);
        mover.Move(axis * 0.01f);
        // Goes back by the distance actually made. A blocked nudge makes less than 0.01, and
        // returning the full amount would shift the capsule a little each time.
        mover.Move(before - PhysicsScene::Feet(mover));
    }
}

TEST(MoverSteps, ClimbsStairsWithinTheStepOffsetBetweenNudges) {
    constexpr int Risers = 5;
    constexpr float Tread = 0.5f, FirstRiserX = 2;
    for (const StepCase c : {StepCase{0.2f, true}, StepCase{0.35f, false}}) {
        SCOPED_TRACE(c.riser);
        PhysicsScene s;
        s.Ground();
        for (int i = 0; i < Risers; ++i) {
            // Every stair is a solid block from the ground up to its own top. Stair i starts at x
            // = 2 + 0.5 i, so the landing starts at 4 and ends at 8.
            const float length = i + 1 < Risers ? Tread : 4;   // the last one is the landing
            const float height = c.riser * static_cast<float>(i + 1);
            s.Box(Vec3(FirstRiserX + Tread * static_cast<float>(i) + length * 0.5f, height * 0.5f, 0), Vec3(length, height, 4), {}, "Stair");
        }
        auto& mover = s.Character(Vec3(0, 0, 0));
        // The risers 0.2 and 0.35 mean something only if they lie on either side of this value.
        ASSERT_EQ(mover.StepOffset(), 0.3f);
        for (int i = 0; i < 120; ++i) {
            s.World().Step(Frame);
            // The nudges come between the physics step and the walk, so climbing must not depend
            // on the walk being the last move made.
            Nudge(mover);
            mover.Move(GroundedMove(mover, Vec3(3, 0, 0)));
        }
        const Vec3 feet = PhysicsScene::Feet(mover);
        EXPECT_TRUE(mover.IsGrounded());
        if (c.climbs) {
            EXPECT_NEAR(feet.y, Risers * c.riser + mover.SkinWidth(), 3e-3f) << "on the landing";
            // Past x = 4, where the landing begins, so a capsule stopped on a lower stair would
            // fail.
            EXPECT_GT(feet.x, FirstRiserX + Tread * (Risers - 1));
        } else {
            EXPECT_NEAR(feet.y, mover.SkinWidth(), 3e-3f);
            EXPECT_LT(feet.x, FirstRiserX - 0.4f) << "held at the first riser";
        }
    }
}

TEST(MoverSteps, AFallingCapsuleIsNotLiftedOntoALedgeJustBelowItsFeet) {
    PhysicsScene s;
    s.Ground();
    s.Box(Vec3(4, 0.5f, 0), Vec3(4, 1, 4), {}, "Ledge");   // from x = 2, top at y = 1
    // The feet are less than a step offset below the ledge's top, so height alone would allow a
    // step up. What must prevent it is that the capsule is falling and has not stood on ground.
    auto& mover = s.Character(Vec3(1.3f, 0.75f, 0));   // the top is steep to the rounded bottom
    s.Frame(mover, Vec3(0.5f, -0.05f, 0));
    const Vec3 feet = PhysicsScene::Feet(mover);
    EXPECT_LT(feet.y, 1.0f) << "still below the ledge's top";
    EXPECT_LT(feet.x, 2 - 0.4f) << "held at its edge";
}

struct SlopeCase {
    float degrees;
    bool walkable;
};

TEST(MoverSlopes, WalksUpSlopesWithinTheLimitAndNotSteeperOnes) {
    // One degree either side of a 45 degree limit.
    for (const SlopeCase c : {SlopeCase{44, true}, SlopeCase{46, false}}) {
        SCOPED_TRACE(c.degrees);
        PhysicsScene s;
        s.Ground();
        Ramp(s, c.degrees);
        // Starts on flat ground two metres before the foot of the ramp, so it has to pass from one
        // surface to the other.
        auto& mover = s.Character(Vec3(-2, 0, 0));
        for (int i = 0; i < 120; ++i) s.Frame(mover, GroundedMove(mover, Vec3(2, 0, 0)));
        const Vec3 feet = PhysicsScene::Feet(mover);
        if (c.walkable) {
            EXPECT_GT(feet.y, 1.0f) << "climbed the ramp";
            EXPECT_TRUE(mover.IsGrounded());
        } else {
            // Trying the ramp may raise the capsule by one step at most, but no further.
            EXPECT_LT(feet.y, mover.StepOffset() + mover.SkinWidth()) << "held at the foot of the ramp";
            EXPECT_LT(feet.x, 0.0f);
            EXPECT_TRUE(HasFlag(mover.Flags(), CollisionFlags::Sides));
        }
    }
}

TEST(MoverSlopes, SlidesDownGroundSteeperThanTheLimit) {
    PhysicsScene s;
    Ramp(s, 50);
    const float x = 5;
    // The rounded bottom touches a slope uphill of the feet. At 50 degrees a radius of 0.5 needs
    // about 0.28 of height above the surface at the axis, so 0.3 starts the capsule just clear of
    // it.
    auto& mover = s.Character(Vec3(x, x * std::tan(50 * Math::Deg2Rad) + 0.3f, 0));
    const Vec3 before = PhysicsScene::Feet(mover);
    // The same fall each frame, with no build-up of speed.
    for (int i = 0; i < 10; ++i) s.Frame(mover, Vec3(0, -9.81f * Frame, 0));
    EXPECT_FALSE(mover.IsGrounded());
    // Ground that is too steep counts as a side contact, which is why the mover is not grounded
    // while it rests against it.
    EXPECT_TRUE(HasFlag(mover.Flags(), CollisionFlags::Sides));
    // The ramp rises along +x, so a smaller x is further down.
    EXPECT_LT(PhysicsScene::Feet(mover).x, before.x) << "slid down the slope";
}

TEST(MoverWalls, SlidesAlongAWallKeepingTheSkin) {
    PhysicsScene s;
    s.Ground();
    auto& wall = s.Box(Vec3(2.5f, 1, 0), Vec3(1, 2, 20), {}, "Wall");
    auto& mover = s.Character(Vec3(0, 0, 0));
    CollisionFlags flags = CollisionFlags::None;
    // Walks diagonally into the wall, so half of the horizontal speed is blocked and half is free.
    for (int i = 0; i < 60; ++i) flags = s.Frame(mover, GroundedMove(mover, Vec3(3, 0, 3)));
    const Vec3 feet = PhysicsScene::Feet(mover);
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Below));
    // The face is at x = 2, so the axis stops at 2 - 0.5 - 0.08 = 1.42.
    EXPECT_NEAR(feet.x, 2 - mover.Radius() - mover.SkinWidth(), 3e-3f);
    EXPECT_NEAR(feet.z, 3.0f, 0.05f) << "the part along the wall is kept";
    ASSERT_FALSE(s.log->hits.empty());
    bool wallSeen = false;
    // The ground reports contacts as well, so the wall's have to be picked out of the log.
    for (const ControllerHit& h : s.log->hits)
        if (h.collider.Get() == &wall) {
            wallSeen = true;
            EXPECT_NEAR(h.normal.x, -1, 1e-3f);
        }
    EXPECT_TRUE(wallSeen);
}

TEST(MoverCeiling, StopsUnderACeilingAndSaysAbove) {
    PhysicsScene s;
    s.Ground();
    s.Box(Vec3(0, 3, 0), Vec3(4, 1, 4), {}, "Ceiling");   // underside at 2.5
    auto& mover = s.Character(Vec3(0, 0, 0));
    const CollisionFlags flags = s.Frame(mover, Vec3(0, 1, 0));
    EXPECT_EQ(flags, CollisionFlags::Above);
    EXPECT_FALSE(mover.IsGrounded());
    // The capsule is 2 m high and its top stops a skin width below 2.5, so the feet end near 0.42
    // instead of a full metre up.
    EXPECT_NEAR(PhysicsScene::Feet(mover).y + 2 + mover.SkinWidth(), 2.5f, 2e-3f);
}

TEST(MoverLedge, WalkingOffALedgeLeavesTheGroundAndFalls) {
    PhysicsScene s;
    // There is no other ground in this scene, so past the edge nothing is left to stand on.
    s.Box(Vec3(0, -0.5f, 0), Vec3(4, 1, 4), {}, "Ledge");   // ends at x = 2
    auto& mover = s.Character(Vec3(0, 0, 0));
    s.Frame(mover, Down);
    ASSERT_TRUE(mover.IsGrounded());
    int airborneAt = -1;
    Vec3 fall(0);
    for (int i = 0; i < 90 && airborneAt < 0; ++i) {
        s.Frame(mover, mover.IsGrounded() ? GroundedMove(mover, Vec3(2, 0, 0)) : Vec3(2, -9.81f, 0) * Frame);
        if (!mover.IsGrounded()) airborneAt = i;
    }
    ASSERT_GE(airborneAt, 0);
    // The rounded bottom still rests on the edge after the axis has passed it, so contact lasts
    // until x is beyond about 2.4.
    EXPECT_GT(PhysicsScene::Feet(mover).x, 2 + mover.Radius() - 0.1f) << "left once the capsule cleared the edge";
    for (int i = 0; i < 30; ++i) {
        // Carries the vertical speed from frame to frame as gravity adds to it, while the
        // horizontal speed stays at 2.
        fall = Vec3(2, fall.y - 9.81f * Frame, 0);
        s.Frame(mover, fall * Frame);
    }
    EXPECT_LT(PhysicsScene::Feet(mover).y, -0.5f);
    EXPECT_FALSE(mover.IsGrounded());
}

// Moves its kinematic body along +x and turns it about y, in the physics step.
struct Carrier : Component {
    Vec3 speed{1, 0, 0};
    float turnDegreesPerSecond = 30;
    void OnPhysicsStep() override {
        auto* body = Owner().GetComponent<Rigidbody>();
        const float dt = GetTime().FixedDeltaTime();
        // Moves through the body and not the transform, so that the body has the linear and
        // angular velocities the test reads from the contact.
        body->MovePosition(GetTransform().Position() + speed * dt);
        // The turn is multiplied on the left, so it is about the world's y axis whatever the
        // present rotation.
        body->MoveRotation(Math::AngleAxis(turnDegreesPerSecond * dt, Vec3(0, 1, 0)) * GetTransform().Rotation());
    }
};

TEST(MoverPlatform, ContactsReportAMovingTurningPlatformAndItsPointVelocity) {
    PhysicsScene s;
    auto& deck = s.Box(Vec3(0, -0.5f, 0), Vec3(6, 1, 6), {}, "Platform");
    auto& body = deck.Owner().AddComponent<Rigidbody>();
    // The carrier drives the body by position, so gravity and contacts must not move it.
    body.SetKinematic(true);
    deck.Owner().AddComponent<Carrier>();
    auto& mover = s.Character(Vec3(1, 0, 0));
    for (int i = 0; i < 30; ++i) s.Frame(mover, GroundedMove(mover, Vec3(0)));
    // Keeps just the contacts of the next frame, so the velocities are compared with the platform
    // as it is now.
    s.log->hits.clear();
    s.Frame(mover, GroundedMove(mover, Vec3(0)));
    ASSERT_FALSE(s.log->hits.empty());
    const ControllerHit& hit = s.log->hits.back();
    EXPECT_EQ(hit.collider.Get(), &deck);
    ASSERT_EQ(hit.rigidbody.Get(), &body);
    EXPECT_TRUE(hit.rigidbody->IsKinematic());
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    const Vec3 spin = hit.rigidbody->AngularVelocity();
    EXPECT_NEAR(spin.y, 30 * Math::Deg2Rad, 1e-3f);
    const Vec3 at = PhysicsScene::Feet(mover);
    // Velocity of a point on a rigid body: the linear part plus spin crossed with the offset from
    // the centre. For an offset x the spin adds -spin.y * x along z.
    const Vec3 expected = Vec3(1, 0, 0) + glm::cross(spin, at - deck.GetTransform().Position());
    const Vec3 pv = hit.rigidbody->GetPointVelocity(at);
    EXPECT_NEAR(pv.x, expected.x, 1e-3f);
    EXPECT_NEAR(pv.z, expected.z, 1e-3f);
    // The mover asks for no sideways motion while the platform slides along +x, so the offset
    // shrinks as the frames pass. At 0.52 radians a second, about 0.19 m of it is needed to reach
    // 0.1.
    EXPECT_GT(std::abs(pv.z), 0.1f) << "the spin shows at the player's offset from the centre";
}

TEST(MoverOverlap, RecoveryPushesOutOfGeometryAndItsAbsenceLeavesTheOverlap) {
    for (bool recovery : {true, false}) {
        SCOPED_TRACE(recovery);
        PhysicsScene s;
        s.Ground();
        s.Box(Vec3(0.8f, 1, 0), Vec3(1, 2, 4), {}, "Crate");   // face at x = 0.3, 0.2 into the capsule
        auto& mover = s.Character(Vec3(0, 0, 0));
        mover.SetEnableOverlapRecovery(recovery);
        // A tiny move along z, parallel to the crate's face, so any change in x comes from the
        // recovery alone.
        s.Frame(mover, Vec3(0, 0, 0.01f));
        // Positive is free space and negative is overlap. The start is 0.3 - 0.5 = -0.2, and
        // recovery has to open it to the skin width.
        const float gap = 0.3f - (PhysicsScene::Feet(mover).x + mover.Radius());
        if (recovery) EXPECT_NEAR(gap, mover.SkinWidth(), 3e-3f);
        else EXPECT_NEAR(gap, -0.2f, 1e-4f);
        // Either way the capsule may move away from what it overlaps.
        s.Frame(mover, Vec3(-0.5f, 0, 0));
        // With recovery the capsule starts from about x = -0.28 and ends near -0.78. Without it,
        // it starts at 0 and ends at -0.5, hence the looser bound.
        EXPECT_LT(PhysicsScene::Feet(mover).x, recovery ? -0.5f : -0.49f);
    }
}

TEST(MoverOverlap, GeometryThatMovesIntoARestingCapsuleIsLeftAtTheNextMove) {
    PhysicsScene s;
    s.Ground();
    auto& crate = s.Box(Vec3(3, 1, 0), Vec3(1, 2, 4), {}, "Crate");
    auto& mover = s.Character(Vec3(0, 0, 0));
    // Lets the capsule settle first, so the overlap comes from the crate's move and not from where
    // the capsule was placed.
    for (int i = 0; i < 3; ++i) s.Frame(mover, GroundedMove(mover, Vec3(0)));
    // Jumps by transform with no move by the capsule, so the mover has to find the overlap itself
    // at its next move.
    crate.GetTransform().SetPosition(Vec3(0.8f, 1, 0));   // its face 0.2 into the capsule
    s.Frame(mover, GroundedMove(mover, Vec3(0)));
    EXPECT_NEAR(0.3f - (PhysicsScene::Feet(mover).x + mover.Radius()), mover.SkinWidth(), 3e-3f);
}

TEST(MoverContacts, EachContactIsReportedWithItsNormalAndMoveDirection) {
    PhysicsScene s;
    auto& ground = s.Ground();
    auto& wall = s.Box(Vec3(1.5f, 1, 0), Vec3(1, 2, 4), {}, "Wall");   // face at x = 1
    auto& mover = s.Character(Vec3(0, 0.2f, 0));
    // A diagonal move with a wall ahead and ground below, so both kinds of contact come from one
    // call.
    const CollisionFlags flags = s.Frame(mover, Vec3(1, -0.5f, 0));
    EXPECT_EQ(flags, CollisionFlags::Sides | CollisionFlags::Below);
    // The order matters to the checks below: the sideways contact is reported first, then the
    // downward one.
    ASSERT_EQ(s.log->hits.size(), 2u);
    const ControllerHit& side = s.log->hits[0];
    EXPECT_EQ(side.collider.Get(), &wall);
    EXPECT_EQ(side.gameObject.Get(), &wall.Owner());
    // The wall has no rigidbody, and receivers must be ready for that reference to be empty.
    EXPECT_FALSE(side.rigidbody);
    EXPECT_EQ(side.mover, &mover);
    EXPECT_NEAR(side.normal.x, -1, 1e-3f);
    // The direction is that of the sideways part alone, not of the diagonal that was asked for.
    EXPECT_NEAR(side.moveDirection.x, 1, 1e-6f);
    EXPECT_NEAR(side.point.x, 1, 1e-3f);
    // How far the capsule got before contact: the wall's face at 1, less the radius and the skin,
    // gives 0.42 of the 1 m asked for.
    EXPECT_NEAR(side.moveLength, 1 - 0.5f - mover.SkinWidth(), 3e-3f);
    const ControllerHit& floor = s.log->hits[1];
    EXPECT_EQ(floor.collider.Get(), &ground);
    EXPECT_NEAR(floor.normal.y, 1, 1e-3f);
    EXPECT_NEAR(floor.moveDirection.y, -1, 1e-6f);
    EXPECT_NEAR(floor.point.y, 0, 1e-3f);
}

TEST(MoverMoves, ShortMovesDoNothingAndBadInputIsRefused) {
    PhysicsScene s;
    s.Ground();
    auto& mover = s.Character(Vec3(0, 0, 0));
    // A real move first, to leave a velocity and a Below flag that the short move can be checked
    // against.
    s.Frame(mover, Vec3(0.5f, -1, 0));
    const Vec3 feet = PhysicsScene::Feet(mover);
    ASSERT_GT(mover.Velocity().x, 1.0f);
    // The call returns None for itself, while Flags and IsGrounded keep the result of the earlier
    // move. Callers that need the ground state should read those and not the return value.
    EXPECT_EQ(s.Frame(mover, Vec3(0.0005f, 0, 0)), CollisionFlags::None);
    EXPECT_EQ(PhysicsScene::Feet(mover), feet);
    EXPECT_EQ(mover.Flags(), CollisionFlags::Below) << "the last real move's flags stand";
    EXPECT_TRUE(mover.IsGrounded());
    EXPECT_EQ(mover.Velocity(), Vec3(0)) << "it made no displacement";

    LogCapture log;
    EXPECT_EQ(mover.Move(Vec3(NAN, 0, 0)), CollisionFlags::None);
    EXPECT_EQ(mover.Move(Vec3(0, INFINITY, 0)), CollisionFlags::None);
    EXPECT_EQ(PhysicsScene::Feet(mover), feet);
    mover.SetRadius(NAN);
    mover.SetHeight(INFINITY);
    mover.SetSkinWidth(-1);
    // Each refused setter leaves the earlier value in place.
    EXPECT_EQ(mover.Radius(), 0.5f);
    EXPECT_EQ(mover.Height(), 2.0f);
    EXPECT_EQ(mover.SkinWidth(), 0.08f);
    // Two moves and three setters, with one error for each.
    EXPECT_EQ(log.Count(LogLevel::Error), 5u);
}

TEST(MoverMoves, ASwitchedOffMoverRefusesToMoveAndLeavesTheWorld) {
    PhysicsScene s;
    s.Ground();
    auto& mover = s.Character(Vec3(0, 0, 0));
    RaycastHit hit;
    // The ray runs at y = 1, above the ground, so the capsule is all it can meet.
    ASSERT_TRUE(s.physics.Raycast(Vec3(-3, 1, 0), Vec3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider.Get(), &mover);
    mover.SetEnabled(false);
    // Created after the switch-off, so the one error counted belongs to the refused move.
    LogCapture log;
    EXPECT_EQ(mover.Move(Vec3(1, 0, 0)), CollisionFlags::None);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // No physics step has run since the switch-off, so the capsule must leave queries at once, and
    // come back just as promptly.
    EXPECT_FALSE(s.physics.Raycast(Vec3(-3, 1, 0), Vec3(1, 0, 0), hit));
    mover.SetEnabled(true);
    EXPECT_TRUE(s.physics.Raycast(Vec3(-3, 1, 0), Vec3(1, 0, 0), hit));
}

TEST(MoverMoves, MovingTheTransformIsSeenByTheNextMove) {
    PhysicsScene s;
    s.Ground();
    auto& mover = s.Character(Vec3(0, 0, 0));
    s.Frame(mover, Down);
    mover.GetTransform().SetPosition(Vec3(5, 3, 0));
    // Falls from the new height of 3 m. A mover that kept its own old position would end back at x
    // = 0.
    s.Frame(mover, Vec3(0, -5, 0));
    EXPECT_NEAR(PhysicsScene::Feet(mover).x, 5, 1e-6f);
    EXPECT_NEAR(PhysicsScene::Feet(mover).y, mover.SkinWidth(), 2e-3f);
    RaycastHit hit;
    ASSERT_TRUE(s.physics.Raycast(Vec3(5, 5, 0), Down, hit));
    EXPECT_EQ(hit.collider.Get(), &mover) << "others' queries see the capsule where it moved";
    QueryFilter own;
    own.ignore = &mover;
    // The sphere starts inside the capsule, so without the filter it could meet the mover itself
    // before the ground.
    ASSERT_TRUE(s.physics.SphereCast(Vec3(5, 1, 0), 0.4f, Down, hit, 5, own));
    EXPECT_EQ(hit.collider.Get()->Owner().Name(), "Ground") << "its owner's probes pass through it";
}

TEST(MoverMoves, ABodyLandsOnTheCapsule) {
    PhysicsScene s;
    s.Ground();
    auto& mover = s.Character(Vec3(0, 0, 0));
    auto& crate = s.Box(Vec3(0, 4, 0), Vec3(0.4f), {}, "Crate");
    auto& body = crate.Owner().AddComponent<Rigidbody>();
    // Runs plain frames without a move, so the capsule has to hold the crate just by being in the
    // world.
    s.t.Frames(120);
    // Feet at the skin width, 2 m of capsule, then half of the 0.4 crate: about 2.28.
    EXPECT_NEAR(body.GetTransform().Position().y, 2 + mover.SkinWidth() + 0.2f, 0.05f) << "resting on the capsule's top";
    EXPECT_NEAR(PhysicsScene::Feet(mover).y, mover.SkinWidth(), 1e-6f) << "and the capsule did not give way";
}

TEST(MoverShape, AHeightBelowTwiceTheRadiusIsASphereWithOneWarning) {
    PhysicsScene s;
    s.Ground();
    auto& mover = s.Character(Vec3(0, 0, 0));
    LogCapture log;
    mover.SetHeight(0.6f);
    // Also below twice the radius, and it must not warn again.
    mover.SetHeight(0.7f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    // The height in use is held at twice the radius, 2 * 0.5, whatever smaller value was set.
    EXPECT_EQ(mover.EffectiveHeight(), 1.0f);
    // Half the new height, so the lowest point of the shape is back at the object's origin.
    mover.SetCenter(Vec3(0, 0.5f, 0));
    s.Frame(mover, Vec3(0, -1, 0));
    EXPECT_NEAR(PhysicsScene::Feet(mover).y, mover.SkinWidth(), 2e-3f);
}

// Moves again from inside its own contact call-back.
struct Rebound : Component, ControllerHitReceiver {
    int calls = 0;
    void OnControllerHit(const ControllerHit& hit) override {
        // Counted before the nested move, so if that move were carried out and reported, the count
        // would go past 1.
        ++calls;
        hit.mover->Move(Vec3(0, 1, 0));
    }
};

TEST(MoverContacts, AContactCallBackMayNotMoveTheMoverAgain) {
    PhysicsScene s;
    s.Ground();
    auto& mover = s.Character(Vec3(0, 0.5f, 0));
    auto& rebound = mover.Owner().AddComponent<Rebound>();
    LogCapture log;
    s.Frame(mover, Down);
    EXPECT_EQ(rebound.calls, 1);
    EXPECT_TRUE(log.Contains("contact call-back may not move"));
    // The nested move asked for a metre up; feet at the skin width show that it had no effect and
    // the outer move still finished.
    EXPECT_NEAR(PhysicsScene::Feet(mover).y, mover.SkinWidth(), 2e-3f);
}

TEST(MoverContacts, ReceiversAddedOrDestroyedBetweenMovesAreFollowed) {
    PhysicsScene s;
    s.Ground();
    auto& mover = s.Character(Vec3(0, 0.5f, 0));
    s.Frame(mover, Down);
    ASSERT_EQ(s.log->hits.size(), 1u);
    // Joins after contacts have already been delivered, so a list of receivers kept from the first
    // move would miss it.
    auto& late = mover.Owner().AddComponent<Testing::HitLog>();
    s.Frame(mover, Down);
    // The log keeps adding up: one contact from each of the two moves.
    EXPECT_EQ(s.log->hits.size(), 2u);
    EXPECT_EQ(late.hits.size(), 1u) << "a receiver added after a reported move hears the next one";
    // Removes one receiver while the other stays. The next move must skip the destroyed one and
    // still reach the later one, and the scene's log must not be read after this.
    s.World().DestroyImmediate(*s.log);
    s.Frame(mover, Down);
    EXPECT_EQ(late.hits.size(), 2u);
}

}  // namespace
