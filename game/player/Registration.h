#pragma once
// The component types of the controller that scene data may name.
#include "engine/scene/ComponentRegistry.h"
#include "game/player/Platform.h"
#include "game/player/Player.h"
#include "game/player/PlayerTrace.h"
#include "game/player/TouchInput.h"

namespace Strider {

inline void RegisterPlayerComponents(Engine::ComponentRegistry& components) {
    components.Register<Player>("Player");
    components.Register<Platform>("Platform");
    components.Register<PlayerTrace>("PlayerTrace");
    components.Register<TouchStick>("TouchStick");
    components.Register<TouchLookPad>("TouchLookPad");
    components.Register<TouchButton>("TouchButton");
}

}  // namespace Strider
