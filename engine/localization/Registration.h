#pragma once
// The localization's components under the names scene data gives them. Its tables are read by the
// Localization system from its folder, not through the asset database.
#include "engine/localization/LocalizedText.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

inline void RegisterLocalization(ComponentRegistry& components, AssetDatabase& /*assets*/) {
    components.Register<LocalizedText>("LocalizedText");
}

}  // namespace Engine
