/*
 * Runs a Bullet dynamics world from the scene's transforms and writes the simulated poses back to
 * them. A collider has a collision object of its own for queries and trigger tests, while a body
 * gets a second object whose compound borrows its colliders' shapes for the simulation. A physics
 * step syncs moved transforms in, hands over forces, steps Bullet, writes poses back and then
 * calls trigger receivers. A change that a live object cannot take is made by taking it out and
 * putting it back. Ray, overlap and trigger searches share one scratch list, so one must finish
 * before the next begins.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Internal.h"

namespace Engine {

using namespace Detail;

namespace {

// The user index tells which type the user pointer has, so the two must be set together, and
// before the object joins the world, where the pair filter may ask at once. An object with any
// other index counts as layer 0.
int LayerOfObject(const btCollisionObject* o) {
    if (!o) return 0;
    if (o->getUserIndex() == ColliderObject) return static_cast<ColliderProxy*>(o->getUserPointer())->layer;
    if (o->getUserIndex() == BodyObject) return static_cast<BodyState*>(o->getUserPointer())->layer;
    return 0;
}

// The simulation pairs only what its groups allow and what the layer matrix lets collide.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsSettings& settings) : settings(settings) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // Both sides must want each other. Static colliders are Solid with mask MovingBody, so two
        // of them never pair, while the group and mask of 0 given to triggers and to a body's
        // colliders match nothing and keep those out of the simulation.
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        return settings.LayersCollide(LayerOfObject(static_cast<const btCollisionObject*>(a->m_clientObject)),
                                      LayerOfObject(static_cast<const btCollisionObject*>(b->m_clientObject)));
    }

private:
    const PhysicsSettings& settings;
};

// Bullet can report contact points for shapes that merely touch or are very close. Only a negative
// distance, real penetration, counts as an overlap here.
struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
    bool overlapping = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*, int,
                             int) override {
        if (cp.getDistance() < 0) overlapping = true;
        return 0;
    }
};

// Compares exactly, so even the smallest move is picked up. A quaternion and its negation count as
// different though they turn the same way, which costs one needless placement, and a NaN never
// equals itself, so it gets as far as UsablePose and is reported.
bool SamePose(const Vec3& p0, const Quat& q0, const Vec3& p1, const Quat& q1) {
    return p0 == p1 && q0.x == q1.x && q0.y == q1.y && q0.z == q1.z && q0.w == q1.w;
}

std::vector<Component*> Receivers(GameObject& object) {
    std::vector<Component*> out;
    for (Component* c : object.Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<TriggerReceiver*>(c)) out.push_back(c);
    return out;
}

}  // namespace

void Detail::Candidates(btBroadphaseInterface& broadphase, const btVector3& lo, const btVector3& hi,
                        std::vector<ColliderProxy*>& out) {
    struct Callback final : btBroadphaseAabbCallback {
        explicit Callback(std::vector<ColliderProxy*>& found) : found(found) {}
        std::vector<ColliderProxy*>& found;
        bool process(const btBroadphaseProxy* proxy) override {
            if (ColliderProxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject))) found.push_back(p);
            return true;
        }
    } callback(out);
    out.clear();
    broadphase.aabbTest(lo, hi, callback);
    // The broadphase hands out its objects in an order that depends on its history. Sorting by
    // registration gives overlap queries and trigger calls a repeatable order, and Refresh keeps a
    // collider's number, so rebuilding one does not move it.
    std::sort(out.begin(), out.end(), [](const ColliderProxy* a, const ColliderProxy* b) { return a->order < b->order; });
}

std::vector<ColliderProxy*> Detail::Candidates(btBroadphaseInterface& broadphase, const btVector3& lo, const btVector3& hi) {
    std::vector<ColliderProxy*> found;
    Candidates(broadphase, lo, hi, found);
    return found;
}

// The caller keeps the flag with its object, so a pose that stays bad over many syncs is logged
// once; a good pose clears the flag, and the next bad one is logged again.
bool Detail::UsablePose(const Component& owner, const Vec3& position, const Quat& rotation, bool& reported) {
    if (Math::IsFinite(position) && Math::IsFinite(rotation)) {
        reported = false;
        return true;
    }
    if (!reported) Log::Error(owner.DisplayName() + ": its position or rotation is not finite; physics keeps it where it was");
    reported = true;
    return false;
}

bool Detail::Accept(const Component& owner, float value, const char* what, Range range) {
    // Finiteness is tested apart from the sign because infinity is greater than 0 and would pass.
    // Zero is where the two ranges differ: a drag of 0 is accepted, a mass of 0 is refused.
    if (Math::IsFinite(value) && (range == Range::Positive ? value > 0 : value >= 0)) return true;
    Log::Error(owner.DisplayName() + ": " + what + " " + FormatNumber(value) + " refused: it must be a " +
               (range == Range::Positive ? "positive number" : "number of 0 or more"));
    return false;
}

bool Detail::Accept(const Component& owner, const Vec3& value, const char* what) {
    if (Math::IsFinite(value)) return true;
    Log::Error(owner.DisplayName() + ": " + what + " refused: it is not a finite vector");
    return false;
}

// ---------------------------------------------------------------- Impl

PhysicsWorld::Impl::Impl(PhysicsWorld& owner, World& world) : owner(owner), world(world) {
    // The pair cache keeps a bare pointer to the filter, so pairFilter has to live as long as the
    // cache uses it. The owner's settings are read here and must be initialised before the Impl is
    // made.
    pairFilter = std::make_unique<PairFilter>(owner.settings);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(pairFilter.get());
    dynamics.setGravity(ToBt(owner.settings.gravity));
    // Static colliders move only when we place them; we update their bounds ourselves.
    dynamics.setForceUpdateAllAabbs(false);
}

// Both loops end because a listed component is in the world and Remove takes it off its list; for
// one that was not, Remove would return early and the loop would never finish. Colliders go first,
// so the bodies have none left to put back in.
PhysicsWorld::Impl::~Impl() {
    // Components normally leave before the systems go; whatever is left is detached here.
    while (!colliders.empty()) Remove(*colliders.back());
    while (!bodies.empty()) Remove(*bodies.back());
}

void PhysicsWorld::Impl::PlaceProxy(ColliderProxy& p, const Vec3& position, const Quat& rotation) {
    p.position = position;
    p.rotation = rotation;
    ++version;
    // Bullet does not wake sleeping bodies when a static object moves under them, so the next step
    // does it. Movers are kinematic, and a body's collider is not what the simulation collides
    // with, so neither sets the flag.
    wakeBodies = wakeBodies || (p.inWorld && !p.body && !p.object.isKinematicObject());
    p.object.setWorldTransform(ToBt(position, rotation));
    if (p.inWorld) dynamics.updateSingleAabb(&p.object);
}

// The scale is built into the shape, which is why SyncCollider comes here for a new scale but not
// for a new pose. The proxy owns the shape and a body's compound only borrows it, so no compound
// may still hold the old shape when it is replaced.
void PhysicsWorld::Impl::RebuildShape(Collider& c) {
    ColliderProxy& p = *c.proxy;
    p.scale = c.GetTransform().LossyScale();
    p.shape = c.BuildShape(p.scale);
    p.object.setCollisionShape(p.shape.get());
    p.isMesh = p.shape && p.shape->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

// Gives the collider one of three roles: a mover is a kinematic object, a trigger or a body's
// collider stays out of the simulation, and the rest are static and solid. On false nothing was
// added, and the caller settles what happens to the colliders list.
bool PhysicsWorld::Impl::Attach(Collider& c) {
    ColliderProxy& p = *c.proxy;
    RebuildShape(c);
    if (!p.shape) return false;   // BuildShape said why
    p.layer = c.Layer();
    p.checkedAt = world.SceneVersion();
    p.object.setUserPointer(&p);
    p.object.setUserIndex(ColliderObject);
    Vec3 position;
    Quat rotation;
    c.ShapePose(c.GetTransform(), position, rotation);
    if (!UsablePose(c, position, rotation, p.badPose)) return false;
    PlaceProxy(p, position, rotation);

    const bool isMover = dynamic_cast<CharacterMover*>(&c) != nullptr;
    p.body = isMover ? nullptr : c.AttachedRigidbody();
    int group = 0, mask = 0;
    if (isMover) {
        p.object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        // Kept active so that its bounds are refreshed in each step, which objects that are not
        // active miss.
        p.object.setActivationState(DISABLE_DEACTIVATION);
        group = Solid;
        mask = MovingBody;
    } else if (p.body || c.isTrigger) {
        // Seen by queries and triggers only: the simulation uses the body's compound instead.
        p.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        p.object.setActivationState(ISLAND_SLEEPING);
    } else {
        p.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        p.object.setActivationState(ISLAND_SLEEPING);
        group = Solid;
        mask = MovingBody;
    }
    dynamics.addCollisionObject(&p.object, group, mask);
    ++membership;
    p.inWorld = true;
    // Remembers what was counted instead of asking isTrigger again later, since that flag may
    // change while the collider is in the world; Detach takes off exactly what was added here.
    p.countedTrigger = c.isTrigger;
    triggers += c.isTrigger ? 1 : 0;
    p.world = this;
    if (p.body) {
        // The collider joins the body's list before the body is rebuilt, or the new compound would
        // lack it. A trigger has no part in the compound and so causes no rebuild.
        p.body->state->colliders.push_back(&c);
        if (!c.isTrigger) Refresh(*p.body);
    }
    return true;
}

// Requires a collider that is in the world; the callers check that. It leaves the colliders list
// and the trigger pairs alone, which lets Refresh put the collider back in the same place.
void PhysicsWorld::Impl::Detach(Collider& c) {
    ColliderProxy& p = *c.proxy;
    ++version;
    // Decided before the body pointer is cleared below. Without the wake-up, a box asleep on a
    // floor that is taken away would stay hanging in the air.
    wakeBodies = wakeBodies || (!p.body && !p.object.isKinematicObject());
    dynamics.removeCollisionObject(&p.object);
    ++membership;
    p.inWorld = false;
    triggers -= std::exchange(p.countedTrigger, false) ? 1 : 0;
    p.world = nullptr;
    if (Rigidbody* body = std::exchange(p.body, nullptr)) {
        auto& list = body->state->colliders;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        if (!c.isTrigger) Refresh(*body);
    }
}

void PhysicsWorld::Impl::Add(Collider& c) {
    if (c.proxy->inWorld) return;
    c.proxy->order = ++registrations;
    if (Attach(c)) colliders.push_back(&c);
}

void PhysicsWorld::Impl::Remove(Collider& c) {
    if (!c.proxy->inWorld) return;
    Detach(c);
    colliders.erase(std::remove(colliders.begin(), colliders.end(), &c), colliders.end());
    std::erase_if(pairs, [&](const TriggerPair& pair) { return pair.a == &c || pair.b == &c; });
}

// Takes a collider out and puts it back with its current values, keeping its place and its
// trigger pairs.
void PhysicsWorld::Impl::Refresh(Collider& c) {
    if (!c.proxy->inWorld) return;
    Detach(c);
    // Only values that cannot be used, such as a pose that is not finite, get past this line. The
    // collider then leaves as in Remove, and later refreshes ignore it until it is added again.
    if (Attach(c)) return;
    colliders.erase(std::remove(colliders.begin(), colliders.end(), &c), colliders.end());
    std::erase_if(pairs, [&](const TriggerPair& pair) { return pair.a == &c || pair.b == &c; });
}

void PhysicsWorld::Impl::Add(Rigidbody& b) {
    BodyState& s = *b.state;
    if (s.inWorld || !UsablePose(b, b.GetTransform().Position(), b.GetTransform().Rotation(), s.badPose)) return;
    // Values loaded from scene data have not been through the setters.
    if (!Accept(b, b.mass, "mass", Range::Positive)) b.mass = 1;
    if (!Accept(b, b.drag, "drag", Range::NotNegative)) b.drag = 0;
    if (!Accept(b, b.angularDrag, "angular drag", Range::NotNegative)) b.angularDrag = 0.05f;
    // Refresh does nothing for a body that is not marked as in the world, so the mark comes first.
    // The pose is stored too, because Refresh builds the Bullet body from the stored pose and not
    // from the transform.
    s.inWorld = true;
    s.world = this;
    s.position = b.GetTransform().Position();
    s.rotation = b.GetTransform().Rotation();
    s.layer = b.Owner().Layer();
    bodies.push_back(&b);
    Refresh(b);
    // Colliders already in the world that now belong to this body move into its compound.
    std::vector<Collider*> regroup;
    // Collected first and refreshed afterwards, because Refresh can drop a collider whose values
    // have become unusable, which would shift the list under this loop.
    for (Collider* c : colliders)
        if (c->proxy->body != &b && c->AttachedRigidbody() == &b && !dynamic_cast<CharacterMover*>(c)) regroup.push_back(c);
    for (Collider* c : regroup) Refresh(*c);
}

// Takes the Bullet body out of the simulation, keeping its velocities.
void PhysicsWorld::Impl::TakeOut(BodyState& s) {
    if (!s.rigid) return;
    s.velocity = FromBt(s.rigid->getLinearVelocity());
    s.angularVelocity = FromBt(s.rigid->getAngularVelocity());
    dynamics.removeRigidBody(s.rigid.get());
    ++membership;
    s.rigid.reset();
}

void PhysicsWorld::Impl::Remove(Rigidbody& b) {
    BodyState& s = *b.state;
    if (!s.inWorld) return;
    TakeOut(s);
    s.compound.reset();
    s.inWorld = false;
    s.world = nullptr;
    bodies.erase(std::remove(bodies.begin(), bodies.end(), &b), bodies.end());
    // Its colliders stay in the world, now static or with the next body up.
    const std::vector<Collider*> attached = std::exchange(s.colliders, {});
    for (Collider* c : attached) {
        c->proxy->body = nullptr;
        Refresh(*c);
    }
}

// Rebuilds a body's compound and Bullet body from its colliders and settings.
void PhysicsWorld::Impl::Refresh(Rigidbody& b) {
    BodyState& s = *b.state;
    if (!s.inWorld) return;
    // The old Bullet body goes first, as it still points at the compound replaced below. TakeOut
    // also saves its velocities, which the new body gets, so a rebuild in mid-flight does not stop
    // a moving body.
    TakeOut(s);
    const btTransform pose = ToBt(s.position, s.rotation);
    s.compound = std::make_unique<btCompoundShape>();
    for (Collider* c : s.colliders) {
        if (c->isTrigger || !c->proxy->shape) continue;
        // A child's place is given in the body's frame: with the body at (10, 0, 0), unrotated,
        // and the collider at (12, 0, 0), the child sits at (2, 0, 0).
        s.compound->addChildShape(pose.inverse() * c->proxy->object.getWorldTransform(), c->proxy->shape.get());
    }
    const float mass = b.isKinematic ? 0.0f : b.mass;
    btVector3 inertia(0, 0, 0);
    // Mass 0 is how Bullet marks an object that forces do not move, so a kinematic body needs no
    // inertia. An empty compound has no shape to derive any from, and with zero inertia torque
    // does not turn the body.
    if (!b.isKinematic && s.compound->getNumChildShapes() > 0) s.compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s.compound.get(), inertia);
    info.m_startWorldTransform = pose;
    info.m_friction = 0.6f;
    s.rigid = std::make_unique<btRigidBody>(info);
    s.rigid->setUserPointer(&s);
    s.rigid->setUserIndex(BodyObject);
    // Stops Bullet from giving the body the world's gravity when it is added. Gravity is set for
    // each body instead, below and before each step, which is how useGravity can switch it off for
    // a single one.
    s.rigid->setFlags(s.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    s.rigid->setInterpolationWorldTransform(pose);
    const auto c = b.constraints;
    s.rigid->setLinearFactor(btVector3(HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                       HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                       HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    s.rigid->setAngularFactor(btVector3(HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                        HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                        HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    if (b.collisionDetectionMode != CollisionDetection::Discrete) {
        btVector3 lo, hi;
        s.compound->getAabb(btTransform::getIdentity(), lo, hi);
        const float extent = std::max(0.01f, 0.5f * (hi - lo).minAxis());
        s.rigid->setCcdMotionThreshold(extent);
        s.rigid->setCcdSweptSphereRadius(0.5f * extent);
    }
    // A moving body meets other moving bodies and everything solid. A kinematic one is switched to
    // Solid below, so it pushes moving bodies but never pairs with static colliders, movers or
    // other kinematic bodies.
    int group = MovingBody, mask = MovingBody | Solid;
    if (b.isKinematic) {
        // Mass 0 made it static; a kinematic body must stay awake so Bullet derives its velocities.
        s.rigid->setCollisionFlags((s.rigid->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
        group = Solid;
        mask = MovingBody;
        s.velocity = Vec3(0);
        s.angularVelocity = Vec3(0);
    }
    s.rigid->setLinearVelocity(ToBt(s.velocity));
    s.rigid->setAngularVelocity(ToBt(s.angularVelocity));
    dynamics.addRigidBody(s.rigid.get(), group, mask);
    ++membership;
    if (b.isKinematic) s.rigid->setActivationState(DISABLE_DEACTIVATION);
    s.rigid->setGravity(b.useGravity && !b.isKinematic ? ToBt(owner.settings.gravity) : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::SyncCollider(Collider& c) {
    ColliderProxy& p = *c.proxy;
    if (!p.inWorld) return;
    // Neither its object nor any above it has changed since the last look: nothing to do.
    const auto unchanged = [&] {
        // Moving a parent moves this collider too, so the walk goes up to the root. A version
        // equal to checkedAt has already been taken in; a higher one is a later change.
        for (const GameObject* o = &c.Owner(); o; o = o->Parent())
            if (o->GetTransform().Version() > p.checkedAt) return false;
        return true;
    };
    if (c.Layer() == p.layer && unchanged()) return;
    p.checkedAt = world.SceneVersion();
    if (c.GetTransform().LossyScale() != p.scale || c.Layer() != p.layer) {
        Refresh(c);
        return;
    }
    Vec3 position;
    Quat rotation;
    c.ShapePose(c.GetTransform(), position, rotation);
    if (!SamePose(position, rotation, p.position, p.rotation) && UsablePose(c, position, rotation, p.badPose))
        PlaceProxy(p, position, rotation);
}

// A collider whose values became unusable leaves the list as it is synced; the rest keep their order.
void PhysicsWorld::Impl::SyncColliders() {
    for (std::size_t i = 0; i < colliders.size();) {
        Collider* c = colliders[i];
        SyncCollider(*c);
        // Advances only if the same collider is still at this index. If it was dropped, the next
        // one has moved down into its place and is synced on the next round.
        if (i < colliders.size() && colliders[i] == c) ++i;
    }
}

void PhysicsWorld::Impl::SyncBody(Rigidbody& b) {
    BodyState& s = *b.state;
    if (!s.inWorld || !s.rigid) return;
    if (b.Owner().Layer() != s.layer) {
        s.layer = b.Owner().Layer();
        Refresh(b);
    }
    const Transform& t = b.GetTransform();
    const Vec3 position = t.Position();
    const Quat rotation = t.Rotation();
    // The stored pose is the last one synced in or written back, so a difference means that
    // something other than the simulation moved the transform.
    if (SamePose(position, rotation, s.position, s.rotation) || !UsablePose(b, position, rotation, s.badPose)) return;
    // Moved by hand: the body is placed there, without travelling.
    s.position = position;
    s.rotation = rotation;
    const btTransform pose = ToBt(position, rotation);
    s.rigid->setWorldTransform(pose);
    s.rigid->setInterpolationWorldTransform(pose);
    s.rigid->activate(true);
    dynamics.updateSingleAabb(s.rigid.get());
}

void PhysicsWorld::Impl::BeforeStep(Rigidbody& b, float step) {
    BodyState& s = *b.state;
    if (!s.rigid) return;
    btRigidBody& r = *s.rigid;
    const Vec3 target = s.movePosition.value_or(s.position);
    const Quat targetRotation = s.moveRotation.value_or(s.rotation);
    if (b.isKinematic) {
        // Bullet derives a kinematic body's velocities from where it was to where it is now.
        r.setInterpolationWorldTransform(ToBt(s.position, s.rotation));
        // Going from x = 0 to x = 0.1 in a step of 0.02 gives a speed of 5, which the bodies it
        // touches then feel.
        r.setWorldTransform(ToBt(target, targetRotation));
    } else {
        if (s.movePosition || s.moveRotation) {
            r.setWorldTransform(ToBt(target, targetRotation));
            r.setInterpolationWorldTransform(r.getWorldTransform());
        }
        if (s.impulse != Vec3(0)) r.applyCentralImpulse(ToBt(s.impulse));
        if (s.angularImpulse != Vec3(0)) r.applyTorqueImpulse(ToBt(s.angularImpulse));
        if (s.force != Vec3(0)) r.applyCentralForce(ToBt(s.force));
        if (s.torque != Vec3(0)) r.applyTorque(ToBt(s.torque));
        // Drag takes a share of the velocity: with a step of 0.02, a drag of 1 keeps 0.98 of it,
        // and a drag of 50 or more keeps nothing, the floor at 0 preventing a reversal. Impulses
        // are already in the velocity here; forces are not, as Bullet adds them during the step.
        r.setLinearVelocity(r.getLinearVelocity() * std::max(0.0f, 1 - step * b.drag));
        r.setAngularVelocity(r.getAngularVelocity() * std::max(0.0f, 1 - step * b.angularDrag));
        r.setGravity(b.useGravity ? ToBt(owner.settings.gravity) : btVector3(0, 0, 0));
        if (s.movePosition || s.moveRotation || s.impulse != Vec3(0) || s.force != Vec3(0) || s.torque != Vec3(0) ||
            s.angularImpulse != Vec3(0))
            r.activate(true);
    }
    // What was asked for counts for one step only. A kinematic body's forces and impulses are
    // dropped unused.
    s.force = s.torque = s.impulse = s.angularImpulse = Vec3(0);
    s.movePosition.reset();
    s.moveRotation.reset();
    dynamics.updateSingleAabb(&r);
}

void PhysicsWorld::Impl::WriteBack(Rigidbody& b) {
    BodyState& s = *b.state;
    const btTransform& pose = s.rigid->getWorldTransform();
    const Vec3 position = FromBt(pose.getOrigin());
    const Quat rotation = glm::normalize(FromBt(pose.getRotation()));
    if (SamePose(position, rotation, s.position, s.rotation)) return;
    Transform& t = b.GetTransform();
    t.SetPosition(position);
    t.SetRotation(rotation);
    // The transform may round what it was given; the next sync compares with what it holds.
    s.position = t.Position();
    s.rotation = t.Rotation();
    // The colliders' own objects are what queries and triggers see, so they follow the body at
    // once instead of waiting for the next sync.
    for (Collider* c : s.colliders) SyncCollider(*c);
}

void PhysicsWorld::Impl::AfterStep(Rigidbody& b, float /*step*/) {
    if (b.state->rigid) WriteBack(b);
}

