#include "text/draw/QTextDraw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "text/fonts/QQftFile.h"
#include "text/style/QLetterStyle.h"

namespace {

class TextDraw : public ::testing::Test {
protected:
    QQftFile fonts;
    QTextDraw draw;

    static QLetterStyle Style(const char* text, std::int32_t quality = 0)
    {
        QLetterStyle style;
        style.Font = 0;
        style.Text = text;
        style.Quality = quality;
        return style;
    }
    std::pair<std::int32_t, std::int32_t> Measure(const QLetterStyle& style)
    {
        std::int32_t w = -1;
        std::int32_t h = -1;
        style.Measure(w, h);
        return {w, h};
    }
    // The style drawn into a fresh picture of its measured size.
    std::unique_ptr<CDIBSurface32> Draw(const QLetterStyle& style)
    {
        auto [w, h] = Measure(style);
        auto picture = std::make_unique<CDIBSurface32>();
        EXPECT_EQ(picture->Create(w, h, 0), 0);
        style.Draw(*picture);
        return picture;
    }
    static std::uint32_t At(const CDIBSurface32& s, int x, int y) { return s.GetImpl()->GetPixel(x, y); }
};

TEST_F(TextDraw, GlyphMetricsAtSize28)
{
    EXPECT_EQ(Measure(Style("あ")), std::make_pair(28, 28));
    EXPECT_EQ(Measure(Style("A")), std::make_pair(14, 28));
    QLetterStyle italic = Style("あ");
    italic.Italic = true;
    EXPECT_EQ(Measure(italic), std::make_pair(35, 28));
    QLetterStyle mincho = Style("A");
    mincho.Font = 1;
    EXPECT_EQ(Measure(mincho), std::make_pair(14, 28));
    // The player's face (-1) follows the setting; an unknown face still measures.
    fonts.SetPlayerFace("ＭＳ Ｐゴシック");
    QLetterStyle player = Style("i");
    player.Font = -1;
    EXPECT_LT(Measure(player).first, 14);
    EXPECT_EQ(fonts.GetFaceName(-1), "ＭＳ Ｐゴシック");
    EXPECT_EQ(fonts.GetFaceName(7), "ＭＳ Ｐゴシック");
    EXPECT_EQ(fonts.GetFaceName(1), "ＭＳ 明朝");
    // Only the text up to a line feed counts; a text that begins with one is empty.
    EXPECT_EQ(Measure(Style("あ\nい")), std::make_pair(28, 28));
    EXPECT_EQ(Measure(Style("\nあ")), std::make_pair(0, 0));
    EXPECT_EQ(Measure(Style("")), std::make_pair(0, 0));
}

TEST_F(TextDraw, PlainLetterIsItsColourWithCoverageAsAlpha)
{
    for (std::int32_t quality : {0, 1, 2}) {
        QLetterStyle style = Style("あ", quality);
        style.Color = 0x3366CC;   // COLORREF: red 0xCC in the low byte
        const auto picturePicture = Draw(style);
        const CDIBSurface32& picture = *picturePicture;
        // The glyph surface keeps what was drawn: the alpha is its block average.
        const int scale = QQftFile::QualityScale(quality);
        const CDIBSurfaceImpl& glyph = *draw.GlyphSurface().GetImpl();
        int ink = 0;
        for (int y = 0; y < 28; ++y) {
            for (int x = 0; x < 28; ++x) {
                std::uint32_t sum = 0;
                for (int j = 0; j < scale; ++j)
                    for (int i = 0; i < scale; ++i)
                        sum += glyph.GetPixel(scale * x + i, scale * y + j) & 0xFF;
                const std::uint32_t alpha = sum / (scale * scale);
                const std::uint32_t p = At(picture, x, y);
                if (alpha == 0) {
                    EXPECT_EQ(p, 0u);
                } else {
                    ASSERT_EQ(p, alpha << 24 | 0xCC6633u) << quality << " at " << x << "," << y;
                    ++ink;
                }
            }
        }
        EXPECT_GT(ink, 30) << quality;
    }
}

TEST_F(TextDraw, GradientBandsOverTheLetter)
{
    // Full coverage over a 28 x 28 box: band 22, top 3; rows 0-3 take the letter colour,
    // rows 25-27 the gradient colour, rows between a blend of the two.
    draw.GlyphSurface().GetImpl()->Clear(0xFF, nullptr);
    QLetterStyle style = Style("あ");
    style.Color = 0xFFFFFF;
    draw.ColorGlyph(1, style, 28, 28, 0x0000FF);   // gradient towards red
    const CDIBSurfaceImpl& body = *draw.BodySurface().GetImpl();
    for (int y = 0; y <= 3; ++y)
        EXPECT_EQ(body.GetPixel(5, y), 0xFFFFFFFFu) << y;
    for (int y = 25; y <= 27; ++y)
        EXPECT_EQ(body.GetPixel(5, y), 0xFFFF0000u) << y;
    EXPECT_EQ(body.GetPixel(5, 14), 0xFFFF7F7Fu);   // 255 x 11 / 22 in green and blue
    EXPECT_EQ(body.GetPixel(5, 4), 0xFFFFF3F3u);    // 255 x 21 / 22
    // The edge never takes the gradient.
    style.EdgeColor = 0x00FF00;
    draw.ColorGlyphEdge(2, style, 28, 28, 0x0000FF);
    EXPECT_EQ(draw.EdgeSurface().GetImpl()->GetPixel(5, 27), 0xFF00FF00u);
}

TEST_F(TextDraw, ShadowAndEdgeGrowTheBox)
{
    QLetterStyle shadow = Style("あ");
    shadow.Shadow = true;
    shadow.ShadowX = 3;
    shadow.ShadowY = 2;
    EXPECT_EQ(Measure(shadow), std::make_pair(31, 30));
    shadow.ShadowX = -2;
    shadow.ShadowY = -2;
    EXPECT_EQ(Measure(shadow), std::make_pair(28, 28));
    QLetterStyle edge = Style("あ");
    edge.Edge = true;
    EXPECT_EQ(Measure(edge), std::make_pair(29, 29));

    // The shadow is the letter moved by its offsets in the edge colour.
    QLetterStyle plain = Style("I");
    const auto letterPicture = Draw(plain);
        const CDIBSurface32& letter = *letterPicture;
    QLetterStyle shadowed = plain;
    shadowed.Shadow = true;
    shadowed.ShadowX = 3;
    shadowed.ShadowY = 2;
    shadowed.EdgeColor = 0x00FF00;
    const auto withShadowPicture = Draw(shadowed);
        const CDIBSurface32& withShadow = *withShadowPicture;
    int shadowPixels = 0;
    for (int y = 0; y < 28; ++y) {
        for (int x = 0; x < 14; ++x) {
            const std::uint32_t p = At(letter, x, y);
            if (p >> 24 != 255)
                continue;
            const std::uint32_t below = At(withShadow, x + 3, y + 2);
            if (At(letter, x + 3, y + 2) == 0 && x + 3 < 14) {
                EXPECT_EQ(below, 0xFF00FF00u);
                ++shadowPixels;
            }
        }
    }
    EXPECT_GT(shadowPixels, 0);

    // The edge appears one pixel around the letter in the edge colour.
    QLetterStyle edged = plain;
    edged.Edge = true;
    edged.EdgeColor = 0x0000FF;
    const auto withEdgePicture = Draw(edged);
        const CDIBSurface32& withEdge = *withEdgePicture;
    int edgePixels = 0;
    for (int y = 1; y < 27; ++y) {
        for (int x = 1; x < 13; ++x) {
            if (At(letter, x, y) >> 24 == 255 && At(letter, x + 1, y) == 0) {
                EXPECT_EQ(At(withEdge, x + 1, y), 0xFFFF0000u) << x << "," << y;
                ++edgePixels;
            }
        }
    }
    EXPECT_GT(edgePixels, 0);
}

TEST_F(TextDraw, RubyStandsAboveTheLetter)
{
    QLetterStyle style = Style("漢");
    style.Ruby = {"か", "ん"};
    // Ruby size 13: two 13 x 13 characters (26 wide) over the 28-pixel letter.
    EXPECT_EQ(Measure(style), std::make_pair(28, 13 + 28));
    const auto picturePicture = Draw(style);
        const CDIBSurface32& picture = *picturePicture;
    // The letter lies below the ruby's height; each ruby character in its own half.
    auto inkIn = [&](int left, int top, int right, int bottom) {
        int ink = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                ink += At(picture, x, y) != 0;
        return ink;
    };
    EXPECT_GT(inkIn(0, 13, 28, 41), 50);
    EXPECT_GT(inkIn(0, 0, 14, 13), 5);
    EXPECT_GT(inkIn(14, 0, 28, 13), 5);

    // A ruby wider than the letter widens the picture and centres the letter.
    QLetterStyle wide = Style("A");
    wide.Ruby = {"か", "ん", "じ"};
    EXPECT_EQ(Measure(wide), std::make_pair(39, 41));
}

TEST_F(TextDraw, NarrowRubyIsSpreadWithAGapOfTheSpareWidthOverTwiceItsCount)
{
    // The first ruby character starts at the gap (W - sum) / 2n: its ink lies that far right
    // of where the same character drawn alone has it.
    QLetterStyle small = Style("i");
    small.Size = 28 / 2 - 1;
    const std::int32_t each = Measure(small).first;
    const auto alone = Draw(small);
    auto leftInk = [&](const CDIBSurface32& s, int rows, int columns) {
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y)
                if (At(s, x, y) != 0)
                    return x;
        return -1;
    };
    const int bearing = leftInk(*alone, Measure(small).second, each);
    ASSERT_GE(bearing, 0);

