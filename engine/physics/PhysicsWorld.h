#pragma once
// The physics world, a system of the World: collision world and simulation over Bullet, queries,
// trigger call-backs. Added with world.AddSystem<PhysicsWorld>(settings); components find it with
// GetWorld().GetSystem<PhysicsWorld>(). The contract is written down in docs/physics.md.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/scene/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

inline constexpr float Infinity = std::numeric_limits<float>::infinity();

struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;     // the collider's attached body, if any
    Ref<GameObject> gameObject;   // the collider's own object
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    // For a mesh collider, the triangle's index within the whole mesh; -1 for other shapes.
    int triangleIndex = -1;
};

// Which trigger volumes a query sees.
enum class TriggerRule {
    UseSetting,   // PhysicsSettings::queriesHitTriggers
    Ignore,
    Collide,
};

// What a query may hit.
struct QueryFilter {
    std::uint32_t layerMask = PhysicsSettings::DefaultRaycastLayers;
    TriggerRule rule = TriggerRule::UseSetting;
    const Collider* ignore = nullptr;   // e.g. the caller's own character mover
};

// World-space triangles, for building a navigation mesh, and the objects they came from.
struct TriangleSoup {
    struct Source {
        std::string object;      // its path
        std::size_t indexEnd;    // its triangles end here in `indices`
    };
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    std::vector<Source> sources;
};

class PhysicsWorld final : public System {
public:
    PhysicsWorld(World& world, PhysicsSettings settings = {});
    ~PhysicsWorld() override;

    const PhysicsSettings& Settings() const { return settings; }
    Vec3 Gravity() const { return settings.gravity; }
    void SetGravity(const Vec3& value);
    // The physics step length, as the world's time gives it.
    float StepLength() const;
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const { return settings.LayersCollide(a, b); }

    // Closest hit along a ray. A zero or non-finite direction hits nothing; a collider that
    // contains the origin is not hit.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = Infinity,
                 std::uint32_t layerMask = PhysicsSettings::DefaultRaycastLayers,
                 TriggerRule rule = TriggerRule::UseSetting) const;
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 const QueryFilter& filter) const;
    // Closest hit of a swept sphere; distance is how far the sphere travelled. A collider the
    // sphere overlaps at its start is not hit.
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                    float maxDistance = Infinity, std::uint32_t layerMask = PhysicsSettings::DefaultRaycastLayers,
                    TriggerRule rule = TriggerRule::UseSetting) const;
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                    const QueryFilter& filter) const;
    // Every collider that a sphere overlaps, in registration order.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, const QueryFilter& filter = {}) const;
    // Whether Raycast with these arguments hits one of the object's colliders or nothing, in one walk
    // of the broadphase: no exact test at all when only the object's own bounds lie on the way.
    bool RayReachesObject(const Vec3& origin, const Vec3& direction, float maxDistance, const QueryFilter& filter,
                          const GameObject& object) const;
    // OverlapSphere in two halves, for callers with cheaper tests of their own to run in between.
    // The broadphase half fills out (cleared first), in registration order, with every collider the
    // filter accepts whose bounds meet the sphere: OverlapSphere's result and possibly more, never
    // fewer. The exact half decides one of them as OverlapSphere does.
    void OverlapSphereCandidates(const Vec3& center, float radius, const QueryFilter& filter,
                                 std::vector<Collider*>& out) const;
    bool OverlapsSphere(const Collider& collider, const Vec3& center, float radius) const;
    // Whether OverlapSphereCandidates with these arguments lists the collider, for callers that ask
    // about one object's colliders.
    bool IsOverlapSphereCandidate(const Collider& collider, const Vec3& center, float radius,
                                  const QueryFilter& filter) const;

    // The triangles of every enabled solid collider without a dynamic body, on the given layers.
    TriangleSoup StaticGeometry(std::uint32_t layerMask = LayerMask::All) const;

    // Brings every collider and body to its object's transform now. It also happens before each
    // simulation step and at the end of each frame.
    void SyncTransforms();

    std::size_t ColliderCount() const;
    // Grows whenever a collider joins, leaves, moves or changes shape in the physics world: a query
    // asked again with the same inputs at the same version gives the same answer. Transforms and
    // layers count once they are synced.
    std::uint64_t Version() const;

    void OnPhysicsStep(float step) override;
    void OnEndOfFrame() override;

    // The Bullet side, for the physics part's own components and benchmarks only.
    struct Impl;
    Impl& Internal() const { return *impl; }

private:
    PhysicsSettings settings;
    std::unique_ptr<Impl> impl;
};

}  // namespace Engine
