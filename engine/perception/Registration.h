#pragma once
// The perception components under the names scene data gives them.
#include "engine/perception/HeadLook.h"
#include "engine/perception/LineOfSightSensor.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

inline void RegisterPerception(ComponentRegistry& components) {
    components.Register<LineOfSightSensor>("LineOfSightSensor");
    components.Register<HeadLook>("HeadLook");
}

}  // namespace Engine
