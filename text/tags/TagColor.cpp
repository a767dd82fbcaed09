/*
 * Turns the hexadecimal colour text of a tag into a packed colour value.
 */
#include "text/tags/TagColor.h"

#include "foundation/log/ErrorLog.h"

#include "script/value/ValueParsers.h"

std::uint8_t ParseHexPair(char high, char low)
{
    const int h = HexDigitValue(high);
    const int l = HexDigitValue(low);
    if (h < 0 || l < 0) {
        g_ErrorLog.Printf("色指定に誤りがある.");
        return 0;
    }
    return static_cast<std::uint8_t>(h * 16 + l);
}

std::uint32_t ParseTagColor(std::string_view text)
{
    // Bytes past the end read as '\0', so a short text is never read out of range; "0080FF" gives
    // 0xFF8000.
    auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
    const std::uint32_t red = ParseHexPair(at(0), at(1));
    const std::uint32_t green = ParseHexPair(at(2), at(3));
    const std::uint32_t blue = ParseHexPair(at(4), at(5));
    return red | green << 8 | blue << 16;
}
