#pragma once
// Tag values and layout positions are 64-bit; the style fields and letter records that keep
// them are 32-bit and take them saturated.
#include <algorithm>
#include <cstdint>
#include <limits>

constexpr std::int32_t SaturateToInt(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
