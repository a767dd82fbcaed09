#include "foundation/types/FormatFixed.h"

#include <algorithm>

std::string FormatFixed(std::int64_t value)
{
    // The magnitude as unsigned, so INT64_MIN needs no special case.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value);
    // Built backwards: 8 fraction digits, the point, then at least one integer digit.
    std::string text;
    for (int i = 0; i < 8; ++i) {
        text.push_back(static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    }
    text.push_back('.');
    do {
        text.push_back(static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        text.push_back('-');
    std::reverse(text.begin(), text.end());

    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}
