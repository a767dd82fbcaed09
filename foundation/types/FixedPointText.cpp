#include "foundation/types/FixedPointText.h"

#include <cstdint>
#include <limits>

namespace {

constexpr std::size_t kNumberTextLimit = 127;   // bytes looked at by the number parsers

} // namespace

QFixedScan ScanFixedPoint(std::string_view text)
{
    // The magnitude of the format's negative end, 2^63: a larger one stands at an end.
    constexpr std::uint64_t kLargest = std::uint64_t{1} << 63;
    std::uint64_t magnitude = 0;
    bool past = false;         // the digits passed kLargest (magnitude stops growing before)
    std::uint64_t scale = 0;   // 0 before any '.', then 10^(fraction digits read)
    bool minus = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ',')
            break;
        if (c == '.') {
            scale = 1;
        } else if (c == '-') {
            minus = true;
        } else if (c >= '0' && c <= '9') {
            if (scale < static_cast<std::uint64_t>(kFixedOne)) {
                scale *= 10;
                const auto digit = static_cast<std::uint64_t>(c - '0');
                if (past || magnitude > (kLargest - digit) / 10)
                    past = true;
                else
                    magnitude = magnitude * 10 + digit;
            }
        }
    }
    const std::uint64_t factor = scale > 1 ? static_cast<std::uint64_t>(kFixedOne) / scale
                                           : static_cast<std::uint64_t>(kFixedOne);
    // Past the format a number stands at the end of its own sign, never wraps to the other.
    const std::uint64_t limit = minus ? kLargest : kLargest - 1;
    if (past || magnitude > limit / factor)
        return {minus ? std::numeric_limits<QFixed>::min() : std::numeric_limits<QFixed>::max(), i};
    const std::uint64_t value = magnitude * factor;
    return {static_cast<QFixed>(minus ? 0 - value : value), i};
}

QFixed ParseFixedPoint(std::string_view text)
{
    return ScanFixedPoint(text.substr(0, kNumberTextLimit)).value;
}

std::int32_t ParseInteger(std::string_view text)
{
    text = text.substr(0, kNumberTextLimit);
    std::uint32_t v = 0;
    bool minus = false;
    for (const char c : text) {
        if (c == ',' || c == '.')
            break;
        if (c == '-')
            minus = true;
        else if (c >= '0' && c <= '9')
            v = v * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return static_cast<std::int32_t>(minus ? 0 - v : v);
}
