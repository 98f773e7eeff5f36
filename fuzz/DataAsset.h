#pragma once
// A data asset file loaded through the asset database, with every type the game registers, from
// the scratch folder; the target then asks the loaded asset what the game asks of it.
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ComponentRegistry.h"
#include "fuzz/FuzzSupport.h"
#include "game/GameSetup.h"

namespace Fuzz {

template <class T>
Engine::AssetRef<T> LoadDataAsset(Engine::AssetDatabase& assets, const std::uint8_t* data, std::size_t size) {
    WriteInput("fuzzed_asset.json", data, size);
    Engine::ComponentRegistry components;
    RegisterGameTypes(components, assets);
    return assets.Load<T>("fuzzed_asset.json");
}

}  // namespace Fuzz
