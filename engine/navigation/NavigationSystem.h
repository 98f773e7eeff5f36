#pragma once
// The navigation mesh of the loaded scene and the agents that walk it. The scene builds the mesh
// at load (Build); the agents move in the frame's navigation step, never at a frame time of 0.
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"

namespace Engine {

class NavMeshAgent;

class NavigationSystem final : public System {
public:
    explicit NavigationSystem(World& world, NavigationSettings settings = {});
    ~NavigationSystem() override;

    // Replaces the mesh. False when the geometry holds nothing walkable: then there is no mesh,
    // one warning says so, and every agent is off the mesh. Agents join the new mesh at once.
    bool Build(const NavGeometry& geometry);
    void Clear();
    bool HasMesh() const { return mesh != nullptr; }
    const NavMesh* Mesh() const { return mesh.get(); }
    const NavigationSettings& Settings() const { return settings; }

    // The nearest mesh point over all areas within a straight-line distance. A point that is
    // not finite is refused with a warning.
    bool SamplePosition(Vec3 point, NavHit& hit, float maxDistance) const;

    void OnNavigation(float dt) override;

private:
    friend class NavMeshAgent;
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);

    NavigationSettings settings;
    std::unique_ptr<NavMesh> mesh;
    std::vector<NavMeshAgent*> agents;   // enabled agents, in the order they were enabled
};

}  // namespace Engine
