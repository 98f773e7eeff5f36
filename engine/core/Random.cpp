/*
 * Advances a 64-bit state and scrambles each old state into 32 bits, from which the ranges, floats
 * and points are derived.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace Engine {

// PCG-XSH-RR 64/32: small, fast and well distributed.
void Random::SetSeed(std::uint64_t seed) {
    state = 0;
    // The lowest bit is forced on because the generator needs an odd increment: seed 3 gives 7.
    increment = (seed << 1u) | 1u;
    NextBits();
    state += seed ^ 0x9E3779B97F4A7C15ull;
    NextBits();
}

std::uint64_t Random::NextBits() {
    const std::uint64_t old = state;
    state = old * 6364136223846793005ull + increment;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<std::int64_t>(NextBits() % span));
}

float Random::Value() { return static_cast<float>(NextBits()) / 4294967295.0f; }

float Random::Range(float lo, float hi) {
    const float t = Value();
    return lo + (hi - lo) * t;
}

Vec2 Random::InsideUnitCircle() {
    const float angle = Value() * 2.0f * Math::Pi;
    // The square root evens out the density: half the radius encloses only a quarter of the area.
    const float radius = std::sqrt(Value());
    return Vec2(std::cos(angle) * radius, std::sin(angle) * radius);
}

}  // namespace Engine
