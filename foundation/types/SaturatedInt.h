#pragma once
// Ints taken from wider values, or summed, held at the ends of an int instead of wrapping:
// places, sizes and times from scripts and definitions can be anything an int holds, and a sum
// past an end stands at that end (a place that far off shows nothing either way).
#include <algorithm>
#include <cstdint>
#include <limits>

constexpr std::int32_t SaturateToInt(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

constexpr std::int32_t AddSaturated(std::int32_t a, std::int32_t b) { return SaturateToInt(std::int64_t{a} + b); }

constexpr std::int32_t SubtractSaturated(std::int32_t a, std::int32_t b)
{
    return SaturateToInt(std::int64_t{a} - b);
}