// Bullet's collision detection pass, without its walk over every collision object for the active
// ones (those whose bounds it refreshes): the list is kept while no object joins or leaves, which
// holds without bodies, where only movers are active and stay so.
void PhysicsWorld::Impl::DetectCollisions() {
    // Equal counters mean that no object has joined or left since the list was made. Whatever adds
    // or removes an object must raise membership, or the list could keep a pointer to one that is
    // gone.
    if (activeAt != membership) {
        active.clear();
        const btCollisionObjectArray& objects = dynamics.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            if (objects[i]->isActive()) active.push_back(objects[i]);
        activeAt = membership;
    }
    for (btCollisionObject* o : active)
        if (o->isActive()) dynamics.updateSingleAabb(o);   // Bullet switches off a runaway one
    dynamics.computeOverlappingPairs();
    dispatcher.dispatchAllCollisionPairs(broadphase.getOverlappingPairCache(), dynamics.getDispatchInfo(), &dispatcher);
}

// The casts are needed because Bullet's contactPairTest is not const. It tests just these two
// objects, whatever their groups, so it works for a trigger and for a probe that was never added
// to the world.
bool PhysicsWorld::Impl::OverlapsSolid(const btCollisionObject& probe, const Collider& other) const {
    PenetrationCallback callback;
    auto& self = const_cast<btDiscreteDynamicsWorld&>(dynamics);
    self.contactPairTest(const_cast<btCollisionObject*>(&probe), &other.proxy->object, callback);
    return callback.overlapping;
}

