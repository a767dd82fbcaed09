/*
 * Checks that ToFullWidthCp932 widens code page 932 text: printable ASCII and half-width katakana
 * become double-byte codes, double-byte characters stay whole, and a lead byte cut off by the end
 * is dropped. Wide runs each case and fails it when the call reports failure.
 */
#include "platform/text/FullWidth.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Wide(std::string_view text)
{
    // The seed shows that the call replaces its output: empty input must give an empty string, not
    // the seed.
    std::string out = "untouched";
    EXPECT_TRUE(ToFullWidthCp932(text, out));
    return out;
}

TEST(FullWidth, MapsAsciiToTheCp932FullWidthCodes)
{
    struct Case { const char* in; std::string out; };
    const Case cases[] = {
        {" ", "\x81\x40"},
        {"!", "\x81\x49"},
        {"\"", "\xFA\x57"},
        {"'", "\xFA\x56"},
        {"\\", "\x81\x5F"},
        {"~", "\x81\x60"},
        {"-", "\x81\x7C"},
        {"0", "\x82\x4F"},
        {"A", "\x82\x60"},
        {"z", "\x82\x9A"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wide(c.in), c.out) << c.in;
}

TEST(FullWidth, EveryPrintableAsciiByteBecomesTwoBytes)
{
    // Space through tilde, one byte at a time.
    for (int c = 0x20; c <= 0x7E; ++c) {
        const std::string out = Wide(std::string(1, static_cast<char>(c)));
        EXPECT_EQ(out.size(), 2u) << c;
    }
}

TEST(FullWidth, WidensHalfWidthKatakanaAndKeepsDoubleByteCharacters)
{
    // ｱ (B1) -> ア 83 41, ｰ (B0) -> ー 81 5B, ﾞ (DE) -> ゛ 81 4A; ± (81 7D) stays.
    EXPECT_EQ(Wide("\xB1\xB0\xDE"), "\x83\x41\x81\x5B\x81\x4A");
    EXPECT_EQ(Wide("\x81\x7D" "1"), "\x81\x7D\x82\x50");
    // A double-byte character whose trail byte is 0x5C stays whole.
    EXPECT_EQ(Wide("\x95\x5C"), "\x95\x5C");
}

TEST(FullWidth, DropsALeadByteCutOffByTheEnd)
{
    EXPECT_EQ(Wide("1\x82"), "\x82\x50");
}

} // namespace
