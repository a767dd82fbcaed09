/*
 * Tests of reading decimal text into QFixed, a signed 64-bit count of hundred-millionths (12.5
 * reads as 1250000000), and of ParseInteger, which keeps only the whole part and wraps instead of
 * stopping at the ends.
 */
#include "foundation/types/FixedPointText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

struct FixedCase { const char* text; QFixed value; };

TEST(ParseFixedPoint, ConvertsDecimalText)
{
    // Any minus, before or after the digits, makes the value negative, and a second one does not
    // flip it back. A later point moves the point, so 1.5.3 reads as 15.3. Spaces and letters add
    // nothing, a comma ends the number, and 1.123456789 is truncated to 1.12345678 rather than
    // rounded.
    const FixedCase cases[] = {
        {"12.5", 1250000000},   {"-0.25", -25000000},  {"3.", 300000000},
        {"1.123456789", 112345678}, {"5-", -500000000}, {"1,2", 100000000},
        {"", 0},                {"abc", 0},            {"1.5.3", 1530000000},
        {" 640 ", 64000000000}, {"12.123456789", 1212345678}, {".5", 50000000},
        {"--5", -500000000},    {"0.00000001", 1},
    };
    for (const FixedCase& c : cases)
        EXPECT_EQ(ParseFixedPoint(c.text), c.value) << c.text;
}

TEST(ParseFixedPoint, PastTheFormatStandsAtTheEndOfItsOwnSign)
{
    constexpr QFixed kTop = std::numeric_limits<QFixed>::max();
    constexpr QFixed kBottom = std::numeric_limits<QFixed>::min();
    // 120 nines overflow 64 bits many times over, yet the result still stops at the end of its
    // sign.
    const std::string longDigits(120, '9');
    const struct {
        std::string text;
        QFixed value;
    } cases[] = {
        // The ends themselves are read exactly.
        {"92233720368.54775807", kTop},
        {"-92233720368.54775808", kBottom},
        // One step past them, whole numbers past them, and more digits than 64 bits hold.
        {"92233720368.54775808", kTop},
        {"-92233720368.54775809", kBottom},
        {"92233720369", kTop},
        {"99999999999", kTop},
        {"-99999999999", kBottom},
        {"12345678901234567890", kTop},
        {longDigits, kTop},
        {"-" + longDigits, kBottom},
        {longDigits + "-", kBottom},
        {"0." + longDigits, 99999999},   // digits past the eighth decimal are ignored
        {"9.99999999999", 999999999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseFixedPoint(c.text), c.value) << c.text;
}

TEST(ParseFixedPoint, LooksAtTheFirst127BytesOnly)
{
    // The 126 spaces and the 7 fill the 127 bytes that are read. The second 7 is byte 128, so it
    // does not turn 7 into 77.
    std::string text(126, ' ');
    text += "7";
    EXPECT_EQ(ParseFixedPoint(text), 700000000);
    text += "7";   // byte 128 is beyond the copy
    EXPECT_EQ(ParseFixedPoint(text), 700000000);
}

TEST(ScanFixedPoint, StopsAtTheCommaAndSaysWhere)
{
    const QFixedScan scan = ScanFixedPoint("1.5,2");
    EXPECT_EQ(scan.value, 150000000);
    // stop is the index of the comma that ended the number, or the text length when nothing ended
    // it.
    EXPECT_EQ(scan.stop, 3u);
    EXPECT_EQ(ScanFixedPoint("42").stop, 2u);
}

TEST(ParseInteger, TakesTheWholePartWithWrapping)
{
    struct Case { const char* text; std::int32_t value; };
    const Case cases[] = {
        {"12.9", 12}, {"1-2", -12}, {"7,8", 7}, {"", 0}, {"x9y", 9},
        {"4294967297", 1},   // 32-bit wrap
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseInteger(c.text), c.value) << c.text;
}

} // namespace
