/*
 * Walks one object along a Detour corridor. Setting a destination merely stores it; Step then
 * checks whether the object was moved from outside, plans the waiting request, moves, measures the
 * path again and turns. The corners measured at the end of one step steer the next, so code that
 * changes the corridor must refresh or clear them. The stored position must match the object's
 * transform after each move, or the next step takes the gap for outside movement and joins again.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"

namespace Engine {

namespace {
// A corner closer than this is already reached; the next one steers.
constexpr float CornerReached = 0.01f;
// A larger gap between the object and the agent means someone moved the object.
constexpr float MovedFromOutside = 1.0e-3f;
}  // namespace

struct NavMeshAgent::Path {
    explicit Path(int maxPolygons)
        : search(static_cast<std::size_t>(maxPolygons)), corners(3 * (static_cast<std::size_t>(maxPolygons) + 2)) {
        corridor.init(maxPolygons);
    }
    dtPathCorridor corridor;
    std::vector<dtPolyRef> search;   // the polygons a path search returns
    std::vector<float> corners;      // the straight path from the agent to the end, x y z per point
    int cornerCount = 0;
    int CornerCapacity() const { return static_cast<int>(corners.size() / 3); }
    Vec3 Corner(int i) const { return glm::make_vec3(&corners[3 * static_cast<std::size_t>(i)]); }
};

NavMeshAgent::NavMeshAgent() = default;
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::Fields(FieldVisitor& f) {
    f.Field("speed", speed);
    f.Field("angularSpeed", angularSpeed);
    f.Field("acceleration", acceleration);
    f.Field("stoppingDistance", stoppingDistance);
}

void NavMeshAgent::OnEnable() {
    system = GetWorld().GetSystem<NavigationSystem>();
    if (!system) {
        Log::Error(DisplayName() + ": the world has no navigation system; the agent stays off the mesh");
        return;
    }
    // Register joins the mesh at once, and Join writes through path, so path must exist first. It
    // survives a disable and is reused.
    if (!path) path = std::make_unique<Path>(system->Settings().maxPathPolygons);
    system->Register(*this);
}

void NavMeshAgent::OnDisable() {
    // The agent leaves the mesh: whatever it planned names polygons that may be gone when it returns.
    ResetPath();
    velocity = Vec3(0);
    onMesh = false;
    if (system) system->Unregister(*this);
    system = nullptr;
}

bool NavMeshAgent::IsOnNavMesh() const {
    return system && system->HasMesh() && onMesh;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!Math::IsFinite(target)) {
        Log::Warning(DisplayName() + ": the destination is not finite; it is ignored");
        return false;
    }
    if (!IsOnNavMesh()) {
        Log::Error(DisplayName() + ": a destination needs an active agent on the navigation mesh");
        return false;
    }
    Vec3 onMeshPoint;
    if (!system->Mesh()->FindNearest(target, system->Settings().placementExtents, onMeshPoint)) return false;
    // Join and a partial plan overwrite destination; requested keeps the goal so that Rejoin can
    // plan it again.
    requested = onMeshPoint;
    destination = onMeshPoint;
    pending = true;
    return true;
}

bool NavMeshAgent::Warp(const Vec3& to) {
    if (!Math::IsFinite(to)) {
        Log::Warning(DisplayName() + ": the warp position is not finite; it is ignored");
        return false;
    }
    // Join leaves pending alone, so without this an old request would be planned from the new
    // place.
    ResetPath();
    velocity = Vec3(0);
    if (system) {
        Join(to);
        return onMesh;
    }
    // Not enabled: only the object moves; the agent joins the mesh there when it is enabled.
    const NavigationSystem* nav = GetWorld().GetSystem<NavigationSystem>();
    Vec3 placed = to;
    const bool found = nav && nav->HasMesh() && nav->Mesh()->FindNearest(to, nav->Settings().placementExtents, placed);
    GetTransform().SetPosition(placed);
    position = placed;
    destination = placed;
    return found;
}

// Velocity stays as it is, so Move brakes the agent over the next steps. The corridor shrinks to
// its first polygon.
void NavMeshAgent::ResetPath() {
    pending = false;
    hasPath = false;
    remaining = 0;
    status = NavPathStatus::Invalid;
    destination = position;
    if (!path) return;
    path->cornerCount = 0;
    if (IsOnNavMesh()) path->corridor.reset(path->corridor.getFirstPoly(), glm::value_ptr(position));
}

void NavMeshAgent::SetVelocity(const Vec3& value) {
    if (!Math::IsFinite(value)) {
        Log::Warning(DisplayName() + ": the velocity is not finite; it is ignored");
        return;
    }
    velocity = value;
}

// Needs system and path set. With no polygon near, the agent is off the mesh, but the object and
// position are still written.
void NavMeshAgent::Join(const Vec3& at) {
    Vec3 placed = at;
    const NavMesh* mesh = system->Mesh();
    const NavPolyRef ref = mesh ? mesh->FindNearest(at, system->Settings().placementExtents, placed) : 0;
    onMesh = ref != 0;
    hasPath = false;
    remaining = 0;
    path->cornerCount = 0;
    if (onMesh) path->corridor.reset(ref, glm::value_ptr(placed));
    GetTransform().SetPosition(placed);
    position = placed;
    destination = placed;
}

void NavMeshAgent::Rejoin() {
    // Read before Join, which clears hasPath. The goal survives only if the agent lands on a mesh:
    // replacing the mesh directly can keep it, clearing it first loses it.
    const bool hadGoal = hasPath || pending;
    Join(GetTransform().Position());
    pending = hadGoal && onMesh;
    if (pending) destination = requested;
}

void NavMeshAgent::Step(float dt) {
    if (glm::distance(GetTransform().Position(), position) > MovedFromOutside) Rejoin();
    if (!IsOnNavMesh()) return;
    if (pending) {
        Plan();
        // Move steers by the corners and remaining, which still describe the old path, or none,
        // until this runs.
        if (hasPath) RefreshRemaining();
    }
    if (!Move(dt)) return;
    if (hasPath) RefreshRemaining();
    Turn(dt);
}

void NavMeshAgent::Plan() {
    pending = false;
    hasPath = false;
    status = NavPathStatus::Invalid;
    const NavMesh& mesh = *system->Mesh();
    Vec3 goal;
    const NavPolyRef endRef = mesh.FindNearest(requested, system->Settings().placementExtents, goal);
    int count = 0;
    const dtStatus found =
        endRef ? mesh.Query().findPath(path->corridor.getFirstPoly(), endRef, path->corridor.getPos(), glm::value_ptr(goal),
                                       &mesh.Filter(), path->search.data(), &count, static_cast<int>(path->search.size()))
               : DT_FAILURE;
    if (dtStatusFailed(found) || count == 0) {
        destination = position;
        return;
    }
    // A search that could not reach the goal ends at the nearest polygon it reached.
    const dtPolyRef last = path->search[static_cast<std::size_t>(count) - 1];
    Vec3 end = goal;
    // On a partial path the goal lies outside the last polygon, so the point of that polygon
    // closest to the goal becomes the end.
    if (last != endRef) mesh.Query().closestPointOnPoly(last, glm::value_ptr(goal), glm::value_ptr(end), nullptr);
    path->corridor.setCorridor(glm::value_ptr(end), path->search.data(), count);
    destination = end;
    hasPath = true;
    status = last == endRef ? NavPathStatus::Complete : NavPathStatus::Partial;
}

bool NavMeshAgent::Move(float dt) {
    const float accel = std::max(acceleration, 0.0f);
    Vec3 corner = position;
    bool cornerIsEnd = true;
    // The first corner is normally the agent's own position, so the loop passes on to the second.
    // The last corner is taken even when it is already within reach.
    for (int i = 0; i < path->cornerCount; ++i) {
        corner = path->Corner(i);
        cornerIsEnd = i == path->cornerCount - 1;
        if (glm::distance(corner, position) > CornerReached) break;
    }
    Vec3 desired(0);
    if (hasPath && !stopped && remaining > stoppingDistance) {
        // Braking at this acceleration brings the agent to rest at the stopping distance.
        const float brakeSpeed = std::sqrt(2 * accel * (remaining - stoppingDistance));
        // The limit follows from v² = 2ad. At 8 m/s² with 1 m left it is 4 m/s, so a top speed of
        // 3.5 holds; with 0.5 m left it is about 2.83.
        desired = Math::Normalized(corner - position) * std::min(std::max(speed, 0.0f), brakeSpeed);
    }
    // One limit covers speeding up, braking and changing direction: 8 m/s² over 0.02 s allows a
    // change of 0.16 m/s. Without a path, desired is zero.
    velocity = Math::MoveTowards(velocity, desired, accel * dt);
    if (velocity == Vec3(0)) return false;

    Vec3 next = position + velocity * dt;
    // Landing exactly on the end prevents overshoot. At 0.5 m/s a 0.02 s step covers 0.01 m, so an
    // end 0.008 m away is reached now. hasPath stays true afterwards.
    if (hasPath && cornerIsEnd && glm::length(velocity) * dt >= glm::distance(corner, position)) {
        next = corner;   // this step arrives
        velocity = Vec3(0);
    }
    const NavMesh& mesh = *system->Mesh();
    // The corridor slides the point along the surface and holds it at the mesh border, so the
    // result can differ from next and must be read back.
    path->corridor.movePosition(glm::value_ptr(next), &mesh.Query(), &mesh.Filter());
    position = glm::make_vec3(path->corridor.getPos());
    GetTransform().SetPosition(position);
    return true;
}

// The heading ignores height, so slopes do not tilt the object. A stopped agent keeps its facing
// while it brakes.
void NavMeshAgent::Turn(float dt) {
    const Vec3 heading(velocity.x, 0, velocity.z);
    if (stopped || glm::length(heading) < 1.0e-3f) return;
    Transform& t = GetTransform();
    t.SetRotation(Math::RotateTowards(t.Rotation(), Math::LookRotation(heading), angularSpeed * dt));
}

// Stores the corners for the next Move and adds up the legs between them: (0,0,0), (3,0,4),
// (3,0,10) give 5 + 6 = 11.
void NavMeshAgent::RefreshRemaining() {
    const dtPathCorridor& c = path->corridor;
    int count = 0;
    system->Mesh()->Query().findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(),
                                             path->corners.data(), nullptr, nullptr, &count, path->CornerCapacity());
    path->cornerCount = count;
    remaining = 0;
    for (int i = 1; i < count; ++i) remaining += glm::distance(path->Corner(i - 1), path->Corner(i));
}

}  // namespace Engine
