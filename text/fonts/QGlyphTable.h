#pragma once
// The characters of one image font: for each character its picture number and width, in
// 256 buckets by the character's first byte.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

struct QGlyphEntry {
    std::uint8_t SecondByte = 0;     // 0 for a single-byte character
    std::int32_t Picture = -1;
    std::int32_t Width = -1;         // thousandths of the letter size; < 0 full / half size
};

struct QGlyphTable {
    std::int32_t Type = 0;           // 1 picture font, anything else a mask font
    std::int32_t Fallback = 0;       // system font for missing characters (0, 1, -1)
    std::array<std::vector<QGlyphEntry>, 256> Buckets;

    // Files the first character of text; an empty text is not filed.
    void AddGlyph(std::string_view text, std::int32_t picture, std::int32_t width);
    // The last entry filed for the first character of text; false (-1, -1) without one.
    bool FindGlyph(std::string_view text, std::int32_t& picture, std::int32_t& width) const;
};
