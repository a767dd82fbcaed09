/*
 * Checks how ParseImageSpec splits a picture text into its file name, its load options (draw mode
 * and colour key) and, for a text in angle brackets, a generated picture's size, fill colour and
 * alpha. It also checks that a bad option makes the parse fail with one report line each time.
 * Sizes a text leaves out come from the screen size, so the screen size must be set before any
 * case runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/debug/DebugLineCapture.h"
#include "foundation/services/ScreenSize.h"
#include "layers/cg/ImageSpec.h"

namespace {

TEST(ImageSpec, TextsParseIntoTheirParts)
{
    // Every expected 640 and 480 below comes from this call, because a text that gives no size
    // takes the screen's size.
    SetScreenSize({640, 480});
    struct Case {
        std::string text;
        std::string file;
        int drawMode, keyMode, keyX, keyY;
        std::uint32_t keyColor;
        int width, height;
        std::uint32_t fill;
        bool alpha;
    };
    // Options sit between colons after the last directory separator and are cut out of the name,
    // while the directory stays: "pict/|&00FF00:back.bmp" gives "pict/back.bmp", key mode 2 and
    // key 0x00FF00. "FF0000" comes back as 0x0000FF, so the first and last colour bytes of a key
    // trade places. "<64*32:FF0000:128>" puts the alpha 128 in the top byte, giving 0x80FF0000.
    const Case cases[] = {
        {"back.bmp", "back.bmp", 0, 0, 0, 0, 0, 640, 480, 0, false},
        {"pict/|&00FF00:back.bmp", "pict/back.bmp", 0, 2, 0, 0, 0x00FF00, 640, 480, 0, false},
        {"pict/|&FF0000:back.bmp", "pict/back.bmp", 0, 2, 0, 0, 0x0000FF, 640, 480, 0, false},
        {"a\\b/:+:c.bmp", "a\\b/c.bmp", 1, 0, 0, 0, 0, 640, 480, 0, false},
        {": -:c.bmp", "c.bmp", 2, 0, 0, 0, 0, 640, 480, 0, false},
        {":@ 3 , 4:c.bmp", "c.bmp", 0, 1, 3, 4, 0, 640, 480, 0, false},
        {"C:\\g\\x.bmp", "C:\\g\\x.bmp", 0, 0, 0, 0, 0, 640, 480, 0, false},  // a drive letter
        {"<:0:>", "", 0, 0, 0, 0, 0, 640, 480, 0, false},
        {"<:000000:>", "", 0, 0, 0, 0, 0, 640, 480, 0, false},
        {"<64*32:FF0000:128>", "", 0, 0, 0, 0, 0, 64, 32, 0x80FF0000, true},
        {"<64:FF0000>", "", 0, 0, 0, 0, 0, 64, 480, 0xFF0000, false},
        {":@1:<8*8:00FF00:255>", "", 0, 0, 1, 0, 0, 8, 8, 0xFF00FF00, true},  // alpha drops the key
        {"d/:+", "d/", 1, 0, 0, 0, 0, 640, 480, 0, false},  // no closing colon: an empty name
        // The trail byte 0x5C of 表 is no separator.
        {"表\\x.bmp", "表\\x.bmp", 0, 0, 0, 0, 0, 640, 480, 0, false},
        {"表x.bmp", "表x.bmp", 0, 0, 0, 0, 0, 640, 480, 0, false},
        // A text ending in a lone lead byte.
        {std::string("dir/x\x81", 6), std::string("dir/x\x81", 6), 0, 0, 0, 0, 0, 640, 480, 0, false},
        {std::string("dir\x81", 4), std::string("dir\x81", 4), 0, 0, 0, 0, 0, 640, 480, 0, false},
    };
    for (const auto& c : cases) {
        QImageSpec parsed;
        // A failed parse stops the test here, since the fields checked after it would mean
        // nothing.
        ASSERT_TRUE(ParseImageSpec(c.text, parsed)) << c.text;
        EXPECT_EQ(c.file, parsed.m_FileName) << c.text;
        EXPECT_EQ(c.drawMode, parsed.m_DrawMode) << c.text;
        EXPECT_EQ(c.keyMode, parsed.m_KeyMode) << c.text;
        EXPECT_EQ(c.keyX, parsed.m_KeyX) << c.text;
        EXPECT_EQ(c.keyY, parsed.m_KeyY) << c.text;
        EXPECT_EQ(c.keyColor, parsed.m_KeyColor) << c.text;
        EXPECT_EQ(c.width, parsed.m_Width) << c.text;
        EXPECT_EQ(c.height, parsed.m_Height) << c.text;
        EXPECT_EQ(c.fill, parsed.m_FillColor) << c.text;
        EXPECT_EQ(c.alpha, parsed.m_Alpha) << c.text;
    }
}

TEST(ImageSpec, ABadOptionIsReported)
{
    CDebugLineCapture capture;
    // An unknown option letter and an empty option both fail, and each one adds exactly one report
    // line.
    for (const char* text : {":x:a.bmp", "::a.bmp"}) {
        QImageSpec parsed;
        EXPECT_FALSE(ParseImageSpec(text, parsed)) << text;
    }
    ASSERT_EQ(2u, capture.Lines().size());
    // Only the first report's text is checked, and it ends with the whole text as it was given.
    EXPECT_EQ("【エラー】 画像の読み込みオプションに誤りがあります.:x:a.bmp", capture.Lines()[0]);
}

} // namespace
