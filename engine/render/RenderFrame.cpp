/*
 * Turns the world's components into one RenderFrame. The camera comes first, then the environment,
 * and without a camera the build ends there; otherwise renderers, terrains, lights and particles
 * are collected in turn. Building also advances the particle effects, so a second build in the
 * same frame would age them twice, and a build without a camera leaves them as they are. The frame
 * points to meshes and terrain data without owning them.
 */
#include "engine/render/RenderFrame.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/Renderer.h"

namespace Engine {

namespace {

// Applied right to left: scale, then rotation, then translation.
glm::mat4 ModelMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1), t.Position()) * glm::mat4_cast(t.Rotation()) *
           glm::scale(glm::mat4(1), t.LossyScale());
}

void AddRenderer(RenderFrame& frame, const Renderer& renderer) {
    const MeshFilter* filter = renderer.Owner().GetComponent<MeshFilter>();
    if (!filter) return;
    const Mesh* mesh = filter->mesh.Get();
    if (!mesh && filter->primitive == PrimitiveMesh::None) return;
    glm::mat4 model = ModelMatrix(renderer.GetTransform());
    // The shape is stretched and shifted in the object's own space, before the object's transform,
    // so a center of (0, 1, 0) on an object scaled by 2 moves the shape 2 m.
    if (!mesh) model = model * glm::translate(glm::mat4(1), filter->center) * glm::scale(glm::mat4(1), filter->size);
    const int subMeshes = mesh ? mesh->SubMeshCount() : 1;
    for (int s = 0; s < subMeshes; ++s) {
        DrawItem item;
        item.mesh = mesh;
        item.primitive = filter->primitive;
        item.subMesh = mesh && subMeshes > 1 ? s : -1;
        item.model = model;
        // Sub-meshes beyond the material list reuse its last entry: 3 sub-meshes with 2 materials
        // take slots 0, 1 and 1. With no materials the subtraction wraps, but slot then goes
        // unused.
        const std::size_t slot = std::min<std::size_t>(static_cast<std::size_t>(s), renderer.sharedMaterials.size() - 1);
        if (!renderer.sharedMaterials.empty()) {
            if (const Material* m = renderer.sharedMaterials[slot].Get()) {
                item.color = m->color;
                item.texture = m->mainTexture;
            }
        }
        frame.items.push_back(std::move(item));
    }
}

}  // namespace

RenderFrame BuildRenderFrame(World& world, float aspect, float dt) {
    RenderFrame frame;
    const Camera* camera = nullptr;
    for (const Camera* c : world.FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled()) camera = c;
    if (camera) {
        const Transform& t = camera->GetTransform();
        frame.hasCamera = true;
        frame.cameraPosition = t.Position();
        // The camera's scale is left out, so a scaled parent does not stretch the view.
        const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
        // Flip z: our cameras look along +z, the drawer's along -z.
        frame.view = glm::scale(glm::mat4(1), Vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
        // These limits keep the projection finite: the angle stays between 0 and 180 degrees, and
        // far stays beyond near, since glm::perspective divides by their difference.
        const float fov = std::clamp(camera->fieldOfView, 1.0f, 179.0f);
        const float nearPlane = std::max(camera->nearClipPlane, 0.001f);
        const float farPlane = std::max(camera->farClipPlane, nearPlane * 2);
        frame.projection = glm::perspective(glm::radians(fov), aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
    }
    // Read before the camera check, so that a frame without a camera still clears to the fog
    // colour.
    if (const RenderEnvironment* env = world.FindObjectOfType<RenderEnvironment>(); env && env->IsActiveAndEnabled()) {
        frame.ambient = env->ambientColor;
        frame.fogColor = env->fogColor;
        frame.fogDensity = std::max(env->fogDensity, 0.0f);
        frame.clearColor = env->fogColor;
    }
    if (!frame.hasCamera) return frame;

    for (const Renderer* r : world.FindObjectsOfType<Renderer>())
        if (r->IsActiveAndEnabled()) AddRenderer(frame, *r);
    for (const TerrainCollider* terrain : world.FindObjectsOfType<TerrainCollider>())
        if (terrain->GetTerrainData()) frame.terrains.push_back({terrain->GetTerrainData().Get(), terrain->GetTransform().Position()});
    for (const Light* light : world.FindObjectsOfType<Light>()) {
        if (!light->IsActiveAndEnabled()) continue;
        const Transform& t = light->GetTransform();
        frame.lights.push_back({light->type, t.Position(), t.Forward(), light->color, light->intensity, light->range,
                                light->spotAngle});
    }
    for (ParticleSystem* effect : world.FindObjectsOfType<ParticleSystem>()) {
        // Advanced before its particles are copied, so the frame shows them at their new age and
        // place.
        effect->Simulate(dt);
        for (const ParticleSystem::Particle& p : effect->Particles())
            frame.particles.push_back({p.position, effect->size, effect->ColorAt(p)});
    }
    return frame;
}

}  // namespace Engine
