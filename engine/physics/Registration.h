#pragma once
// The physics components by the names scene data uses.
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

inline void RegisterPhysics(ComponentRegistry& components, AssetDatabase& /*assets*/) {
    components.Register<BoxCollider>("BoxCollider");
    components.Register<SphereCollider>("SphereCollider");
    components.Register<CapsuleCollider>("CapsuleCollider");
    components.Register<MeshCollider>("MeshCollider");
    components.Register<TerrainCollider>("TerrainCollider");
    components.Register<Rigidbody>("Rigidbody");
    components.Register<CharacterMover>("CharacterMover");
}

}  // namespace Engine
