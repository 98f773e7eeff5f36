#pragma once
// The physics components by the names scene data uses, and meshes and terrains as JSON data assets.
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Mesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainData.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

inline void RegisterPhysics(ComponentRegistry& components, AssetDatabase& assets) {
    components.Register<BoxCollider>("BoxCollider");
    components.Register<SphereCollider>("SphereCollider");
    components.Register<CapsuleCollider>("CapsuleCollider");
    components.Register<MeshCollider>("MeshCollider");
    components.Register<TerrainCollider>("TerrainCollider");
    components.Register<Rigidbody>("Rigidbody");
    components.Register<CharacterMover>("CharacterMover");
    assets.RegisterDataAsset<Mesh>();
    assets.RegisterDataAsset<TerrainData>();
}

}  // namespace Engine
