/*
 * Owns the mesh and steps the registered agents in order, making them join again whenever the mesh
 * is replaced or cleared.
 */
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Engine {

NavigationSystem::NavigationSystem(World& world, NavigationSettings settings)
    : System(world), settings(std::move(settings)) {}

NavigationSystem::~NavigationSystem() {
    // An agent disabled later must not unregister from a destroyed system.
    for (NavMeshAgent* agent : agents) agent->system = nullptr;
}

bool NavigationSystem::Build(const NavGeometry& geometry) {
    mesh = NavMesh::Build(geometry, settings);
    if (!mesh) Log::Warning("Navigation: no walkable geometry, so no navigation mesh was built");
    // Runs after a failed build too: the corridors name polygons of the old mesh, and without a
    // mesh Rejoin takes the agents off it.
    for (NavMeshAgent* agent : agents) agent->Rejoin();
    return mesh != nullptr;
}

void NavigationSystem::Clear() {
    mesh.reset();
    for (NavMeshAgent* agent : agents) agent->Rejoin();
}

bool NavigationSystem::SamplePosition(Vec3 point, NavHit& hit, float maxDistance) const {
    if (!Math::IsFinite(point)) {
        Log::Warning("Navigation: the sample point is not finite; nothing is sampled");
        return false;
    }
    return mesh && mesh->SamplePosition(point, hit, maxDistance);
}

void NavigationSystem::OnNavigation(float dt) {
    for (NavMeshAgent* agent : agents) agent->Step(dt);
}

void NavigationSystem::Register(NavMeshAgent& agent) {
    agents.push_back(&agent);
    // Join reads system and path, so OnEnable sets both before registering.
    agent.Join(agent.GetTransform().Position());
}

void NavigationSystem::Unregister(NavMeshAgent& agent) { std::erase(agents, &agent); }

}  // namespace Engine
