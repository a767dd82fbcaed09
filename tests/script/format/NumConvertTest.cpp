/*
 * Pins down the text that QNumConvert::DoubleToStr produces for fixed-point values, both under the
 * default format and under formats parsed by QNumConvertFormat::StrToFormat. It also checks the
 * parsed fields, GetMaxLength and RoundFixedPoint. Values are counted in units of 10^-8, so
 * 150000000 prints as 1.5. Most cases go through the Format helper, which parses a format string
 * and then converts with it.
 */
#include "script/format/QNumConvert.h"

#include <gtest/gtest.h>

#include "foundation/log/ErrorLog.h"

#include <string>

namespace {

// Builds a fresh format for each call, so no setting carries over from another case.
std::string Format(QFixed v, const char* format)
{
    QNumConvertFormat f;
    f.StrToFormat(format);
    return QNumConvert::DoubleToStr(v, &f);
}


TEST(DoubleToStr, DefaultFormat)
{
    struct Case { QFixed v; const char* text; };
    // Without a format, up to eight decimals print and trailing zeros are dropped. Magnitudes past
    // the range clamp to nines: 123456789000000000 is 1234567890 units and prints as
    // 999999999.99999999.
    const Case cases[] = {
        {150000000, "1.5"}, {-250000000, "-2.5"}, {0, "0"},
        {123456789000000000, "999999999.99999999"},
        {100000000000000000, "999999999.99999999"},
        {-5 * kFixedOne, "-5"}, {1, "0.00000001"},
        {std::numeric_limits<QFixed>::min(), "-999999999.99999999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QNumConvert::DoubleToStr(c.v), c.text) << c.v;
}

TEST(DoubleToStr, FormatTable)
{
    struct Case { const char* format; QFixed v; std::string text; };
    // Every row parses its format anew. D0 rounds half up unless R picks a mode: 2.5 gives 3, 2.4
    // gives 2, and RU lifts 2.1 to 3. X caps the integer digits, so 1234 under X2 prints as 99.
    // Likewise, 999999999.999 under D2 rounds to 10^9 and is clamped to 999999999.99.
    const Case cases[] = {
        {"", -5 * kFixedOne, "5"},                         // a parsed format shows no minus sign
        {"D2", 100500000, "1.01"},
        {"D2", -150000000, "1.50"},
        {"D2RD", 100999999, "1.00"},
        {"I4F0", 700000000, "0007"},
        {"C", 123456789000000, "1,234,567.89"},
        {"CD0", 12345 * kFixedOne, "12,345"},
        {"X2", 123400000000, "99"},
        {"PZ", 0, "\x81\x7D" "0"},
        {"PZ", kFixedOne, "+1"},
        {"D0", 250000000, "3"},
        {"D0", 240000000, "2"},
        {"D0RU", 210000000, "3"},
        {"d0ru", 210000000, "3"},                      // letters in either case
        {"X3", 1000 * kFixedOne, "999"},
        {"X3D1", 123450000000, "999.9"},
        {"A", 5 * kFixedOne, "5."},
        {"ND2", 150000000, "150"},
        {"S", 5 * kFixedOne, " 5"},
        {"S", -5 * kFixedOne, " 5"},
        {"L0", -3 * kFixedOne, "0"},
        {"G10", 12 * kFixedOne, "10"},
        {"L-1.5M", -3 * kFixedOne, "-1.5"},
        {"D2M", -100000, "0.00"},                      // rounds to zero: no sign
        {"D2M", -150000000, "-1.50"},
        {"I5X3D0", 5 * kFixedOne, "    5"},
        {"I10F*C", 12345 * kFixedOne, "*****12,345"},
        {"I9F*C", 5 * kFixedOne, "**********5"},
        {"F\x81\x9B" "I3", 7 * kFixedOne, "\x81\x9B\x81\x9B" "7"},   // two-byte fill ○
        {"F", 7 * kFixedOne, "7"},                          // F at the end: the blank, nothing taken
        {"RX", 7 * kFixedOne, "7"},                         // R followed by no mode: X is read next
        {"M?q;", -kFixedOne, "-1"},                          // unknown bytes skipped
        {"D9", 123456789, "1.23456789"},               // decimals at most 8
        {"D0", 99999999950000000, "999999999"},        // rounds to 10^9: nine nines
        {"D2", 99999999999900000, "999999999.99"},
        {"D5000000000", 150000000, "1.50000000"},      // clamped to 8
    };
    // On failure, the message carries the format and the value.
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.v, c.format), c.text) << c.format << " " << c.v;
}

TEST(DoubleToStr, FullWidth)
{
    // W widens every byte of the result, so the four characters of -1.5 become eight bytes.
    EXPECT_EQ(Format(-150000000, "WM"), "\x81\x7C\x82\x50\x81\x44\x82\x54");
    EXPECT_EQ(Format(0, "WZ"), "\x81\x7D\x82\x4F");
    // A half-width katakana fill is widened like every other single byte.
    EXPECT_EQ(Format(kFixedOne, "WI2F\xB1"), "\x83\x41\x82\x50");
}

TEST(DoubleToStr, TheSignsOfZero)
{
    QNumConvertFormat f;
    f.StrToFormat("Z");
    EXPECT_EQ(QNumConvert::DoubleToStr(0, &f), "±0");
    f.m_ZeroSignEqual = true;
    EXPECT_EQ(QNumConvert::DoubleToStr(0, &f), "=0");
    // A value that rounds to zero takes the zero sign too.
    f.StrToFormat("ZMD2");
    // Set again after the second parse, so the equal-sign form is the one checked.
    f.m_ZeroSignEqual = true;
    EXPECT_EQ(QNumConvert::DoubleToStr(-100000, &f), "=0.00");
}

TEST(StrToFormat, ParsesFieldsAndCutsTheFillOffSafely)
{
    QNumConvertFormat f;
    // One string sets every field. I12 yields a pad width of 10, G3.5 an upper bound of 350000000,
    // A point mode 1 and RU round mode 2.
    f.StrToFormat("WPZMSCAI12X3D4F0L-2G3.5RU");
    EXPECT_TRUE(f.m_FullWidth && f.m_PlusSign && f.m_ZeroSign && f.m_MinusSign && f.m_SpaceSign && f.m_Comma);
    EXPECT_EQ(f.m_PointMode, 1);
    EXPECT_EQ(f.m_PadWidth, 10);
    EXPECT_EQ(f.m_MaxDigits, 3);
    EXPECT_EQ(f.m_Decimals, 4);
    EXPECT_STREQ(f.m_FillChar, "0");
    EXPECT_TRUE(f.m_HasLower && f.m_HasUpper);
    EXPECT_EQ(f.m_Lower, -2 * kFixedOne);
    EXPECT_EQ(f.m_Upper, 350000000);
    EXPECT_EQ(f.m_RoundMode, 2);

    // A double-byte fill cut off by the end ends the parse, with its engine-log line; what
    // came before stays.
    g_ErrorLog.Write("");
    f.StrToFormat("D2F\x81");
    EXPECT_EQ(f.m_Decimals, 2);
    EXPECT_STREQ(f.m_FillChar, " ");
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "QNumConvertFormat::StrToFormat");

