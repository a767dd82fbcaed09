#include "platform/fonts/GlyphFont.h"
#include "platform/text/Cp932Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string GlyphCp932(std::string_view utf8)
{
    std::string out;
    EXPECT_TRUE(Utf8ToCp932(utf8, out)) << utf8;
    return out;
}

std::unique_ptr<GlyphFont> Font(GlyphFontRequest request)
{
    auto font = GlyphFont::Create(request);
    EXPECT_NE(font, nullptr);
    return font;
}

GlyphFontRequest Gothic(int size = 28)
{
    return {GlyphCp932("ＭＳ ゴシック"), size};
}

// A canvas larger than any cell drawn on it, filled with a marker the drawing must not touch
// outside the cell.
struct Canvas {
    static constexpr std::uint32_t kUntouched = 0x12345678;
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, kUntouched) {}
    GlyphTarget Target() { return {pixels.data(), width, height, width}; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

std::pair<int, int> Measure(const GlyphFont& font, std::string_view text)
{
    int w = -1;
    int h = -1;
    font.Measure(text, w, h);
    return {w, h};
}

TEST(GlyphFont, MeasuresAdvancesAtTheLetterSize)
{
    auto gothic = Font(Gothic());
    EXPECT_EQ(Measure(*gothic, GlyphCp932("あ")), std::make_pair(28, 28));
    EXPECT_EQ(Measure(*gothic, "A"), std::make_pair(14, 28));
    EXPECT_EQ(Measure(*gothic, GlyphCp932("Aあ漢")), std::make_pair(70, 28));
    EXPECT_EQ(Measure(*gothic, ""), std::make_pair(0, 28));
    EXPECT_EQ(Measure(*Font(Gothic(13)), GlyphCp932("か")), std::make_pair(13, 13));

    // Bold widens every letter by size / 24 rounded, at least one pixel; italic does not.
    GlyphFontRequest bold = Gothic();
    bold.bold = true;
    EXPECT_EQ(Measure(*Font(bold), GlyphCp932("Aあ")), std::make_pair(14 + 1 + 28 + 1, 28));
    GlyphFontRequest italic = Gothic();
    italic.italic = true;
    EXPECT_EQ(Measure(*Font(italic), GlyphCp932("Aあ")), std::make_pair(42, 28));

    // The proportional face has narrower Latin letters than the fixed one.
    auto proportional = Font({GlyphCp932("ＭＳ Ｐゴシック"), 28});
    const int narrow = Measure(*proportional, "i").first;
    EXPECT_GT(narrow, 0);
    EXPECT_LT(narrow, 14);
}

TEST(GlyphFont, SkipsBytesThatAreNoCharacter)
{
    auto gothic = Font(Gothic());
    EXPECT_EQ(Measure(*gothic, "A\x82"), Measure(*gothic, "A"));     // lead byte cut off by the end
    EXPECT_EQ(Measure(*gothic, "\x80" "A\x85\x40"), Measure(*gothic, "A"));
}

// Ink (a non-zero pixel) must lie inside [0, right) x [0, bottom) and carry blue only; the
// cell itself is black or ink, never the canvas marker.
void ExpectInkInsideCell(const Canvas& canvas, int cellW, int cellH, int right, int bottom, const char* what)
{
    int ink = 0;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const std::uint32_t p = canvas.At(x, y);
            const bool inCell = x < cellW && y < cellH;
            if (inCell) {
                ASSERT_NE(p, Canvas::kUntouched) << what << " cell pixel left undrawn at " << x << "," << y;
            }
            if (p == Canvas::kUntouched || p == 0)
                continue;
            ASSERT_EQ(p & 0xFFFFFF00u, 0u) << what << ": a channel other than blue at " << x << "," << y;
            ASSERT_LT(x, right) << what;
            ASSERT_LT(y, bottom) << what;
            ++ink;
        }
    }
    EXPECT_GT(ink, 0) << what;
}

TEST(GlyphFont, DrawsBlueCoverageInsideTheCellAtEveryScale)
{
    struct Case { const char* utf8; bool bold; bool italic; };
    const Case cases[] = {
        {"あ", false, false}, {"A", false, false}, {"漢字g", false, false},
        {"あg", true, false}, {"あgW", false, true}, {"永j", true, true},
    };
    for (const Case& c : cases) {
        GlyphFontRequest request = Gothic();
        request.bold = c.bold;
        request.italic = c.italic;
        auto font = Font(request);
        const std::string text = GlyphCp932(c.utf8);
        auto [w, h] = Measure(*font, text);
        for (int scale : {1, 2, 4}) {
            Canvas canvas(scale * (w + 40), scale * (h + 20));
            font->Draw(text, scale, canvas.Target());
            // An italic letter leans right into the quarter of the size that its measure adds.
            const int right = scale * (w + (c.italic ? h / 4 : 0));
            const std::string what = std::string(c.utf8) + " at " + std::to_string(scale) + "x";
            ExpectInkInsideCell(canvas, scale * w, scale * h, right, scale * h, what.c_str());
        }
    }
}