void PhysicsWorld::Impl::UpdateTriggers() {
    // Even with no trigger left, a remaining pair still has to end, so the early way out needs
    // both to be empty.
    if (triggers == 0 && pairs.empty()) return;
    for (TriggerPair& pair : pairs) pair.seen = false;
    std::vector<std::size_t> fresh;
    // Finding the overlaps calls nobody back, so the list stays as it is meanwhile.
    for (Collider* t : colliders) {
        if (!t->isTrigger || !t->proxy->inWorld) continue;
        btVector3 lo, hi;
        t->proxy->object.getCollisionShape()->getAabb(t->proxy->object.getWorldTransform(), lo, hi);
        Candidates(broadphase, lo, hi, queryProxies);
        for (ColliderProxy* p : queryProxies) {
            Collider* o = p->collider;
            if (o == t || !owner.settings.LayersCollide(t->proxy->layer, p->layer)) continue;
            auto it = std::find_if(pairs.begin(), pairs.end(), [&](const TriggerPair& pair) {
                return (pair.a == t && pair.b == o) || (pair.a == o && pair.b == t);
            });
            if (it != pairs.end() && it->seen) continue;   // two triggers: met from the other side
            if (!OverlapsSolid(t->proxy->object, *o)) continue;
            if (it == pairs.end()) {
                pairs.push_back({t, o, true});
                fresh.push_back(pairs.size() - 1);
            } else {
                it->seen = true;
            }
        }
    }

    if (pairs.empty()) return;   // no overlaps now and none ending: nobody to call

    enum class Kind { Enter, Stay, Exit };
    struct Call {
        Kind kind;
        Ref<Collider> a, b;
    };
    std::vector<Call> calls;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const TriggerPair& pair = pairs[i];
        // A new pair gets an enter and a stay in the same step: overlapping in steps 1 and 2 and
        // apart in step 3 gives enter and stay, then stay, then exit.
        if (std::find(fresh.begin(), fresh.end(), i) != fresh.end()) calls.push_back({Kind::Enter, pair.a, pair.b});
        calls.push_back({pair.seen ? Kind::Stay : Kind::Exit, pair.a, pair.b});
    }
    // Finished pairs go before anyone is called, as a call-back may remove colliders and so change
    // the list. The calls were copied out for the same reason.
    std::erase_if(pairs, [](const TriggerPair& pair) { return !pair.seen; });

    auto deliver = [&](const Call& call, Collider& to, Collider& other) {
        for (Component* r : Receivers(to.Owner())) {
            // A call-back may switch either side off, which ends the pair at once.
            if (!to.IsRegistered() || !other.IsRegistered()) return;
            const Ref<Component> alive(r);
            if (!alive || !r->IsActiveAndEnabled()) continue;
            auto* receiver = dynamic_cast<TriggerReceiver*>(r);
            switch (call.kind) {
            case Kind::Enter: world.Guard(*r, "OnTriggerEnter", [&] { receiver->OnTriggerEnter(other); }); break;
            case Kind::Stay: world.Guard(*r, "OnTriggerStay", [&] { receiver->OnTriggerStay(other); }); break;
            case Kind::Exit: world.Guard(*r, "OnTriggerExit", [&] { receiver->OnTriggerExit(other); }); break;
            }
        }
    };
    for (const Call& call : calls) {
        Collider* a = call.a.Get();
        Collider* b = call.b.Get();
        if (!a || !b) continue;
        // An exit comes only for a pair whose sides are both still in the world.
        if (!a->IsRegistered() || !b->IsRegistered()) continue;
        deliver(call, *a, *b);
        if (a->IsRegistered() && b->IsRegistered()) deliver(call, *b, *a);
    }
}

