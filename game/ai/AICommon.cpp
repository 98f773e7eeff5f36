#include "game/ai/AICommon.h"

#include "engine/core/Transform.h"

using namespace Engine;

void PlayerIntel::Analyze(const Transform* player, const Transform* ai, float deltaTime) {
    if (!player || !ai) return;
    analysisTimer += deltaTime;
    if (analysisTimer < SampleInterval) return;

    const Vec3 position = player->Position();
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
