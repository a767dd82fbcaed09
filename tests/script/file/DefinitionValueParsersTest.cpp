/*
 * Table-driven tests of the value parsers for definition lines. Each parser takes text and an
 * output and returns the offset where it stopped, which is the comma or the end. ParseNumberValue
 * gives fixed-point numbers, ParseStringValue keeps only quoted text, ParseDecimal reads a plain
 * 32-bit integer, and ParseColorRGB and ParseColorBGR read six hex digits in either byte order.
 * Presetting each output before the call shows when a parser writes it and when it leaves it
 * alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/types/FixedPointText.h"
#include "script/file/DefinitionValueParsers.h"

namespace {

// One expected parse: the input, the value it must give, and the offset the parser must return.
struct NumberCase {
    std::string text;
    QFixed value;
    std::size_t stop;
};

// A minus anywhere makes the number negative, and a second minus does not flip it back: "--5"
// gives -5. Blanks, '+', ';' and letters are passed over. Digits after the eighth decimal are
// dropped: "12.123456789" gives 12.12345678. "1.5.3" reads as 15.3, and "1,2" stops at its comma
// at offset 1.
const NumberCase kNumberCases[] = {
    {"", 0, 0},
    {"5-", -500000000, 2},
    {"-5", -500000000, 2},
    {"--5", -500000000, 3},
    {"1.5", 150000000, 3},
    {"-0.25", -25000000, 5},
    {"12.123456789", 1212345678, 12},
    {" 640 ", 64000000000, 5},
    {"1.5.3", 1530000000, 5},
    {"3.", 300000000, 2},
    {"+7;x", 700000000, 4},
    {"1,2", 100000000, 1},
    {" ,9", 0, 1},
};

TEST(ParseNumberValue, ReadsOneValueUpToTheComma)
{
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(c.text);
        // Starting from 12345 lets the empty-text case prove that the parser writes 0.
        QFixed value = 12345;
        EXPECT_EQ(ParseNumberValue(c.text, value), c.stop);
        EXPECT_EQ(value, c.value);
    }
}

TEST(ParseNumberValue, OverlongDigitsStandAtTheEndLikeAScriptLiteral)
{
    // Each text holds more digits than fit, and the parser must give exactly what ParseFixedPoint
    // gives for the same text.
    for (const std::string text : {"99999999999999999999", "123456789012.5", "-92233720368.54775808", "-99999999999"}) {
        SCOPED_TRACE(text);
        QFixed value = 0;
        ParseNumberValue(text, value);
        EXPECT_EQ(value, ParseFixedPoint(text));
    }
}

struct StringCase {
    std::string text;
    std::string value;
    std::size_t stop;
};

// Text outside quotes is skipped and kept out of the value, so "abc" gives an empty value at
// offset 3. A doubled quote inside quotes stands for one quote. Quoted pieces split by other text
// are joined: `"ab"x"cd",` gives abcd and stops at the comma, offset 9. An unclosed quote keeps
// what follows it, and a trail byte that is '\' stays as it is.
const StringCase kStringCases[] = {
    {"", "", 0},
    {"abc", "", 3},
    {"\"a,b\"", "a,b", 5},
    {"\"a\" , \"b\"", "a", 4},
    {"\"say \"\"hi\"\"\"", "say \"hi\"", 12},
    {"\"ab\"x\"cd\",", "abcd", 9},
    {"\"open", "open", 5},
    {"\"\x95\x5C\"", "\x95\x5C", 4},
};

TEST(ParseStringValue, KeepsOnlyQuotedText)
{
    for (const StringCase& c : kStringCases) {
        SCOPED_TRACE(c.text);
        // "old" proves that the cases giving an empty value actually overwrite the output.
        std::string value = "old";
        EXPECT_EQ(ParseStringValue(c.text, value), c.stop);
        EXPECT_EQ(value, c.value);
    }
}

TEST(ParseDecimal, SkipsBlanksAndWritesOnlyWhenADigitWasSeen)
{
    std::int32_t out = -1;
    // Blanks between digits are skipped: "1 2 3x" reads as 123 and stops at the 'x', offset 5.
    EXPECT_EQ(ParseDecimal("1 2 3x", out), 5u);
    EXPECT_EQ(out, 123);
    out = -1;
    // No digit at all: the offset still moves past the blanks, and the output keeps its -1.
    EXPECT_EQ(ParseDecimal("  x", out), 2u);
    EXPECT_EQ(out, -1);
    // 4294967297 is 2^32 + 1, so it comes out as 1.
    EXPECT_EQ(ParseDecimal("4294967297", out), 10u);   // wraps in 32 bits
    EXPECT_EQ(out, 1);
}

struct ColorCase {
    std::string text;
    std::uint32_t rgb;
    std::uint32_t bgr;
    std::size_t stop;
};

// A sentinel that a failed parse must leave in both outputs.
constexpr std::uint32_t kUntouched = 0xDEADBEEF;

// Blanks between digits are skipped, and the stop lands on the first character that is not blank
// after the sixth digit: offset 12 for the lone '7'. BGR swaps the outer bytes, so 0x123456
// becomes 0x563412. Fewer than six digits, or a non-hex character such as 'G', writes nothing.
const ColorCase kColorCases[] = {
    {"FF 80 00", 0xFF8000, 0x0080FF, 8},
    {"  ff8000,", 0xFF8000, 0x0080FF, 8},
    {"1 2 3 4 5 6 7", 0x123456, 0x563412, 12},
    {"aBcDeF", 0xABCDEF, 0xEFCDAB, 6},
    {"FF80", kUntouched, kUntouched, 4},
    {"FF 8G", kUntouched, kUntouched, 4},
    {"", kUntouched, kUntouched, 0},
};

TEST(ParseColor, ReadsThreeHexPairsInEitherByteOrder)
{
    for (const ColorCase& c : kColorCases) {
        SCOPED_TRACE(c.text);
        std::uint32_t rgb = kUntouched;
        std::uint32_t bgr = kUntouched;
        EXPECT_EQ(ParseColorRGB(c.text, rgb), c.stop);
        EXPECT_EQ(ParseColorBGR(c.text, bgr), c.stop);
        EXPECT_EQ(rgb, c.rgb);
        EXPECT_EQ(bgr, c.bgr);
    }
}

}  // namespace
