#pragma once
// Footstep data: the step timing the controller reads. The surface entries and their sounds come
// with the footstep sounds.
#include "engine/core/Fields.h"

namespace Strider {

class FootstepAsset : public Engine::Asset {
public:
    // Seconds between steps at full walking speed.
    float WalkTimer() const { return walkTimer; }
    void SetWalkTimer(float value) { walkTimer = value; }

    void Fields(Engine::FieldVisitor& f) { f.Field("walkTimer", walkTimer); }

private:
    float walkTimer = 0.5f;
};

}  // namespace Strider
