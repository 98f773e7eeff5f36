#pragma once
// The props' components under the names scene data gives them.
#include "engine/scene/ComponentRegistry.h"

void RegisterPropsComponents(Engine::ComponentRegistry& components);
