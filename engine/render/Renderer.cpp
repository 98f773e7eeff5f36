/*
 * Gives access to a renderer's materials and swaps a shared one for a private copy on request.
 */
#include "engine/render/Renderer.h"

#include <memory>

#include "engine/core/Log.h"

namespace Engine {

Material* Renderer::SharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front().Get(); }

Material* Renderer::GetMaterial(std::size_t slot) {
    Material* shared = slot < sharedMaterials.size() ? sharedMaterials[slot].Get() : nullptr;
    if (!shared) {
        Log::Error(DisplayName() + " has no material in slot " + std::to_string(slot));
        return nullptr;
    }
    // A copy that belongs to another renderer fails this test and is copied again.
    if (shared->instanceOwner == RefBase(this)) return shared;
    auto copy = std::make_shared<Material>(*shared);
    copy->path = shared->path + " (Instance)";
    // Copying brought over the source's owner; without this line the next call would copy again.
    copy->instanceOwner = RefBase(this);
    sharedMaterials[slot] = copy;
    return copy.get();
}

}  // namespace Engine
