#pragma once
// A set of the 32 layers, one bit per layer: what a query may hit, what a sensor sees. Scene data
// gives it as a whole number (the bits) or as a list of layer names from the project settings.
#include <cstdint>

namespace Engine {

struct LayerMask {
    static constexpr int LayerCount = 32;
    static constexpr std::uint32_t All = 0xFFFFFFFFu;
    static constexpr std::uint32_t Of(int layer) { return layer >= 0 && layer < LayerCount ? 1u << layer : 0u; }
    static constexpr bool Contains(std::uint32_t mask, int layer) { return (mask & Of(layer)) != 0; }

    std::uint32_t bits = 0;

    constexpr LayerMask() = default;
    // Converts both ways, so a mask field passes straight to the queries that take the bits.
    constexpr LayerMask(std::uint32_t value) : bits(value) {}  // NOLINT
    constexpr operator std::uint32_t() const { return bits; }  // NOLINT
};

}  // namespace Engine
