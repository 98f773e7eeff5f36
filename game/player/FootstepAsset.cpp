/*
 * Turns a ground hit into the surface entry whose clips and pitch range the player's sounds use.
 * GetData(hit) tries an override, then the renderer, then the terrain, and each step that finds no
 * entry passes on to the next, ending at the default entry. Those steps all come down to the
 * lookups by name, material or texture, which scan the same list and return the first match. The
 * pointers they return point into that list, so they hold only until it changes.
 */
#include "game/player/FootstepAsset.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "game/player/FootstepOverride.h"

using namespace Engine;

namespace Strider {

MissingFootstepDataError::MissingFootstepDataError()
    : std::runtime_error(
          "Footstep data was not found, are you sure you have any footsteps in your FootstepAsset or that you provided an "
          "existing footstep data name for the default footsteps?") {}

// ---------------------------------------------------------------- Data

namespace {

AssetRef<AudioClip> RandomClip(const std::vector<AssetRef<AudioClip>>& clips, Random& random) {
    // This check also keeps an empty list from asking for a number out of an empty range.
    if (clips.empty()) return {};
    return clips[static_cast<std::size_t>(random.Range(0, static_cast<int>(clips.size())))];
}

// A terrain layer's weight that makes its texture the surface.
constexpr float DominantWeight = 0.5f;

}  // namespace

AssetRef<AudioClip> FootstepAsset::Data::GetRandomFootstep(Random& random) const { return RandomClip(footstepClips, random); }
AssetRef<AudioClip> FootstepAsset::Data::GetRandomJumping(Random& random) const { return RandomClip(jumpingClips, random); }
AssetRef<AudioClip> FootstepAsset::Data::GetRandomLanding(Random& random) const { return RandomClip(landingClips, random); }
float FootstepAsset::Data::GetRandomPitch(Random& random) const { return random.Range(minPitch, maxPitch); }

void FootstepAsset::Data::Fields(FieldVisitor& f) {
    f.Field("name", name);
    f.Field("linkedMaterials", linkedMaterials);
    f.Field("linkedTextures", linkedTextures);
    f.Field("footstepClips", footstepClips);
    f.Field("jumpingClips", jumpingClips);
    f.Field("landingClips", landingClips);
    f.Field("minPitch", minPitch);
    f.Field("maxPitch", maxPitch);
}

// ---------------------------------------------------------------- lookups

const FootstepAsset::Data* FootstepAsset::DefaultFootsteps() const {
    // The stored index is trusted only after two checks, in this order: it must lie inside the
    // list, and the entry there must still bear the default name. Renaming the default or
    // reordering the entries therefore leads to a new search below.
    if (defaultFootsteps && *defaultFootsteps < footsteps.size() && footsteps[*defaultFootsteps].Name() == defaultFootstepsName)
        return &footsteps[*defaultFootsteps];
    defaultFootsteps.reset();
    const Data* found = GetData(defaultFootstepsName);
    // Entries lie contiguously in the vector, so the pointer difference is the index. A failed
    // search stores nothing and is repeated on the next call.
    if (found) defaultFootsteps = static_cast<std::size_t>(found - footsteps.data());
    return found;
}

const FootstepAsset::Data* FootstepAsset::GetData(std::string_view name) const {
    const auto it = std::find_if(footsteps.begin(), footsteps.end(), [&](const Data& d) { return d.Name() == name; });
    return it == footsteps.end() ? nullptr : &*it;
}

const FootstepAsset::Data* FootstepAsset::GetData(const Material* material) const {
    // Without this check a null material would match an entry that has an empty reference among
    // its linked materials.
    if (!material) return nullptr;
    const auto it = std::find_if(footsteps.begin(), footsteps.end(), [&](const Data& d) {
        const auto& linked = d.LinkedMaterials();
        // Materials are compared by identity, so a separate material with equal properties does
        // not match.
        return std::any_of(linked.begin(), linked.end(), [&](const AssetRef<Material>& m) { return m.Get() == material; });
    });
    return it == footsteps.end() ? nullptr : &*it;
}

const FootstepAsset::Data* FootstepAsset::GetData(TextureRef texture) const {
    // A material or layer without a texture has an empty path, which must not match an empty
    // string in a linked list.
    if (texture.path.empty()) return nullptr;
    const auto it = std::find_if(footsteps.begin(), footsteps.end(), [&](const Data& d) {
        const auto& linked = d.LinkedTextures();
        return std::find(linked.begin(), linked.end(), texture.path) != linked.end();
    });
    return it == footsteps.end() ? nullptr : &*it;
}

const FootstepAsset::Data* FootstepAsset::GetData(const RaycastHit& hit) const {
    if (const GameObject* object = hit.gameObject.Get()) {
        // An override whose name matches no entry does not end the search; the object's renderer
        // and terrain are still tried.
        if (const auto* surface = object->GetComponent<FootstepOverride>())
            if (const Data* d = GetData(surface->FootstepOverrideName())) return d;
        if (const Data* d = SurfaceOfRenderer(hit)) return d;
        if (const Data* d = SurfaceOfTerrain(hit)) return d;
    }
    return DefaultFootsteps();
}

const FootstepAsset::Data* FootstepAsset::SurfaceOfRenderer(const RaycastHit& hit) const {
    const auto* renderer = hit.gameObject->GetComponent<MeshRenderer>();
    if (!renderer) return nullptr;
    // The mesh collider's own mesh stands for the object's mesh: the triangle index counts in it.
    if (const auto* collider = dynamic_cast<const MeshCollider*>(hit.collider.Get());
        collider && !renderer->IsPartOfStaticBatch()) {
        // With a single sub-mesh there is nothing to tell apart, and the shared material below
        // gives the answer.
        if (const Mesh* mesh = collider->GetMesh().Get(); mesh && mesh->SubMeshCount() >= 2) {
            const int slot = mesh->SubMeshOfTriangle(hit.triangleIndex);
            // Slots run parallel to sub-meshes: a triangle in sub-mesh 1 uses sharedMaterials[1].
            // A negative slot, a slot beyond the list, an empty material or one without an entry
            // falls through to the object's shared material.
            if (slot >= 0 && static_cast<std::size_t>(slot) < renderer->sharedMaterials.size())
                if (const Material* material = renderer->sharedMaterials[static_cast<std::size_t>(slot)].Get())
                    if (const Data* d = GetData(material)) return d;
        }
    }
    const Material* material = renderer->SharedMaterial();
    if (!material) return nullptr;
    // A linked material wins over a linked texture, so one material can sound different from
    // others that share its main texture.
    if (const Data* d = GetData(material)) return d;
    return GetData(TextureRef{material->mainTexture});
}

const FootstepAsset::Data* FootstepAsset::SurfaceOfTerrain(const RaycastHit& hit) const {
    const auto* terrain = hit.gameObject->GetComponent<TerrainCollider>();
    const TerrainData* data = terrain ? terrain->GetTerrainData().Get() : nullptr;
    if (!data || data->layers.empty()) return nullptr;
    const std::vector<float> weights = data->WeightsAt(terrain->GetTransform().Position(), hit.point);
    // The first layer at or above the limit decides. Weights of 0.3 and 0.7 pick layer 1, an even
    // 0.5 and 0.5 picks layer 0, and 0.4, 0.3 and 0.3 pick none. Only the deciding layer's texture
    // is looked up; if no entry links it, the result is none and GetData(hit) turns to the
    // default.
    for (std::size_t layer = 0; layer < weights.size(); ++layer)
        if (weights[layer] >= DominantWeight) return GetData(TextureRef{data->layers[layer].texture});
    return nullptr;
}

void FootstepAsset::Fields(FieldVisitor& f) {
    f.Field("defaultFootstepsName", defaultFootstepsName);
    f.Field("footsteps", footsteps);
    // Authored timers are 0 or more; the setters store any value.
    constexpr float Unbounded = std::numeric_limits<float>::max();
    f.Field("walkTimer", walkTimer, 0.0f, Unbounded);
    f.Field("crouchTimerMultiplier", crouchTimerMultiplier, 0.0f, Unbounded);
    f.Field("sprintTimerMultiplier", sprintTimerMultiplier, 0.0f, Unbounded);
    f.Field("crouchVolume", crouchVolume);
    f.Field("walkVolume", walkVolume);
    f.Field("sprintVolume", sprintVolume);
    f.Field("landingMinimumVelocity", landingMinimumVelocity);
    f.Field("landingMaximumVelocity", landingMaximumVelocity);
    f.Field("landingVolumeMultiplier", landingVolumeMultiplier);
}

}  // namespace Strider