    // Only the first 255 bytes of a format count.
    f.StrToFormat(std::string(255, ' ') + "D2");
    EXPECT_EQ(f.m_Decimals, -1);
}

TEST(GetMaxLength, BoundsEveryText)
{
    QNumConvertFormat def;
    // The default bound is the widest clamped text, -999999999.99999999: one sign, nine digits,
    // one point and eight decimals make 19.
    EXPECT_EQ(def.GetMaxLength(), 19);

    struct Case { const char* format; QFixed v; };
    const Case cases[] = {
        {"I5X3D0", 5 * kFixedOne},
        {"I10F\x81\x9B" "C", 5 * kFixedOne},
        {"I9F\x81\x9B" "X2", 5 * kFixedOne},
        {"CZD0", 0},
        {"M", -99999999999999999},
        {"MC", -99999999999999999},
        {"PA", 123456789 * kFixedOne},
        {"X3D1", 123450000000},
    };
    for (const Case& c : cases) {
        QNumConvertFormat f;
        f.StrToFormat(c.format);
        EXPECT_LE(static_cast<std::int32_t>(QNumConvert::DoubleToStr(c.v, &f).size()), f.GetMaxLength()) << c.format;
    }
    QNumConvertFormat pad;
    pad.StrToFormat("I5X3D0");
    // For I5X3D0 the bound is the padded width of five, which the text "    5" fills exactly.
    EXPECT_EQ(pad.GetMaxLength(), 5);
}

TEST(RoundFixedPoint, Modes)
{
    // Mode 0 rounds half up at zero decimals, so 1.5 gives 2 and 1.49999999 gives 1. Mode 1 drops
    // that fraction, mode 2 lifts 1.00000001 to 2, and at eight decimals nothing changes.
    EXPECT_EQ(RoundFixedPoint(150000000, 0, 0), 200000000);
    EXPECT_EQ(RoundFixedPoint(149999999, 0, 0), 100000000);
    EXPECT_EQ(RoundFixedPoint(149999999, 1, 0), 100000000);
    EXPECT_EQ(RoundFixedPoint(100000001, 2, 0), 200000000);
    EXPECT_EQ(RoundFixedPoint(123456789, 2, 8), 123456789);
}

} // namespace
