/*
 * Looks up layers by name or index and keeps a bit matrix of which layers collide, answering an
 * out-of-range layer with a neutral value instead of an error.
 */
#include "engine/scene/PhysicsSettings.h"

namespace Engine {

namespace {
bool InRange(int layer) { return layer >= 0 && layer < LayerMask::LayerCount; }
}  // namespace

std::array<std::string, LayerMask::LayerCount> PhysicsSettings::DefaultLayerNames() {
    std::array<std::string, LayerMask::LayerCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::uint32_t, LayerMask::LayerCount> PhysicsSettings::AllCollide() {
    std::array<std::uint32_t, LayerMask::LayerCount> rows;
    rows.fill(LayerMask::All);
    return rows;
}

// Writes both rows so that LayersCollide may read just one: ignoring 4 and 5 clears bit 5 in row 4
// and bit 4 in row 5.
void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
    if (!InRange(a) || !InRange(b)) return;
    if (collide) {
        layerCollisions[a] |= LayerMask::Of(b);
        layerCollisions[b] |= LayerMask::Of(a);
    } else {
        layerCollisions[a] &= ~LayerMask::Of(b);
        layerCollisions[b] &= ~LayerMask::Of(a);
    }
}

bool PhysicsSettings::LayersCollide(int a, int b) const {
    return InRange(a) && InRange(b) && LayerMask::Contains(layerCollisions[a], b);
}

std::uint32_t PhysicsSettings::CollisionMask(int layer) const { return InRange(layer) ? layerCollisions[layer] : 0; }

int PhysicsSettings::NameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty string, so without this test an empty name would match the
    // first of them, layer 3 by default.
    if (name.empty()) return -1;
    for (int i = 0; i < LayerMask::LayerCount; ++i)
        if (layerNames[i] == name) return i;
    return -1;
}

std::string PhysicsSettings::LayerToName(int layer) const { return InRange(layer) ? layerNames[layer] : std::string(); }

std::uint32_t PhysicsSettings::GetMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    // An unknown name reaches LayerMask::Of as -1.
    for (std::string_view n : names) mask |= LayerMask::Of(NameToLayer(n));
    return mask;
}

}  // namespace Engine
