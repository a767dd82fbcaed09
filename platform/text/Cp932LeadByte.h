#pragma once
// Code page 932 character boundaries: the one lead-byte rule every byte scanner
// of the engine uses (no library behind it, so engine code may include it).
#include <cstddef>
#include <string_view>

// Lead bytes of a double-byte character: 0x81-0x9F and 0xE0-0xFC.
constexpr bool IsCp932LeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Length in bytes of the character at pos: 2 for a lead byte that has a trail
// byte inside the text, else 1. A lead byte cut off by the end counts as one
// byte, so a scanner never steps past the end.
constexpr std::size_t Cp932CharLength(std::string_view text, std::size_t pos)
{
    return (IsCp932LeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size()) ? 2 : 1;
}

// The length of the longest prefix of whole characters within maximum bytes: a cut there
// never splits a double-byte character.
constexpr std::size_t Cp932WholeCharsWithin(std::string_view text, std::size_t maximum)
{
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + Cp932CharLength(text, end);
        if (next > maximum)
            break;
        end = next;
    }
    return end;
}
