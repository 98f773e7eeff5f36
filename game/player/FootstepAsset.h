#pragma once
// Footstep data: the player's surface entries with their step, jump and landing clips, and the
// step timing and volumes. A JSON data asset, named by the Player's footstep settings.
//
// The surface under a ground hit is found in a fixed order: a FootstepOverride on the hit object,
// the material of the hit sub-mesh, the object's first material, that material's main texture,
// the terrain layer that dominates the contact cell, and last the default entry.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"
#include "engine/render/Material.h"

namespace Engine {
class Random;
struct RaycastHit;
}  // namespace Engine

namespace Strider {

// Materials and terrain layers name their textures by asset path; each path is one texture.
struct TextureRef {
    std::string_view path;
};

// Thrown by the sounds that need a surface entry when not even the default one exists. Nothing
// catches it but the engine's call-back boundary, which logs it.
class MissingFootstepDataError : public std::runtime_error {
public:
    MissingFootstepDataError();
};

class FootstepAsset : public Engine::Asset {
public:
    // One surface: what identifies it and what it sounds like.
    class Data {
    public:
        const std::string& Name() const { return name; }
        void SetName(std::string value) { name = std::move(value); }
        std::vector<Engine::AssetRef<Engine::Material>>& LinkedMaterials() { return linkedMaterials; }
        const std::vector<Engine::AssetRef<Engine::Material>>& LinkedMaterials() const { return linkedMaterials; }
        void SetLinkedMaterials(std::vector<Engine::AssetRef<Engine::Material>> value) { linkedMaterials = std::move(value); }
        // Texture asset paths.
        std::vector<std::string>& LinkedTextures() { return linkedTextures; }
        const std::vector<std::string>& LinkedTextures() const { return linkedTextures; }
        void SetLinkedTextures(std::vector<std::string> value) { linkedTextures = std::move(value); }
        std::vector<Engine::AssetRef<Engine::AudioClip>>& FootstepClips() { return footstepClips; }
        const std::vector<Engine::AssetRef<Engine::AudioClip>>& FootstepClips() const { return footstepClips; }
        void SetFootstepClips(std::vector<Engine::AssetRef<Engine::AudioClip>> value) { footstepClips = std::move(value); }
        std::vector<Engine::AssetRef<Engine::AudioClip>>& JumpingClips() { return jumpingClips; }
        const std::vector<Engine::AssetRef<Engine::AudioClip>>& JumpingClips() const { return jumpingClips; }
        void SetJumpingClips(std::vector<Engine::AssetRef<Engine::AudioClip>> value) { jumpingClips = std::move(value); }
        std::vector<Engine::AssetRef<Engine::AudioClip>>& LandingClips() { return landingClips; }
        const std::vector<Engine::AssetRef<Engine::AudioClip>>& LandingClips() const { return landingClips; }
        void SetLandingClips(std::vector<Engine::AssetRef<Engine::AudioClip>> value) { landingClips = std::move(value); }
        float MinPitch() const { return minPitch; }
        void SetMinPitch(float value) { minPitch = value; }
        float MaxPitch() const { return maxPitch; }
        void SetMaxPitch(float value) { maxPitch = value; }

        // A clip of the list drawn uniformly, or none for an empty list (then nothing is drawn).
        Engine::AssetRef<Engine::AudioClip> GetRandomFootstep(Engine::Random& random) const;
        Engine::AssetRef<Engine::AudioClip> GetRandomJumping(Engine::Random& random) const;
        Engine::AssetRef<Engine::AudioClip> GetRandomLanding(Engine::Random& random) const;
        // Uniform in [MinPitch, MaxPitch], both ends included.
        float GetRandomPitch(Engine::Random& random) const;

        void Fields(Engine::FieldVisitor& f);

    private:
        std::string name = "Name me";
        std::vector<Engine::AssetRef<Engine::Material>> linkedMaterials;
        std::vector<std::string> linkedTextures;
        std::vector<Engine::AssetRef<Engine::AudioClip>> footstepClips;
        std::vector<Engine::AssetRef<Engine::AudioClip>> jumpingClips;
        std::vector<Engine::AssetRef<Engine::AudioClip>> landingClips;
        float minPitch = 0.95f;
        float maxPitch = 1.05f;
    };

    const std::string& DefaultFootstepsName() const { return defaultFootstepsName; }
    void SetDefaultFootstepsName(std::string value) { defaultFootstepsName = std::move(value); }
    // The entry named DefaultFootstepsName, or none. Kept while its name still matches.
    const Data* DefaultFootsteps() const;
    // Searched in list order.
    std::vector<Data>& Footsteps() { return footsteps; }
    const std::vector<Data>& Footsteps() const { return footsteps; }
    void SetFootsteps(std::vector<Data> value) { footsteps = std::move(value); }
    // Seconds between steps at full walking speed.
    float WalkTimer() const { return walkTimer; }
    void SetWalkTimer(float value) { walkTimer = value; }
    // Interval factors: above 1 slows the steps.
    float CrouchTimerMultiplier() const { return crouchTimerMultiplier; }
    void SetCrouchTimerMultiplier(float value) { crouchTimerMultiplier = value; }
    float SprintTimerMultiplier() const { return sprintTimerMultiplier; }
    void SetSprintTimerMultiplier(float value) { sprintTimerMultiplier = value; }
    float CrouchVolume() const { return crouchVolume; }
    void SetCrouchVolume(float value) { crouchVolume = value; }
    // Also the volume of ladder steps.
    float WalkVolume() const { return walkVolume; }
    void SetWalkVolume(float value) { walkVolume = value; }
    float SprintVolume() const { return sprintVolume; }
    void SetSprintVolume(float value) { sprintVolume = value; }
    // Landing speeds (m/s) from silence to full volume.
    float LandingMinimumVelocity() const { return landingMinimumVelocity; }
    void SetLandingMinimumVelocity(float value) { landingMinimumVelocity = value; }
    float LandingMaximumVelocity() const { return landingMaximumVelocity; }
    void SetLandingMaximumVelocity(float value) { landingMaximumVelocity = value; }
    float LandingVolumeMultiplier() const { return landingVolumeMultiplier; }
    void SetLandingVolumeMultiplier(float value) { landingVolumeMultiplier = value; }

    // The first entry with that exact name, material or texture, or none.
    const Data* GetData(std::string_view name) const;
    const Data* GetData(const Engine::Material* material) const;
    const Data* GetData(TextureRef texture) const;
    // The entry of the surface a ground probe hit; none only when the default entry is missing.
    const Data* GetData(const Engine::RaycastHit& hit) const;

    void Fields(Engine::FieldVisitor& f);

private:
    const Data* SurfaceOfRenderer(const Engine::RaycastHit& hit) const;
    const Data* SurfaceOfTerrain(const Engine::RaycastHit& hit) const;

    std::string defaultFootstepsName;
    // An index rather than a pointer, so that changes to the list never leave it dangling.
    mutable std::optional<std::size_t> defaultFootsteps;
    std::vector<Data> footsteps;
    float walkTimer = 0.5f;
    float crouchTimerMultiplier = 1.4f;
    float sprintTimerMultiplier = 0.6f;
    float crouchVolume = 0.25f;
    float walkVolume = 0.5f;
    float sprintVolume = 1;
    float landingMinimumVelocity = 1;
    float landingMaximumVelocity = 10;
    float landingVolumeMultiplier = 1;
};

}  // namespace Strider
