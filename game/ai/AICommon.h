#pragma once
// What the predators share: the T-Rex's states and its record of the player, the mesh query every
// target point makes, and the random pick of a sound.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace Engine {
class AudioSource;
class Random;
class Transform;
class World;
}  // namespace Engine

// Stored in scene data by number, so the values stay as they are. Nothing enters Flanking yet.
enum class AIState : std::int32_t { Hunting = 0, Predicting = 1, Chasing = 2, Flanking = 3, Retreating = 4 };

// Where the T-Rex believes the player is and where they are heading. It is fed from the player's
// real position whether the T-Rex sees them or not; sight only decides when the chase begins.
class PlayerIntel {
public:
    // How often a sample is taken, in scaled seconds: the velocity is a mean over at least this.
    static constexpr float SampleInterval = 0.25f;

    Engine::Vec3 lastKnownPosition{0};
    Engine::Vec3 lastKnownVelocity{0};   // mean velocity over the last sample interval
    bool isLookingTowardsAI = false;     // the player faced the T-Rex at the last sample

    // Once per unpaused frame with the frame's scaled time step; does nothing without either transform.
    void Analyze(const Engine::Transform* player, const Engine::Transform* ai, float deltaTime);
    // Forgets the player: the T-Rex hunts around its own position until the next sample.
    void Reset(const Engine::Transform& aiTransform);

private:
    Engine::Vec3 previousPosition{0};
    float analysisTimer = 0;
};

// The nearest point of the navigation mesh within maxDistance of point, over all areas; false when
// the world has no navigation or no mesh point lies that close.
bool NearestMeshPoint(const Engine::World& world, const Engine::Vec3& point, float maxDistance, Engine::Vec3& found);

// One of the clips, drawn uniformly, as a one-shot on the source. Without a source or a clip
// nothing is drawn, so a silent predator leaves the random sequence as it was.
void PlayRandomClip(Engine::Random& random, Engine::AudioSource* source,
                    const std::vector<Engine::AssetRef<Engine::AudioClip>>& clips);
