#pragma once
// The navigation components under the names scene data gives them.
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

inline void RegisterNavigation(ComponentRegistry& components) { components.Register<NavMeshAgent>("NavMeshAgent"); }

}  // namespace Engine
