#pragma once
// Project-wide physics settings: named layers, which layers collide, gravity and whether queries
// see trigger volumes. Plain data with its defaults beside it, read with the project settings;
// the physics world takes a copy.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"

namespace Engine {

struct PhysicsSettings {
    static constexpr int IgnoreRaycastLayer = 2;
    // Every layer but "Ignore Raycast": what a query uses when it names no mask.
    static constexpr std::uint32_t DefaultRaycastLayers = ~LayerMask::Of(IgnoreRaycastLayer);

    std::array<std::string, LayerMask::LayerCount> layerNames = DefaultLayerNames();
    // Row i holds the layers that collide with layer i; kept symmetric by SetLayersCollide.
    std::array<std::uint32_t, LayerMask::LayerCount> layerCollisions = AllCollide();
    Vec3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = false;

    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    // The layers that collide with `layer`, as a mask.
    std::uint32_t CollisionMask(int layer) const;

    // -1 for an unknown or empty name.
    int NameToLayer(std::string_view name) const;
    // "" outside 0..31.
    std::string LayerToName(int layer) const;
    // Unknown names add nothing.
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;

    static std::array<std::string, LayerMask::LayerCount> DefaultLayerNames();
    static std::array<std::uint32_t, LayerMask::LayerCount> AllCollide();
};

}  // namespace Engine
