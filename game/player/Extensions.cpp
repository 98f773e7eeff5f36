/*
 * A layer mask test and a blank text test, both without state.
 */
#include "game/player/Extensions.h"

#include <algorithm>
#include <cctype>

namespace Strider::Extensions {

bool Contains(std::uint32_t mask, int layer) {
    // Keeping the low five bits avoids an undefined shift: layer 33 tests bit 1.
    const std::uint32_t bit = 1u << (static_cast<unsigned>(layer) & 31u);
    return (mask | bit) == mask;
}

bool IsNullOrWhitespace(std::string_view s) {
    // The cast matters because std::isspace is undefined for negative char values.
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace Strider::Extensions
