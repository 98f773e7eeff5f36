/*
 * Two inline functions feed the registries passed to them: one pairs each component class with a
 * text name, the other adds the footstep data type. Neither keeps state of its own, and being
 * inline lets several source files include the header without duplicate definitions.
 */
#pragma once
// The component types of the controller that scene data may name, and its data assets.
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/player/FootstepAsset.h"
#include "game/player/FootstepOverride.h"
#include "game/player/Modules/BobModule.h"
#include "game/player/Modules/LadderModule.h"
#include "game/player/Modules/PickUpModule.h"
#include "game/player/Modules/RigidbodyPushModule.h"
#include "game/player/Platform.h"
#include "game/player/Player.h"
#include "game/player/PlayerTrace.h"
#include "game/player/TouchInput.h"

namespace Strider {

// The strings are separate from the class names, so changing one breaks the scene data that uses
// it even though the code still compiles.
inline void RegisterPlayerComponents(Engine::ComponentRegistry& components) {
    components.Register<Player>("Player");
    components.Register<Platform>("Platform");
    components.Register<PlayerTrace>("PlayerTrace");
    components.Register<TouchStick>("TouchStick");
    components.Register<TouchLookPad>("TouchLookPad");
    components.Register<TouchButton>("TouchButton");
    components.Register<FootstepOverride>("FootstepOverride");
    // Modules go in without their namespace: the name is "BobModule", not "Modules::BobModule".
    components.Register<Modules::BobModule>("BobModule");
    components.Register<Modules::LadderModule>("LadderModule");
    components.Register<Modules::PickUpModule>("PickUpModule");
    components.Register<Modules::RigidbodyPushModule>("RigidbodyPushModule");
}

// Footstep data as a JSON data asset.
inline void RegisterPlayerAssets(Engine::AssetDatabase& assets) { assets.RegisterDataAsset<FootstepAsset>(); }

}  // namespace Strider
