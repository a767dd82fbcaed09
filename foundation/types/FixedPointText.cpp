#include "foundation/types/FixedPointText.h"

#include <cstdint>

namespace {

constexpr std::size_t kNumberTextLimit = 127;   // bytes looked at by the number parsers

} // namespace

QFixedScan ScanFixedPoint(std::string_view text)
{
    std::uint64_t magnitude = 0;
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
                magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
            }
        }
    }
    if (minus)
        magnitude = 0 - magnitude;
    const std::uint64_t factor = scale > 1 ? static_cast<std::uint64_t>(kFixedOne) / scale
                                           : static_cast<std::uint64_t>(kFixedOne);
    return {static_cast<QFixed>(magnitude * factor), i};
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
