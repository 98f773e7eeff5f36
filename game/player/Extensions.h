#pragma once
// Small helpers of the controller.
#include <cstdint>
#include <string_view>

namespace Strider::Extensions {

// Bit `layer` (taken modulo 32) is set in `mask`.
bool Contains(std::uint32_t mask, int layer);
// Empty, or nothing but white space.
bool IsNullOrWhitespace(std::string_view s);

}  // namespace Strider::Extensions
