#pragma once
// The animation components under the names scene data gives them.
#include "engine/animation/Animator.h"
#include "engine/animation/Timeline.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

inline void RegisterAnimation(ComponentRegistry& components, AssetDatabase& /*assets*/) {
    components.Register<Animator>("Animator");
    components.Register<Timeline>("Timeline");
}

}  // namespace Engine
