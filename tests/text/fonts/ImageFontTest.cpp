/*
 * Checks image fonts loaded by QQftFile from small definition files that share one bitmap, g.bmp.
 * SetUp writes the files, and LoadFonts must run before any measuring: it refuses a file that is
 * not a font and a missing one, then loads two fonts that the tests reach as fonts 2 and 3.
 * Measure sends a QLetterStyle through GetMetrics, and a type of -1 means the system font takes
 * over. The drawing tests compare mask glyphs, which are tinted with the style colour, with
 * picture glyphs, which are copied unchanged.
 */
#include "text/fonts/QQftFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/log/ErrorLog.h"
#include "layers/LayerTestScene.h"
#include "support/TempFolder.h"
#include "text/draw/QTextDraw.h"

namespace {

class ImageFont : public LayerScene {
protected:
    void SetUp() override
    {
        LayerScene::SetUp();
        // g.bmp: 20 x 10; picture 0 (left) all blue, picture 1 (right) blue in its top half.
        m_Folder.Write("g.bmp", BmpBytes(20, 10, [](int x, int y) { return x < 10 || y < 5 ? 0x0000FFu : 0u; }));
        Write("a.txt", {"$CGF=\"g.bmp\""});
        // The list entries pair in order with the #FTG numbers: "A" appears twice, one entry is
        // empty, and "B" points at picture 9, which g.bmp does not have.
        Write("b.qft", {"$CGF=\"g.bmp\"", "#UNT=0,0,2,1", "#FTT=0", "#FSF=1",
                        "$FTL=\"A\",\"あ\",\"い\",\"A\",\"\",\"B\"", "#FTG=0,1,0,1,0,9", "#FTP=-1,500,-1"});
        // The upper-case extension still loads, as LoadFonts asserts, and the #FTT value differs
        // from the one in b.qft.
        Write("c.QFT", {"$CGF=\"g.bmp\"", "#UNT=0,0,2,1", "#FTT=1", "#FSF=5", "$FTL=\"X\"", "#FTG=0"});
    }
    // Every line ends in CRLF, the last one included.
    void Write(const char* name, const std::vector<std::string>& lines)
    {
        std::string text;
        for (const auto& line : lines)
            text += line + "\r\n";
        m_Folder.Write(name, text);
    }
    void LoadFonts()
    {
        // The log is cleared so that the message checked next can only come from the refused
        // a.txt.
        g_ErrorLog.Write("");
        EXPECT_FALSE(m_Fonts.AddLoad(m_Folder.Engine("a.txt")));
        EXPECT_EQ(g_ErrorLog.GetLastMessage(), "QQftFile::AddLoad()");
        EXPECT_FALSE(m_Fonts.AddLoad(m_Folder.Engine("missing.qft")));
        EXPECT_TRUE(m_Fonts.AddLoad(m_Folder.Engine("b.qft")));
        EXPECT_TRUE(m_Fonts.AddLoad(m_Folder.Engine("c.QFT")));
        ASSERT_EQ(m_Fonts.GetImageFontCount(), 2);
    }
    struct Metrics {
        std::int32_t w, h, type;
        bool operator==(const Metrics&) const = default;
    };
    Metrics Measure(int font, const char* text, int size = 28)
    {
        QLetterStyle style;
        style.Font = font;
        style.Size = size;
        style.Text = text;
        // The starting values differ from every expected result, so a field that GetMetrics leaves
        // unset makes the test fail.
        Metrics m{-1, -1, -9};
        m_Fonts.GetMetrics(m.w, m.h, m.type, style);
        return m;
    }

    CTempFolder m_Folder;
    QQftFile m_Fonts;
    QTextDraw m_Draw;
};

TEST_F(ImageFont, GlyphTablesGiveWidthsAndPictures)
{
    LoadFonts();
    // At size 28, half width is 14.
    EXPECT_EQ(Measure(2, "A"), (Metrics{14, 28, 0}));    // defined twice: the later entry, half width
    EXPECT_EQ(Measure(2, "あ"), (Metrics{14, 28, 0}));   // #FTP 500
    EXPECT_EQ(Measure(2, "い"), (Metrics{28, 28, 0}));   // full width
    EXPECT_EQ(Measure(2, "B", 20).type, -1);             // picture 9 does not exist: system font
    EXPECT_EQ(Measure(2, "う").type, -1);                // not in the font
    // The size of 50 is ignored: each picture is half of the 20 x 10 bitmap, 10 x 10.
    EXPECT_EQ(Measure(3, "X", 50), (Metrics{10, 10, 1}));   // a picture font: the picture's own size
    EXPECT_EQ(Measure(4, "A").type, -1);                 // no such font

    const QGlyphTable* table = m_Fonts.GetGlyphTable(2);
    ASSERT_NE(table, nullptr);
    std::int32_t picture = 0;
    std::int32_t width = 0;
    // The empty entry is looked up as a one-character string holding a NUL.
    EXPECT_FALSE(table->FindGlyph(std::string(1, '\0'), picture, width));   // the empty entry is not filed
    EXPECT_EQ(m_Fonts.GetFaceName(2), "ＭＳ 明朝");
    m_Fonts.SetPlayerFace("ＭＳ Ｐ明朝");
    EXPECT_EQ(m_Fonts.GetFaceName(3), "ＭＳ Ｐ明朝");
}

TEST_F(ImageFont, MaskGlyphsGiveTheirBlueAsCoverage)
{
    LoadFonts();
    // Both quality settings must give the same coverage.
    for (std::int32_t quality : {0, 2}) {
        QLetterStyle style;
        style.Font = 2;
        style.Quality = quality;
        style.Color = 0x00FF00;
        style.Text = "あ";   // picture 1 stretched to 14 x 28: the top half covered
        CDIBSurface32 picture;
        picture.Create(14, 28, 0);
        style.Draw(picture);
        // Pixel (3, 3) lies in the blue top half, so it takes the green colour at full alpha; (3,
        // 20) lies below it and stays 0.
        EXPECT_EQ(picture.GetImpl()->GetPixel(3, 3), 0xFF00FF00u) << quality;
        EXPECT_EQ(picture.GetImpl()->GetPixel(3, 20), 0u) << quality;
    }
}

TEST_F(ImageFont, PictureGlyphsAreCopiedAsTheyAre)
{
    LoadFonts();
    QLetterStyle style;
    style.Font = 3;
    style.Text = "X";
    std::int32_t w = 0;
    std::int32_t h = 0;
    style.Measure(w, h);
    EXPECT_EQ(w, 10);
    CDIBSurface32 picture;
    picture.Create(w, h, 0);
    style.Draw(picture);
    // Pixel (5, 8) is in picture 0, which is blue everywhere, and the copy keeps it as 0x0000FF
    // with no alpha added.
    EXPECT_EQ(picture.GetImpl()->GetPixel(5, 8), 0x0000FFu);
}

} // namespace