bool PhysicsWorld::Impl::Accepts(const Collider& c, const QueryFilter& filter) const {
    if (&c == filter.ignore || !c.proxy->inWorld || !LayerMask::Contains(filter.layerMask, c.Layer())) return false;
    if (!c.isTrigger) return true;
    switch (filter.rule) {
    case TriggerRule::Ignore: return false;
    case TriggerRule::Collide: return true;
    case TriggerRule::UseSetting: break;
    }
    return owner.settings.queriesHitTriggers;
}

float PhysicsWorld::Impl::WorldReach(const Vec3& origin) const {
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    // The farthest corner is the farther bound on each axis.
    Vec3 far;
    // With bounds from -10 to 10 on each axis and the origin at (4, 0, 0), the far corner is (-10,
    // 10, 10), about 19.9 away, so the reach is about 20.9. This gives a query of infinite
    // distance a finite length.
    for (int i = 0; i < 3; ++i) far[i] = std::abs(hi[i] - origin[i]) >= std::abs(lo[i] - origin[i]) ? hi[i] : lo[i];
    return glm::length(far - origin) + 1;
}

void PhysicsWorld::Impl::FillHit(RaycastHit& hit, const Collider& c, const Vec3& point, const Vec3& normal, float distance,
                                 int triangle) const {
    hit = RaycastHit{};
    hit.collider = Ref<Collider>(const_cast<Collider*>(&c));
    hit.rigidbody = Ref<Rigidbody>(c.AttachedRigidbody());
    hit.gameObject = Ref<GameObject>(&c.Owner());
    hit.point = point;
    hit.normal = Math::Normalized(normal);
    hit.distance = distance;
    hit.triangleIndex = c.proxy->isMesh ? triangle : -1;
}