    QLetterStyle style = Style("漢");
    style.Ruby = {"i", "i"};
    const std::int32_t gap = (28 - 2 * each) / 4;
    ASSERT_GT(gap, 0);
    ASSERT_NE(gap, (28 - 2 * each) / 2);
    const auto picture = Draw(style);
    EXPECT_EQ(leftInk(*picture, Measure(small).second, 14), gap + bearing);
}

TEST_F(TextDraw, EqualStylesIgnorePlaceSpeedAndFade)
{
    QLetterStyle a = Style("あ");
    QLetterStyle b = a;
    b.X = 40;
    b.Y = 3;
    b.Speed = 20;
    b.Fade = true;
    EXPECT_TRUE(a.Equals(b));
    b.Ruby = {"あ"};
    EXPECT_FALSE(a.Equals(b));
    b = a;
    b.ShadowY = 2;
    EXPECT_FALSE(a.Equals(b));
    b = a;
    b.Quality = 1;
    EXPECT_FALSE(a.Equals(b));
}

TEST_F(TextDraw, WorkSurfacesGrowInSteps)
{
    EXPECT_EQ(draw.GetWorkWidth(), 50);
    draw.CheckWorkSize(120, 10);
    EXPECT_EQ(draw.GetWorkWidth(), 150);
    EXPECT_EQ(draw.GetWorkHeight(), 50);
    int w = 0;
    int h = 0;
    draw.GlyphSurface().GetSize(&w, &h);
    EXPECT_EQ(w, 600);
    // A large letter grows them as needed and still draws.
    QLetterStyle big = Style("■", 2);
    big.Size = 300;
    EXPECT_EQ(Measure(big), std::make_pair(300, 300));
    const auto picturePicture = Draw(big);
        const CDIBSurface32& picture = *picturePicture;
    EXPECT_EQ(draw.GetWorkWidth(), 350);
    EXPECT_NE(At(picture, 150, 150) >> 24, 0u);
}

} // namespace
