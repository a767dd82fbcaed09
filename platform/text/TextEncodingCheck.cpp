/*
 * Classifies byte strings as UTF-8 or code page 932. Utf8CharLength decodes one character with
 * full validity checks, and IsWellFormedUtf8 walks it across the string. IsCp932Text tries a whole
 * CP932 conversion. IsUtf8NotCp932 requires a byte of 0x80 or above first, so pure ASCII, valid in
 * both, is never called UTF-8.
 */
#include "platform/text/TextEncodingCheck.h"
#include "platform/text/Cp932Text.h"


#include <algorithm>
#include <string>

std::size_t Utf8CharLength(std::string_view text, std::size_t at, char32_t& code)
{
    // at must be below text.size(); only the continuation bytes are bounds-checked.
    const auto first = static_cast<unsigned char>(text[at]);
    if (first < 0x80) {
        code = first;
        return 1;
    }
    std::size_t length = 0;
    char32_t smallest = 0;
    // 0xC0, 0xC1 and 0xF5-0xFF fall through to return 0, since they can only start overlong or
    // out-of-range forms.
    if (first >= 0xC2 && first <= 0xDF)
        length = 2, code = first & 0x1F, smallest = 0x80;
    else if (first >= 0xE0 && first <= 0xEF)
        length = 3, code = first & 0x0F, smallest = 0x800;
    else if (first >= 0xF0 && first <= 0xF4)
        length = 4, code = first & 0x07, smallest = 0x10000;
    else
        return 0;
    if (at + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // E0 80 80 decodes to 0, below smallest 0x800, so the overlong form is rejected here.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool IsWellFormedUtf8(std::string_view bytes)
{
    char32_t code;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = Utf8CharLength(bytes, at, code);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

bool IsCp932Text(std::string_view bytes)
{
    std::string utf8;
    return Cp932ToUtf8(bytes, utf8);
}

bool IsUtf8NotCp932(std::string_view bytes)
{
    const bool nonAscii = std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
    return nonAscii && IsWellFormedUtf8(bytes) && !IsCp932Text(bytes);
}
