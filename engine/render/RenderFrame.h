#pragma once
// What one frame shows, as plain data: the camera, what to draw with which colour, the lights, the
// night's ambient and fog, and the particles. Built from the world once a frame, so the drawer needs
// no knowledge of components and the choice of what is seen can be tested without a display.
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Math.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"

namespace Engine {

class World;
class TerrainData;

struct DrawItem {
    const Mesh* mesh = nullptr;            // a mesh asset, or nullptr for a shape
    PrimitiveMesh primitive = PrimitiveMesh::None;
    int subMesh = -1;                      // -1: the whole mesh
    glm::mat4 model{1};
    Color color;
    std::string texture;                   // asset path; empty for none
};

struct TerrainItem {
    const TerrainData* data = nullptr;
    Vec3 position{0};
};

struct LightItem {
    LightType type = LightType::Point;
    Vec3 position{0};
    Vec3 direction{0, 0, 1};
    Color color;
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
};

struct ParticleItem {
    Vec3 position{0};
    float size = 0.2f;
    Color color;
};

struct RenderFrame {
    bool hasCamera = false;
    // Our world looks along +z; the matrices are the drawer's (right-handed, looking along -z).
    glm::mat4 view{1};
    glm::mat4 projection{1};
    Vec3 cameraPosition{0};
    Color clearColor{0, 0, 0, 1};
    Color ambient{0.2f, 0.2f, 0.2f, 1};
    Color fogColor{0, 0, 0, 1};
    float fogDensity = 0;
    std::vector<DrawItem> items;
    std::vector<TerrainItem> terrains;
    std::vector<LightItem> lights;
    std::vector<ParticleItem> particles;
};

// The camera that draws is the enabled one found last in hierarchy order; with none, only the UI is
// drawn. Particle effects advance by dt (scaled time) while the frame is built.
RenderFrame BuildRenderFrame(World& world, float aspect, float dt);

}  // namespace Engine