// ---------------------------------------------------------------- queries

namespace {

// Closest hit of a ray, skipping a collider that holds the origin (it is hit at the very start).
struct ClosestRay : btCollisionWorld::RayResultCallback {
    // Back faces are skipped, so a ray that comes from behind a mesh triangle passes through it.
    ClosestRay() {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Returning the fraction found so far tells Bullet to go on searching as if this hit had
        // not been there.
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
    btVector3 normal{0, 0, 0};
    int triangle = -1;
};

// Closest hit of a swept shape, skipping a collider it overlaps at its start (hit at the very start).
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
    const btCollisionObject* object = nullptr;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
    int triangle = -1;
};

// The returned function refers to both arguments and copies neither, so it must not outlive the
// query it serves.
auto Accepting(const PhysicsWorld::Impl& impl, const QueryFilter& filter) {
    return [&impl, &filter](const Collider& c) { return impl.Accepts(c, filter); };
}

bool ValidQuery(const char* what, const Vec3& origin, const Vec3& direction, float maxDistance) {
    if (!Math::IsFinite(origin) || !Math::IsFinite(direction) || std::isnan(maxDistance)) {
        Log::Error(std::string(what) + " refused: its origin, direction or distance is not a number");
        return false;
    }
    return true;
}

// The stretch a ray query covers: along its direction, as far as asked or as the world reaches.
struct RaySpan {
    Vec3 dir;
    float length;
    btVector3 from, to;
};

std::optional<RaySpan> SpanOf(const PhysicsWorld::Impl& impl, const char* what, const Vec3& origin, const Vec3& direction,
                              float maxDistance) {
    if (!ValidQuery(what, origin, direction, maxDistance)) return std::nullopt;
    const Vec3 dir = Math::Normalized(direction);
    if (dir == Vec3(0) || maxDistance <= 0) return std::nullopt;
    const float length = std::min(maxDistance, impl.WorldReach(origin));
    return RaySpan{dir, length, ToBt(origin), ToBt(origin + dir * length)};
}

// A ray against a box as its collider sizes it, with sharp edges (Bullet rounds them by its margin of
// at most 5 mm): where the ray enters it and the face's outward normal. A box that holds the origin,
// or has it on its surface, is not hit.
bool RayEntersBox(const Vec3& origin, const Vec3& dir, float length, const Vec3& center, const Quat& rotation,
                  const Vec3& half, float& enter, Vec3& normal) {
    // Works in the box's own frame, where the faces lie at plus and minus half on each axis. The
    // ray is inside the box where its stretches between the three pairs of faces overlap, that is
    // from the last entry to the first exit.
    const Quat toLocal = glm::conjugate(rotation);
    const Vec3 o = toLocal * (origin - center);
    const Vec3 d = toLocal * dir;
    enter = -Infinity;
    float exit = length;
    int axis = -1;
    // Take a box of half size 1 at the centre, the origin at (-5, 0, 0) and the direction (1, 0,
    // 0). X gives near 4 and far 6; Y and Z are parallel and lie between their faces. So enter is
    // 4 and the local normal (-1, 0, 0). With a length of 3, exit is 3 and the box is out of
    // reach.
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        float near = (-half[i] - o[i]) / d[i], far = (half[i] - o[i]) / d[i];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            axis = i;
        }
        exit = std::min(exit, far);
        if (enter > exit) return false;
    }
    if (axis < 0 || enter <= 0) return false;
    Vec3 local(0);
    local[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    normal = rotation * local;
    return true;
}

