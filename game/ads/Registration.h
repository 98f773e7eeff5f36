#pragma once
// The ad manager under the name scene data gives it.
#include "engine/scene/ComponentRegistry.h"
#include "game/ads/AdsSystem.h"

inline void RegisterAdsComponents(Engine::ComponentRegistry& components) {
    components.Register<AdsSystem>("AdsSystem");
}
