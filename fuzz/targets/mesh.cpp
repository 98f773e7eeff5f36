// A mesh asset: loaded, and when it is usable, every triangle's sub-mesh looked up and the mesh
// given to a collider in a physics world.
#include "engine/physics/Collider.h"
#include "engine/physics/Mesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "fuzz/DataAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog quiet;
    Engine::AssetDatabase assets(Fuzz::Scratch());
    const Engine::AssetRef<Engine::Mesh> mesh = Fuzz::LoadDataAsset<Engine::Mesh>(assets, data, size);
    if (!mesh) return 0;
    const bool usable = mesh->Problem().empty();
    if (usable)
        for (int i = 0; i < mesh->TriangleCount(); ++i) mesh->SubMeshOfTriangle(i);
    Engine::WorldSettings settings;
    settings.dataFolder = Fuzz::Scratch() / "data";
    Engine::World world(settings);
    auto& physics = world.AddSystem<Engine::PhysicsWorld>();
    for (bool convex : {false, true}) {
        // Built inactive, as scene data builds it, so the collider wakes with its mesh.
        Engine::GameObject& object = world.CreateObject("Mesh");
        object.SetActive(false);
        auto& collider = object.AddComponent<Engine::MeshCollider>();
        collider.SetConvex(convex);
        collider.SetMesh(mesh);
        object.SetActive(true);
    }
    world.Step(1.0f / 60.0f);
    Engine::RaycastHit hit;
    physics.Raycast(Engine::Vec3(0.1f, 100, 0.2f), Engine::Vec3(0, -1, 0), hit);
    if (usable && hit.triangleIndex >= 0) mesh->SubMeshOfTriangle(hit.triangleIndex);
    return 0;
}