// Walks the broadphase along a ray as Bullet's own ray test does (the same bounds in the same order),
// giving every collider the filter accepts to `visit`.
template <class Visit>
struct RayWalk final : btBroadphaseRayCallback {
    // The whole walk happens in this constructor, so whatever visit writes to must be ready before
    // the object is made.
    RayWalk(const RaySpan& span, PhysicsWorld::Impl& impl, const QueryFilter& filter, Visit visit)
        : impl(impl), filter(filter), visit(visit) {
        const btVector3 dir = (span.to - span.from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(span.to - span.from);
        impl.broadphase.rayTest(span.from, span.to, *this);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const ColliderProxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (p && impl.Accepts(*p->collider, filter)) visit(*p);
        return true;
    }
    const PhysicsWorld::Impl& impl;
    const QueryFilter& filter;
    Visit visit;
};

// The closest hit of a ray over the colliders its walk met, in walk order, as Bullet's ray test
// finds it: the least fraction, the first met of equals. A box is met exactly, without Bullet's
// iterative convex cast; another shape is left out when its bounds begin beyond the nearest box hit
// (by more than the convex cast's tolerance), since it cannot be the closest then.
struct ClosestOnRay {
    ClosestOnRay(const RaySpan& span, const std::vector<ColliderProxy*>& onRay) : span(span) {
        from.setIdentity();
        from.setOrigin(span.from);
        to.setIdentity();
        to.setOrigin(span.to);
        float nearestBox = span.length;
        for (const ColliderProxy* p : onRay) {
            float enter = 0;
            Vec3 normal;
            if (Box(*p, enter, normal)) nearestBox = std::min(nearestBox, enter);
        }
        for (const ColliderProxy* p : onRay) {
            float enter = 0;
            Vec3 normal;
            auto* object = const_cast<btCollisionObject*>(&p->object);
            if (IsBox(*p)) {
                if (!Box(*p, enter, normal)) continue;
                const float fraction = enter / span.length;
                // Equal fractions keep the hit met first. A box entered exactly at the ray's end
                // has fraction 1 and is no hit, since the closest fraction starts at 1.
                if (fraction >= result.m_closestHitFraction) continue;
                btCollisionWorld::LocalRayResult hit(object, nullptr, ToBt(normal), fraction);
                result.addSingleResult(hit, true);
            } else if (BoundsEntry(*p) <= nearestBox + CastTolerance) {
                btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(), object->getWorldTransform(),
                                                result);
            }
        }
    }
    static bool IsBox(const ColliderProxy& p) { return p.object.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE; }
    bool Box(const ColliderProxy& p, float& enter, Vec3& normal) const {
        if (!IsBox(p)) return false;
        const auto* box = static_cast<const btBoxShape*>(p.object.getCollisionShape());
        return RayEntersBox(FromBt(span.from), span.dir, span.length, p.position, p.rotation,
                            FromBt(box->getHalfExtentsWithMargin()), enter, normal);
    }
    // No point of the ray nearer than this lies within the collider's bounds, and so on its shape.
    float BoundsEntry(const ColliderProxy& p) const {
        const btBroadphaseProxy* bounds = p.object.getBroadphaseHandle();
        float enter = 0;
        // On each axis the smaller quotient is where the ray reaches the nearer bound, and it is
        // inside the bounds no sooner than the latest of these: 3 on X and 5 on Y give 5. Skipping
        // a parallel axis can make the result too small, never too large, so no closer hit is
        // lost.
        for (int i = 0; i < 3; ++i) {
            const float d = span.dir[i];
            if (d == 0) continue;
            const float o = span.from[i];
            enter = std::max(enter, std::min((bounds->m_aabbMin[i] - o) / d, (bounds->m_aabbMax[i] - o) / d));
        }
        return enter;
    }
    // Bullet's convex cast stops within a fraction of a millimetre of a surface; a centimetre is ample.
    static constexpr float CastTolerance = 0.01f;

