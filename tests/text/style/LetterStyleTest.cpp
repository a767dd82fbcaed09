/*
 * Tests that a QLetterStyle built from parsed tags keeps its numbers in range, sets and clears its
 * flags and colours, limits quality when drawn, and measures nothing without a renderer. The
 * Applied helper parses a tag string and feeds each record to a fresh style.
 */
#include "text/style/QLetterStyle.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "text/tags/TextControl.h"

namespace {

// Records are applied in order to a default style, so a later tag overrides an earlier one.
QLetterStyle Applied(const char* tags)
{
    std::vector<LetterInfo> letters;
    TextControl::SetLetterInfo(tags, letters);
    QLetterStyle style;
    for (const LetterInfo& l : letters)
        style.ApplyTag(l);
    return style;
}

TEST(LetterStyle, SizesAndOffsetsStayInRange)
{
    struct Case { const char* tags; std::int32_t size; };
    // Negative sizes take their magnitude (-20 gives 20), 0 and 1.9 give 1, and anything past 1024
    // stops at 1024.
    const Case sizes[] = {{"<SIZE=20>", 20}, {"<SIZE=-20>", 20}, {"<SIZE=0>", 1}, {"<SIZE=5000>", 1024},
                          {"<SIZE=-9999999999>", 1024}, {"<SIZE=1.9>", 1}};
    for (const Case& c : sizes)
        EXPECT_EQ(Applied(c.tags).Size, c.size) << c.tags;

    const QLetterStyle shadow = Applied("<SHADOW=5000,-5000>");
    EXPECT_EQ(shadow.ShadowX, 1024);
    EXPECT_EQ(shadow.ShadowY, -1024);
    EXPECT_EQ(Applied("<FONT=9999999999>").Font, INT_MAX);
    EXPECT_EQ(Applied("<SPEED=-9999999999>").Speed, INT_MIN);
}

TEST(LetterStyle, TagsSetAndClearTheirFields)
{
    const QLetterStyle on = Applied("<B><I><U><D><O><S><G><F><COL=\"102030\"><ECOL=\"0000FF\"><GCOL=\"00FF00\">");
    EXPECT_TRUE(on.Bold && on.Italic && on.Underline && on.StrikeOut && on.Edge && on.Shadow && on.Gradient && on.Fade);
    // Colours keep red in the low byte: "102030" becomes 0x302010.
    EXPECT_EQ(on.Color, 0x302010u);
    EXPECT_EQ(on.EdgeColor, 0xFF0000u);
    EXPECT_EQ(on.GradientColor, 0x00FF00u);
    const QLetterStyle off = Applied("<B><I><U><D><O><S><G><F></B></I></U></D></O></S></G></F><TRACK=3><ALIGN=right>");
    EXPECT_FALSE(off.Bold || off.Italic || off.Underline || off.StrikeOut || off.Edge || off.Shadow ||
                 off.Gradient || off.Fade);
    // Once every flag is closed, TRACK and ALIGN still leave the style equal to a default one.
    EXPECT_TRUE(off.Equals(QLetterStyle()));
    // An unquoted colour reads as black.
    EXPECT_EQ(Applied("<COL=FF8000>").Color, 0u);
}

TEST(LetterStyle, QualityIsLimitedWhenDrawn)
{
    QLetterStyle style;
    style.Quality = 7;
    // ClampedQuality keeps the result between 0 and 2.
    EXPECT_EQ(style.ClampedQuality(), 2);
    style.Quality = -3;
    EXPECT_EQ(style.ClampedQuality(), 0);
}

TEST(LetterStyle, WithoutARendererMeasuresNothing)
{
    QLetterStyle style;
    style.Text = "あ";
    std::int32_t w = 5;
    std::int32_t h = 5;
    // Without a renderer, both outputs are overwritten with 0.
    style.Measure(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

} // namespace
