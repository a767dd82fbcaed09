#include "platform/text/Cp932CodePoints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<char32_t> Decode(std::string_view text)
{
    std::vector<char32_t> out;
    DecodeCp932(text, out);
    return out;
}

TEST(Cp932CodePoints, DecodesSingleAndDoubleByteCharacters)
{
    struct Case { std::string in; std::vector<char32_t> out; };
    const std::vector<Case> cases = {
        {"A1 ", {U'A', U'1', U' '}},
        {"\\~", {U'\\', U'~'}},                       // CP932 keeps 0x5C and 0x7E as ASCII
        {"\x82\xA0\x88\x9F", {U'あ', U'亜'}},
        {"\x83\x5C", {U'ソ'}},                         // trail byte 0x5C belongs to the letter
        {"\x81\x60\x81\x5F", {U'\uFF5E', U'＼'}},      // the code page's wave dash and backslash
        {"\xB1\xDF", {U'\uFF71', U'\uFF9F'}},          // half-width katakana
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.in), c.out) << c.in;
}

TEST(Cp932CodePoints, SkipsBytesThatAreNoCharacter)
{
    // 0x80, 0xA0 and 0xFD are unassigned single bytes, 85 40 an unassigned double-byte code,
    // and a lead byte at the end has no trail byte.
    EXPECT_EQ(Decode("\x80" "A\xA0" "B\xFD"), (std::vector<char32_t>{U'A', U'B'}));
    EXPECT_EQ(Decode("\x85\x40" "C"), (std::vector<char32_t>{U'C'}));
    EXPECT_EQ(Decode("D\x82"), (std::vector<char32_t>{U'D'}));
}

} // namespace