    const RaySpan& span;
    btTransform from, to;
    ClosestRay result;
};

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, TriggerRule rule) const {
    return Raycast(origin, direction, hit, maxDistance, QueryFilter{layerMask, rule, nullptr});
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           const QueryFilter& filter) const {
    const std::optional<RaySpan> span = SpanOf(*impl, "Raycast", origin, direction, maxDistance);
    if (!span) return false;
    // The shared list saves an allocation for each ray, but it means that even a const query
    // writes to the world's state, so two must not run at once.
    std::vector<ColliderProxy*>& onRay = impl->queryProxies;
    onRay.clear();
    RayWalk walk(*span, *impl, filter, [&](const ColliderProxy& p) { onRay.push_back(const_cast<ColliderProxy*>(&p)); });
    const ClosestOnRay closest(*span, onRay);
    const ClosestRay& result = closest.result;
    if (!result.m_collisionObject) return false;
    const Collider& c = *ProxyOf(result.m_collisionObject)->collider;
    const float distance = result.m_closestHitFraction * span->length;
    impl->FillHit(hit, c, origin + span->dir * distance, FromBt(result.normal), distance, result.triangle);
    return true;
}

bool PhysicsWorld::RayReachesObject(const Vec3& origin, const Vec3& direction, float maxDistance, const QueryFilter& filter,
                                    const GameObject& object) const {
    const std::optional<RaySpan> span = SpanOf(*impl, "RayReachesObject", origin, direction, maxDistance);
    if (!span) return true;
    std::vector<ColliderProxy*>& onRay = impl->queryProxies;
    onRay.clear();
    bool others = false;
    RayWalk walk(*span, *impl, filter, [&](const ColliderProxy& p) {
        onRay.push_back(const_cast<ColliderProxy*>(&p));
        others = others || &p.collider->Owner() != &object;
    });
    // Only the object's own colliders on the way: the ray hits one of them or nothing.
    if (!others) return true;
    const btCollisionObject* first = ClosestOnRay(*span, onRay).result.m_collisionObject;
    // Hitting nothing counts as reaching the object. Otherwise the nearest collider must sit on
    // the object itself; one on a child of it does not count.
    return !first || &ProxyOf(first)->collider->Owner() == &object;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                              std::uint32_t layerMask, TriggerRule rule) const {
    return SphereCast(origin, radius, direction, hit, maxDistance, QueryFilter{layerMask, rule, nullptr});
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                              const QueryFilter& filter) const {
    if (!ValidQuery("SphereCast", origin, direction, maxDistance)) return false;
    if (!Math::IsFinite(radius) || radius < 0) {
        Log::Error("SphereCast refused: radius " + FormatNumber(radius) + " is not a number of 0 or more");
        return false;
    }
    // A sphere of no size is a ray.
    if (radius == 0) return Raycast(origin, direction, hit, maxDistance, filter);
    const Vec3 dir = Math::Normalized(direction);
    if (dir == Vec3(0) || maxDistance <= 0) return false;
    const float length = std::min(maxDistance, impl->WorldReach(origin) + radius);
    const btSphereShape sphere(radius);
    Filtered<ClosestSweep, decltype(Accepting(*impl, filter))> callback(Accepting(*impl, filter));
    impl->dynamics.convexSweepTest(&sphere, ToBt(origin, Math::Identity()), ToBt(origin + dir * length, Math::Identity()),
                                   callback);
    if (!callback.object) return false;
    const Collider& c = *ProxyOf(callback.object)->collider;
    // The distance is how far the centre travelled, not how far off the hit point is: a sphere of
    // radius 1 sent straight at a wall 5 away has a distance of 4.
    impl->FillHit(hit, c, FromBt(callback.point), FromBt(callback.normal), callback.m_closestHitFraction * length,
                  callback.triangle);
    return true;
}

namespace {

bool UsableSphere(const char* what, const Vec3& center, float radius) {
    if (Math::IsFinite(center) && Math::IsFinite(radius) && radius > 0) return true;
    Log::Error(std::string(what) + " refused: its centre or radius is not a usable number");
    return false;
}

// The sphere an overlap query tests colliders against.
struct SphereProbe {
    // The object points at the sphere member beside it, so a probe must stay where it was made and
    // not be copied or moved.
    SphereProbe(const Vec3& center, float radius) : sphere(radius) {
        object.setCollisionShape(&sphere);
        object.setWorldTransform(ToBt(center, Math::Identity()));
    }
    btSphereShape sphere;
    btCollisionObject object;
};

// Whether a box and a sphere meet, touching included.
bool BoxMeetsSphere(const btVector3& lo, const btVector3& hi, const btVector3& center, float radius) {
    // Clamping the centre to the box gives the box's nearest point. With a box from 0 to 1 on each
    // axis and the centre at (2, 1, 0.5), that is (1, 1, 0.5), at squared distance 1: radius 1
    // meets it, radius 0.9 does not, as 0.81 is less than 1.
    const btVector3 nearest(std::clamp(center.x(), lo.x(), hi.x()), std::clamp(center.y(), lo.y(), hi.y()),
                            std::clamp(center.z(), lo.z(), hi.z()));
    return (nearest - center).length2() <= radius * radius;
}

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, const QueryFilter& filter) const {
    std::vector<Collider*> out;
    if (!UsableSphere("OverlapSphere", center, radius)) return out;
    OverlapSphereCandidates(center, radius, filter, out);
    const SphereProbe probe(center, radius);
    // The candidates were chosen by their bounds, so each now has its shape tested. Mere touching
    // does not count here, though the candidate test lets it through.
    std::erase_if(out, [&](const Collider* c) { return !impl->OverlapsSolid(probe.object, *c); });
    return out;
}

