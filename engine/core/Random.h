#pragma once
// The engine's one random generator. The order of draws is part of behaviour, so every system
// draws from this one stream; tests and the headless runner set the seed.
#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { SetSeed(seed); }
    void SetSeed(std::uint64_t seed);

    // [lo, hi); lo when the range is empty.
    int Range(int lo, int hi);
    // [lo, hi], both ends included.
    float Range(float lo, float hi);
    // [0, 1].
    float Value();
    // Uniform inside the unit circle.
    Vec2 InsideUnitCircle();

private:
    std::uint64_t NextBits();
    std::uint64_t state = 0;
    std::uint64_t increment = 0;
};

}  // namespace Engine
