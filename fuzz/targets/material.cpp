// A material asset, loaded with every type the game registers.
#include "engine/render/Material.h"
#include "fuzz/DataAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog quiet;
    Engine::AssetDatabase assets(Fuzz::Scratch());
    Fuzz::LoadDataAsset<Engine::Material>(assets, data, size);
    return 0;
}
