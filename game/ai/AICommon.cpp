/*
 * The player's real position becomes periodic samples of place, velocity and facing, which stay
 * unchanged between samples. Two helpers that need no state cover mesh queries and random sounds.
 */
#include "game/ai/AICommon.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"

using namespace Engine;

void PlayerIntel::Analyze(const Transform* player, const Transform* ai, float deltaTime) {
    if (!player || !ai) return;
    analysisTimer += deltaTime;
    if (analysisTimer < SampleInterval) return;

    const Vec3 position = player->Position();
    // Divided by the time really gathered, which overshoots the interval: 1.3 units in 0.26 s give
    // 5 per second.
    lastKnownVelocity = (position - previousPosition) / analysisTimer;
    lastKnownPosition = position;
    // Facing means within 60 degrees of looking straight at the T-Rex.
    isLookingTowardsAI = glm::dot(player->Forward(), Math::Normalized(ai->Position() - position)) > 0.5f;
    previousPosition = position;
    analysisTimer = 0;
}

void PlayerIntel::Reset(const Transform& aiTransform) {
    lastKnownPosition = previousPosition = aiTransform.Position();
    lastKnownVelocity = Vec3(0);
    isLookingTowardsAI = false;
    analysisTimer = 0;
}

bool NearestMeshPoint(const World& world, const Vec3& point, float maxDistance, Vec3& found) {
    const NavigationSystem* navigation = world.GetSystem<NavigationSystem>();
    NavHit hit;
    // found is written only on success, so after a false result the caller's earlier value still
    // stands.
    if (!navigation || !navigation->SamplePosition(point, hit, maxDistance)) return false;
    found = hit.position;
    return true;
}

void PlayRandomClip(Random& random, AudioSource* source, const std::vector<AssetRef<AudioClip>>& clips) {
    if (!source || clips.empty()) return;
    // The upper bound is exclusive: three clips draw an index from 0 to 2.
    source->PlayOneShot(clips[static_cast<std::size_t>(random.Range(0, static_cast<int>(clips.size())))]);
}
