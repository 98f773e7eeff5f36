// A terrain asset: loaded, and when it is usable, its heights and layer weights sampled inside and
// outside its edges, and the terrain given to a collider in a physics world.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TerrainData.h"
#include "fuzz/DataAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog quiet;
    Engine::AssetDatabase assets(Fuzz::Scratch());
    const Engine::AssetRef<Engine::TerrainData> terrain = Fuzz::LoadDataAsset<Engine::TerrainData>(assets, data, size);
    if (!terrain) return 0;
    const Engine::Vec3 origin(-3, 0, 5);
    // Sampling needs a terrain that reports no problem. The collider further down gets the terrain
    // either way, so the physics side also meets unusable data.
    if (terrain->Problem().empty()) {
        // Each axis is tried just outside and just inside both ends: a width of 33 gives -1, 0, 32
        // and 33.
        for (int x : {-1, 0, terrain->heightmapWidth - 1, terrain->heightmapWidth})
            for (int z : {-1, 0, terrain->heightmapHeight - 1, terrain->heightmapHeight}) terrain->Height(x, z);
        for (float u : {-0.5f, 0.0f, 0.5f, 1.0f, 1.5f})
            for (float v : {-0.5f, 0.0f, 0.999f, 1.0f, 2.0f}) {
                // u and v are fractions of the terrain's size, measured from its origin. With a
                // size.x of 100, u = 1.5 gives x = -3 + 150 = 147, past the far edge, while v =
                // 0.999 stays just short of it.
                const Engine::Vec3 point = origin + Engine::Vec3(u * terrain->size.x, 0, v * terrain->size.z);
                const Engine::TerrainData::Cell cell = terrain->AlphamapCell(origin, point);
                // Runs from one below the first layer to one past the last. The cast keeps the
                // comparison signed; against an unsigned size, -1 would turn into a huge number
                // and the loop would never start.
                for (int layer = -1; layer <= static_cast<int>(terrain->layers.size()); ++layer) terrain->Weight(cell, layer);
                terrain->WeightsAt(origin, point);
            }
    }
    Engine::WorldSettings settings;
    settings.dataFolder = Fuzz::Scratch() / "data";
    Engine::World world(settings);
    auto& physics = world.AddSystem<Engine::PhysicsWorld>();
    Engine::GameObject& object = world.CreateObject("Terrain");
    object.GetTransform().SetPosition(origin);
    // Inactive while it is put together, so that the collider wakes with its terrain already set.
    object.SetActive(false);
    object.AddComponent<Engine::TerrainCollider>().SetTerrainData(terrain);
    object.SetActive(true);
    world.Step(1.0f / 60.0f);
    Engine::RaycastHit hit;
    // Starts half a unit in from the origin's corner on both axes, at (-2.5, 1000, 5.5), and
    // points straight down.
    physics.Raycast(origin + Engine::Vec3(0.5f, 1000, 0.5f), Engine::Vec3(0, -1, 0), hit);
    return 0;
}
