#pragma once
// Renderers as data: the component's own switch shows and hides it, and it holds one shared
// material per sub-mesh. The front end draws them.
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"

namespace Engine {

class Renderer : public Component {
public:
    std::vector<AssetRef<Material>> sharedMaterials;   // one per sub-mesh

    // The first shared material, or nullptr.
    Material* SharedMaterial() const;
    // This renderer's own copy of the material in a slot, made on first use and put in the slot
    // in place of the shared one, so that changing it changes no other renderer. nullptr, with an
    // error line, when the slot holds no material.
    Material* GetMaterial(std::size_t slot = 0);
    // Our scenes batch nothing.
    bool IsPartOfStaticBatch() const { return false; }

    void Fields(FieldVisitor& f) override { f.Field("sharedMaterials", sharedMaterials); }
};

class MeshRenderer : public Renderer {};
class SkinnedMeshRenderer : public Renderer {};

}  // namespace Engine
