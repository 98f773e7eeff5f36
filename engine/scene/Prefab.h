#pragma once
// A prefab: one object tree in the scene format, loaded as an asset and instantiated at run time.
//
//     AssetRef<Prefab> doll;                          // a serialized field naming "Prefabs/Doll.json"
//     GameObject* o = Instantiate(GetWorld(), *doll, spawnPoint);
//
// Instantiation builds the whole tree before any call-back runs, then runs creation and enable
// in hierarchy order, before it returns. A prefab whose data does not fit builds nothing: one error
// naming the file, the object and the field, and nullptr.
#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace Engine {

class World;
class GameObject;

class Prefab : public Asset {
public:
    nlohmann::json data;   // the root object
};

// At the parent's origin (or the world's, at the root) with the prefab's own transform as local.
GameObject* Instantiate(World& world, const Prefab& prefab, GameObject* parent = nullptr);
// At a world position and rotation.
GameObject* Instantiate(World& world, const Prefab& prefab, const Vec3& position, const Quat& rotation,
                        GameObject* parent = nullptr);

}  // namespace Engine
