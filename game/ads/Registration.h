#pragma once
// The ad manager and the return reminders under the names scene data gives them.
#include "engine/scene/ComponentRegistry.h"
#include "game/ads/AdsSystem.h"
#include "game/ads/NotificationPushManager.h"

inline void RegisterAdsComponents(Engine::ComponentRegistry& components) {
    components.Register<AdsSystem>("AdsSystem");
    components.Register<NotificationPushManager>("NotificationPushManager");
}
