// A footstep table: loaded, and every surface asked for by name and by material, and for its
// random clips and pitch.
#include "engine/core/Random.h"
#include "fuzz/DataAsset.h"
#include "game/player/FootstepAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog quiet;
    Engine::AssetDatabase assets(Fuzz::Scratch());
    const Engine::AssetRef<Strider::FootstepAsset> table = Fuzz::LoadDataAsset<Strider::FootstepAsset>(assets, data, size);
    if (!table) return 0;
    // A fixed seed makes the random picks repeat, so an input that fails once fails the same way
    // when it is replayed.
    Engine::Random random(7);
    table->DefaultFootsteps();
    // The cast selects the lookup by material and gives it none, a case the linked materials below
    // need not produce.
    table->GetData(static_cast<const Engine::Material*>(nullptr));
    for (const Strider::FootstepAsset::Data& surface : table->Footsteps()) {
        table->GetData(surface.Name());
        for (const auto& material : surface.LinkedMaterials()) table->GetData(material.Get());
        // Wrapping the name in a TextureRef asks for the surface by texture; the plain name above
        // goes to the lookup by surface name.
        for (const std::string& texture : surface.LinkedTextures()) table->GetData(Strider::TextureRef{texture});
        surface.GetRandomFootstep(random);
        surface.GetRandomJumping(random);
        surface.GetRandomLanding(random);
        // The pitch is computed for its own sake: no value is compared here, so a bad lookup shows
        // as a crash or a sanitizer report.
        const float pitch = surface.GetRandomPitch(random);
        (void)pitch;
    }
    return 0;
}
