#pragma once
// Inside the physics part only: the Bullet objects behind colliders and bodies, and the world's
// state. Every collider has its own collision object, used by queries and triggers; a static one
// also takes part in the simulation, while the colliders of a body join the body's compound shape.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace Engine::Detail {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// Broadphase groups: which collision objects the simulation pairs. Queries choose for themselves.
enum Group : int {
    MovingBody = 1,    // a dynamic body's compound
    Solid = 2,         // a static collider, a kinematic body's compound, a character mover
};

// What a collision object's user index says it is.
enum ObjectKind : int {
    ColliderObject = 1,
    BodyObject = 2,
};

struct ColliderProxy {
    explicit ColliderProxy(Collider& c) : collider(&c) {}

    Collider* collider;
    PhysicsWorld::Impl* world = nullptr;   // while registered
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
    Vec3 scale{1};            // the scale the shape was built for
    Vec3 position{0};         // the pose last given to the object
    Quat rotation{1, 0, 0, 0};
    int layer = 0;
    std::uint64_t order = 0;     // registration order, for call-backs and results in a fixed order
    std::uint64_t checkedAt = 0; // the scene version when its object's transform and layer were last looked at
    Rigidbody* body = nullptr;   // the body whose compound holds the shape
    bool inWorld = false;
    bool isMesh = false;         // hits report a triangle index
    bool countedTrigger = false; // counted in the world's triggers
    bool badPose = false;        // its object's pose was not finite, and it said so
};

inline ColliderProxy* ProxyOf(const btCollisionObject* o) {
    return o && o->getUserIndex() == ColliderObject ? static_cast<ColliderProxy*>(o->getUserPointer()) : nullptr;
}

// A collider, body or mover without a physics world says so once per world.
void ReportMissingWorld(const Component& c);

// The collider objects whose bounds meet a box, in registration order; into out (cleared first)
// where a caller keeps its buffer from query to query.
std::vector<ColliderProxy*> Candidates(btBroadphaseInterface& broadphase, const btVector3& lo, const btVector3& hi);
void Candidates(btBroadphaseInterface& broadphase, const btVector3& lo, const btVector3& hi,
                std::vector<ColliderProxy*>& out);

struct BodyState {
    PhysicsWorld::Impl* world = nullptr;   // while registered
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<Collider*> colliders;   // solid colliders in the compound, in attach order
    Vec3 velocity{0};                   // kept while the body is outside a world
    Vec3 angularVelocity{0};
    Vec3 force{0}, torque{0};           // summed until the next step, world axes
    Vec3 impulse{0}, angularImpulse{0};
    std::optional<Vec3> movePosition;
    std::optional<Quat> moveRotation;
    Vec3 position{0};                   // the pose last synced with the object
    Quat rotation{1, 0, 0, 0};
    int layer = 0;
    bool inWorld = false;
    bool badPose = false;
};

// A pose Bullet may be given; otherwise the owner says so, once until its pose is usable again.
bool UsablePose(const Component& owner, const Vec3& position, const Quat& rotation, bool& reported);

// A value a setter may take; otherwise the owner logs that it refused it.
enum class Range { Positive, NotNegative };
bool Accept(const Component& owner, float value, const char* what, Range range);
bool Accept(const Component& owner, const Vec3& value, const char* what);

// A Bullet query call-back that considers only the collider objects a predicate accepts.
template <class Callback, class Accepts>
struct Filtered final : Callback {
    template <class... Args>
    explicit Filtered(Accepts accepts, Args&&... args) : Callback(std::forward<Args>(args)...), accepts(std::move(accepts)) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderProxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return p && accepts(*p->collider);
    }
    Accepts accepts;
};

struct TriggerPair {
    Collider* a;   // a is a trigger; b may be one too
    Collider* b;
    bool seen;     // overlapping at this step
};

}  // namespace Engine::Detail

namespace Engine {

struct PhysicsWorld::Impl {
    Impl(PhysicsWorld& owner, World& world);
    ~Impl();

    PhysicsWorld& owner;
    World& world;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btOverlapFilterCallback> pairFilter;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<Collider*> colliders;   // registration order
    std::uint64_t registrations = 0;
    std::vector<Rigidbody*> bodies;
    std::vector<Detail::TriggerPair> pairs;
    std::size_t triggers = 0;   // trigger colliders in the world
    // Grows whenever a collision object or body joins or leaves Bullet's world; `active` holds the
    // objects that were active at `activeAt`.
    std::uint64_t membership = 0, activeAt = ~std::uint64_t{0};
    std::vector<btCollisionObject*> active;
    std::vector<Detail::ColliderProxy*> queryProxies;   // the broadphase buffer of queries, kept from one to the next
    // Grows whenever a collider joins, leaves or moves: a mover that has not moved since its last
    // clean move, in a world whose version is unchanged, cannot overlap anything.
    std::uint64_t version = 0;
    // The scene version of the last full sync: while it stands, nothing has moved.
    std::uint64_t syncedScene = 0;
    // A static collider moved or left: sleeping bodies are woken before the next step, since
    // Bullet would leave them resting on what is no longer there.
    bool wakeBodies = false;

    // Registration.
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    bool Attach(Collider& c);
    void Detach(Collider& c);
    void Refresh(Collider& c);
    void RebuildShape(Collider& c);
    void Refresh(Rigidbody& b);
    void TakeOut(Detail::BodyState& s);

    // Pose syncing.
    void SyncCollider(Collider& c);
    void SyncColliders();
    void SyncBody(Rigidbody& b);
    void WriteBack(Rigidbody& b);
    void PlaceProxy(Detail::ColliderProxy& p, const Vec3& position, const Quat& rotation);

    // Simulation and triggers.
    void BeforeStep(Rigidbody& b, float step);
    void AfterStep(Rigidbody& b, float step);
    void UpdateTriggers();
    void DetectCollisions();

    // Queries.
    bool Accepts(const Collider& c, const QueryFilter& filter) const;
    bool OverlapsSolid(const btCollisionObject& probe, const Collider& other) const;
    float WorldReach(const Vec3& origin) const;
    void FillHit(RaycastHit& hit, const Collider& c, const Vec3& point, const Vec3& normal, float distance,
                 int triangle) const;
};

}  // namespace Engine