std::uint32_t Ink(std::uint32_t pixel)
{
    return pixel == Canvas::kUntouched ? 0 : pixel & 0xFF;
}

TEST(GlyphFont, AdvancesScaleExactly)
{
    // The second letter of "AA" is the first one moved by exactly scale x 14 pixels.
    auto font = Font({GlyphCp932("ＭＳ Ｐゴシック"), 28});
    const int advance = Measure(*font, "A").first;
    for (int scale : {1, 2, 4}) {
        Canvas one(scale * 80, scale * 28);
        Canvas two(scale * 80, scale * 28);
        font->Draw("A", scale, one.Target());
        font->Draw("AA", scale, two.Target());
        const int shift = scale * advance;
        for (int y = 0; y < scale * 28; ++y) {
            for (int x = 0; x < scale * 40; ++x) {
                ASSERT_EQ(Ink(two.At(x + shift, y)), Ink(one.At(x, y))) << scale << "x at " << x << "," << y;
            }
        }
    }
}

TEST(GlyphFont, ScaledGlyphsAverageToTheSameShape)
{
    // The 4x glyph averaged over 4 x 4 blocks is close to the 1x glyph: same font, same place.
    auto font = Font(Gothic());
    const std::string text = GlyphCp932("あ");
    Canvas small(28, 28);
    Canvas large(112, 112);
    font->Draw(text, 1, small.Target());
    font->Draw(text, 4, large.Target());
    long difference = 0;
    long total = 0;
    for (int y = 0; y < 28; ++y) {
        for (int x = 0; x < 28; ++x) {
            int sum = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    sum += static_cast<int>(large.At(4 * x + i, 4 * y + j) & 0xFF);
            difference += std::abs(sum / 16 - static_cast<int>(small.At(x, y) & 0xFF));
            total += small.At(x, y) & 0xFF;
        }
    }
    EXPECT_GT(total, 0);
    EXPECT_LT(difference * 10, total) << "the 4x glyph differs from the 1x one by over 10 %";
}

TEST(GlyphFont, UnderlineAndStrikeOutAreFullRowsInsideTheCell)
{
    for (bool underline : {true, false}) {
        GlyphFontRequest request = Gothic();
        request.underline = underline;
        request.strikeOut = !underline;
        auto font = Font(request);
        for (int scale : {1, 2, 4}) {
            Canvas canvas(scale * 40, scale * 40);
            font->Draw(" ", scale, canvas.Target());   // a blank: only the line has ink
            std::vector<int> fullRows;
            for (int y = 0; y < scale * 28; ++y) {
                bool full = true;
                for (int x = 0; x < scale * 14; ++x)
                    full = full && canvas.At(x, y) == 0xFF;
                if (full)
                    fullRows.push_back(y);
            }
            ASSERT_FALSE(fullRows.empty()) << (underline ? "underline" : "strike-out") << " at " << scale;
            if (underline)
                EXPECT_GT(fullRows.front(), scale * 24) << "below the baseline";
            else
                EXPECT_LT(fullRows.back(), scale * 25) << "above the baseline";
            ExpectInkInsideCell(canvas, scale * 14, scale * 28, scale * 14, scale * 28,
                                underline ? "underline" : "strike-out");
        }
    }
}

TEST(GlyphFont, ClipsToASmallTarget)
{
    auto font = Font(Gothic());
    Canvas canvas(10, 5);
    font->Draw(GlyphCp932("あいう"), 4, canvas.Target());   // nothing is written outside the buffer
    for (std::uint32_t p : canvas.pixels)
        EXPECT_EQ(p & 0xFFFFFF00u, 0u);

    // Rows longer than the target's width: the columns past it are not the target's.
    for (int width : {3, 10, 57}) {
        const int pitch = width + 8;
        std::vector<std::uint32_t> rows(static_cast<std::size_t>(pitch) * 40, Canvas::kUntouched);
        font->Draw(GlyphCp932("あjいW"), 2, GlyphTarget{rows.data(), width, 40, pitch});
        for (int y = 0; y < 40; ++y)
            for (int x = width; x < pitch; ++x)
                ASSERT_EQ(rows[static_cast<std::size_t>(y) * pitch + x], Canvas::kUntouched) << width << ": " << x << ", " << y;
    }
}

} // namespace
