/*
 * Recomputes one position late in each frame from two scene references and keeps no result between
 * frames. OnLateFrame starts from the target's position and replaces it only when a physics query
 * finds a wall on the way.
 */
#include "game/props/SmartFlameCollision.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Engine;

void SmartFlameCollision::Fields(FieldVisitor& f) {
    f.Field("targetPosition", targetPosition);
    f.Field("flameOrigin", flameOrigin);
    f.Field("flameRadius", flameRadius);
    f.Field("wallLayer", wallLayer);
    f.Field("surfaceOffset", surfaceOffset);
}

void SmartFlameCollision::OnLateFrame() {
    const GameObject* target = targetPosition.Get();
    const GameObject* origin = flameOrigin.Get();
    if (!target || !origin) {
        Log::Error("Target Position or Flame Origin is not assigned in the SmartFlameCollision script!");
        return;
    }
    const Vec3 o = origin->GetTransform().Position();
    const Vec3 t = target->GetTransform().Position();
    const float length = glm::distance(o, t);
    Vec3 placed = t;
    const PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>();
    // At length 0 there is no direction to divide out, so the target's position stands, as it does
    // without a physics system.
    if (physics && length > 0) {
        const Vec3 direction = (t - o) / length;
        const QueryFilter walls{wallLayer, TriggerRule::UseSetting, nullptr};
        // The sweep never reports a wall its sphere starts in; such a wall is met at once.
        RaycastHit hit;
        // With a sweep hit at 2 and an offset of 0.1 the object lands 1.9 from the origin; a hit
        // at 0.05 would give -0.05 and is held at 0.
        if (!physics->OverlapSphere(o, flameRadius, walls).empty())
            placed = o;
        else if (physics->SphereCast(o, flameRadius, direction, hit, length, walls))
            placed = o + direction * std::max(hit.distance - surfaceOffset, 0.0f);
    }
    GetTransform().SetPosition(placed);
}