void PhysicsWorld::OverlapSphereCandidates(const Vec3& center, float radius, const QueryFilter& filter,
                                           std::vector<Collider*>& out) const {
    out.clear();
    if (!UsableSphere("OverlapSphereCandidates", center, radius)) return;
    const btVector3 at = ToBt(center), reach(radius, radius, radius);
    Candidates(impl->broadphase, at - reach, at + reach, impl->queryProxies);
    for (const ColliderProxy* p : impl->queryProxies) {
        const btBroadphaseProxy* bounds = p->object.getBroadphaseHandle();
        if (impl->Accepts(*p->collider, filter) && BoxMeetsSphere(bounds->m_aabbMin, bounds->m_aabbMax, at, radius))
            out.push_back(p->collider);
    }
}

bool PhysicsWorld::IsOverlapSphereCandidate(const Collider& collider, const Vec3& center, float radius,
                                            const QueryFilter& filter) const {
    if (!UsableSphere("IsOverlapSphereCandidate", center, radius)) return false;
    // Attach sets a proxy's world and Detach clears it, so this also turns away a collider of
    // another world or of none, whose bounds are not in this broadphase.
    if (!collider.proxy || collider.proxy->world != impl.get() || !impl->Accepts(collider, filter)) return false;
    const btBroadphaseProxy* bounds = collider.proxy->object.getBroadphaseHandle();
    return BoxMeetsSphere(bounds->m_aabbMin, bounds->m_aabbMax, ToBt(center), radius);
}

bool PhysicsWorld::OverlapsSphere(const Collider& collider, const Vec3& center, float radius) const {
    if (!UsableSphere("OverlapsSphere", center, radius) || collider.proxy->world != impl.get()) return false;
    return impl->OverlapsSolid(SphereProbe(center, radius).object, collider);
}

// ---------------------------------------------------------------- the system

PhysicsWorld::PhysicsWorld(World& world, PhysicsSettings settingsIn)
    : System(world), settings(std::move(settingsIn)), impl(std::make_unique<Impl>(*this, world)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const Vec3& value) {
    if (!Math::IsFinite(value)) {
        Log::Error("Gravity refused: it is not a finite vector");
        return;
    }
    // Bodies do not take their gravity from the Bullet world; BeforeStep gives each one the value
    // stored here, so a change takes effect on the next step.
    settings.gravity = value;
    impl->dynamics.setGravity(ToBt(value));
}

float PhysicsWorld::StepLength() const { return world.GetTime().FixedDeltaTime(); }

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    settings.SetLayersCollide(a, b, collide);
    // Pairs the matrix now forbids must go, and new ones be found: put everything back in.
    const std::vector<Collider*> all = impl->colliders;
    // Goes over a copy, since Refresh may drop a collider from the world's list. This also
    // rebuilds the bodies of non-trigger colliders, but a body without any would be missed, hence
    // the second loop.
    for (Collider* c : all) impl->Refresh(*c);
    const std::vector<Rigidbody*> bodies = impl->bodies;
    for (Rigidbody* r : bodies) impl->Refresh(*r);
}

void PhysicsWorld::SyncTransforms() {
    // Nothing in the world has moved, been re-parented or changed layer since the last sync.
    const std::uint64_t scene = world.SceneVersion();
    if (scene == impl->syncedScene) return;
    const std::vector<Rigidbody*> bodies = impl->bodies;
    for (Rigidbody* b : bodies) impl->SyncBody(*b);
    impl->SyncColliders();
    // Stores the version read at the start, so a change made while syncing is looked at next time.
    impl->syncedScene = scene;
}

std::size_t PhysicsWorld::ColliderCount() const { return impl->colliders.size(); }

std::uint64_t PhysicsWorld::Version() const { return impl->version; }

TriangleSoup PhysicsWorld::StaticGeometry(std::uint32_t layerMask) const {
    TriangleSoup soup;
    for (const Collider* c : impl->colliders) {
        if (c->isTrigger || !LayerMask::Contains(layerMask, c->proxy->layer) || dynamic_cast<const CharacterMover*>(c))
            continue;
        const Rigidbody* body = c->proxy->body;
        // A body moved by forces has no lasting place, so its colliders are left out; those of a
        // kinematic body are kept where they stand now.
        if (body && !body->IsKinematic()) continue;
        c->AppendTriangles(soup.vertices, soup.indices);
        // Each source is recorded with the end of its indices: colliders that add 36 and then 12
        // get 36 and 48, so the second owns indices 36 to 47.
        soup.sources.push_back({c->Owner().Path(), soup.indices.size()});
    }
    return soup;
}

void PhysicsWorld::OnPhysicsStep(float step) {
    SyncTransforms();
    const std::vector<Rigidbody*> bodies = impl->bodies;
    // Reading the flag clears it, so static colliders that moved or left wake the sleeping bodies
    // once.
    if (std::exchange(impl->wakeBodies, false))
        for (Rigidbody* b : bodies)
            if (!b->IsKinematic()) b->state->rigid->activate(true);
    for (Rigidbody* b : bodies) impl->BeforeStep(*b, step);
    // Without bodies nothing in a step moves or collides; of Bullet's step only the broadphase's
    // update has an effect (on the order in which queries meet bounds), and it is kept as the step
    // would make it.
    if (bodies.empty()) impl->DetectCollisions();
    else impl->dynamics.stepSimulation(step, 0, step);
    // Poses are written back before triggers are looked at, so a receiver finds transforms and
    // colliders where this step left them.
    for (Rigidbody* b : bodies) impl->AfterStep(*b, step);
    impl->UpdateTriggers();
}

// Takes in what changed after the last physics step, so that later queries meet current poses.
void PhysicsWorld::OnEndOfFrame() { SyncTransforms(); }

}  // namespace Engine
