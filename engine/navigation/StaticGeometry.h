#pragma once
// The navigation geometry of a loaded scene: the triangles of every enabled solid collider that
// no simulated body moves (boxes, meshes, terrain; kinematic bodies count as static). Scene
// loading builds the mesh from it once the new scene's objects are enabled:
//
//     nav.Build(CollectStaticGeometry(physics));
#include <cstdint>

#include "engine/navigation/NavGeometry.h"
#include "engine/scene/PhysicsSettings.h"

namespace Engine {

class PhysicsWorld;

NavGeometry CollectStaticGeometry(const PhysicsWorld& physics, std::uint32_t layerMask = LayerMask::All);

}  // namespace Engine
