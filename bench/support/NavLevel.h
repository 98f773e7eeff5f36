#pragma once
// The 100 x 100 m benchmark level: a floor with a grid of pillars and long walls with gaps, so paths
// have to wind. As triangles for the navigation mesh alone, or as box colliders in a physics world
// (for sight), from which the mesh is then collected.
#include <filesystem>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/physics/Collider.h"

namespace Bench {

struct LevelBox {
    Engine::Vec3 center, halfSize;
};

inline const std::vector<LevelBox>& LevelBoxes() {
    static const std::vector<LevelBox> boxes = [] {
        std::vector<LevelBox> b{{{0, -0.5f, 0}, {50, 0.5f, 50}}};
        for (int x = -4; x <= 4; ++x)
            for (int z = -4; z <= 4; ++z) b.push_back({{x * 10.0f + 5, 1.5f, z * 10.0f + 5}, {1, 1.5f, 1}});
        for (int i = -2; i <= 2; ++i) {
            const float gapAt = i % 2 == 0 ? 40.0f : -40.0f;   // gaps alternate ends
            b.push_back({{i * 20.0f, 1.5f, -gapAt / 8}, {0.3f, 1.5f, 42}});
        }
        return b;
    }();
    return boxes;
}

inline Engine::NavGeometry Level() {
    Engine::NavGeometry g;
    for (const LevelBox& box : LevelBoxes()) g.AddBox(box.center, box.halfSize);
    return g;
}

// The same boxes as static colliders of the world's physics.
inline void AddLevelColliders(Engine::World& world) {
    for (const LevelBox& box : LevelBoxes()) {
        Engine::GameObject& o = world.CreateObject("Level");
        o.GetTransform().SetPosition(box.center);
        o.AddComponent<Engine::BoxCollider>().SetSize(2.0f * box.halfSize);
    }
}

inline Engine::WorldSettings BenchSettings() {
    Engine::WorldSettings s;
    s.dataFolder = std::filesystem::temp_directory_path() / "vigil-bench";
    s.systemLocale = "en";
    return s;
}

}  // namespace Bench
