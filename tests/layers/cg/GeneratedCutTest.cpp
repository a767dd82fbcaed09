// A generated plain picture cut into cells: the cells hold one picture between them, draw its
// pixels, and each stays a picture of its own when one of them is written.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/surface/DIBSurface32.h"
#include "layers/LayerTestScene.h"
#include "layers/cells/QCellControl.h"
#include "layers/cg/CgDefinition.h"
#include "script/file/QScriptFile.h"
#include "support/TempFolder.h"

namespace {

constexpr std::uint32_t kFill = 0x204060;

class GeneratedCut : public LayerScene {
protected:
    void Load(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const auto& line : lines)
            text += line + "\r\n";
        m_Folder.Write("cut.qan", text);
        ASSERT_TRUE(m_File.Load(m_Folder.Engine("cut.qan"), -1));
        LoadCgDefinition(m_File, m_Cells, 0);
    }
    // Every pixel of the picture's whole image, read through the picture (from the image's
    // top-left, wherever the picture's own rectangle lies).
    std::vector<std::uint32_t> ImagePixels(int picture)
    {
        int w = 0, h = 0;
        RECT rect{};
        std::vector<std::uint32_t> pixels;
        if (!m_Cells.GetCg(picture) || !m_Cells.GetCg(picture)->m_Image)
            return pixels;
        rect = m_Cells.GetCg(picture)->m_HasRect ? m_Cells.GetCg(picture)->m_Rect : RECT{};
        m_Cells.GetCg(picture)->m_Image->GetSize(&w, &h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels.push_back(m_Cells.GetCgPixel(picture, x - rect.left, y - rect.top));
        return pixels;
    }
    // The colour key of the picture's image; all bits set without one.
    std::uint32_t Key(int picture)
    {
        const QCell* cell = m_Cells.GetCg(picture);
        return cell && cell->m_Image ? cell->m_Image->GetImpl()->GetColorKey() : 0xFFFFFFFFu;
    }

    CTempFolder m_Folder;
    QScriptFile m_File;
    QCellControl m_Cells;
};

TEST_F(GeneratedCut, FourThousandEightHundredCellsHoldOnePicture)
{
    // A picture small enough that a copy per cell (the fault this guards) stays affordable.
    const char* pictures[] = {"<160*120:204060>", "|&0000FF:<160*120:204060>", "|@3,3:<160*120:204060>",
                              ":+:<160*120:204060>"};
    for (const char* picture : pictures) {
        SCOPED_TRACE(picture);
        m_Cells.ClearCgs();
        const std::size_t before = CDIBSurfaceImpl::LivePixelBytes();
        Load({std::string("$CGF=\"") + picture + "\"", "#DIV=0,0,0,0,2,2,80,60"});
        ASSERT_EQ(4800, m_Cells.GetCgCount());
        EXPECT_EQ(CDIBSurfaceImpl::LivePixelBytes() - before, std::size_t{160} * 120 * 4);
        // Every cell has the load options, and the key its "$CGF" text gives.
        for (int p = 0; p < 4800; p += 479) {
            EXPECT_EQ(m_Cells.GetCg(p)->m_ColorKeyFlag, picture[0] == '|');
            EXPECT_EQ(m_Cells.GetCg(p)->m_Default.m_DrawMode, picture[1] == '+' ? 1 : 0);
            EXPECT_EQ(Key(p), picture[1] == '&' ? 0xFF0000u : picture[1] == '@' ? kFill : 0u);
        }
    }
    m_Cells.ClearCgs();
}

TEST_F(GeneratedCut, EveryCellDrawsThePicturesPixelsAtItsPlace)
{
    Load({"$CGF=\"<640*480:204060>\"", "#DIV=0,0,0,0,32,24,20,20"});
    ASSERT_EQ(400, m_Cells.GetCgCount());
    // The cells laid out where they were cut from fill the screen with the picture; a cell
    // drawn elsewhere shows the same pixels.
    for (int p = 0; p < 400; ++p)
        m_Cells.SetHandleCgAt(p, p, (p % 20) * 32, (p / 20) * 24);
    FillTarget(0xFFFFFF);
    m_Map.MarkAll();
    m_Cells.DrawAll();
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 5)
            ASSERT_EQ(Pixel(x, y), kFill) << x << "," << y;
}

TEST_F(GeneratedCut, AWriteToOneCellShowsInThatCellOnly)
{
    // Cells 0 and 1 are the left and right halves of a 64 x 32 picture; picture 2 is a
    // separate red one to copy from. Each write goes to cell 1 over the whole image (the
    // picture coordinates of cell 1 start at x = 32).
    const std::uint32_t red = 0xFF0000;
    const struct {
        const char* what;
        std::function<void(QCellControl&)> write;
    } cases[] = {
        {"SetCgPixel", [](QCellControl& c) { c.SetCgPixel(1, -1, 0, 0xFF0000); }},
        {"FillCgRect", [](QCellControl& c) { c.FillCgRect(1, -32, 0, 32, 32, 0xFF0000); }},
        {"CopyCgRect", [](QCellControl& c) { c.CopyCgRect(2, nullptr, 1, -32, 0); }},
        {"ComposeCg",
         [](QCellControl& c) {
             const RECT whole{-32, 0, 32, 32};
             c.ComposeCg(2, nullptr, 1, &whole);
         }},
        {"GetCgSurface",
         [](QCellControl& c) { c.GetCgSurface(1, nullptr, nullptr, nullptr)->GetImpl()->GetLine(0)[31] = 0xFF0000; }},
        {"GetCgPixels", [](QCellControl& c) { c.GetCgPixels(1, nullptr, nullptr, nullptr)[31] = 0xFF0000; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_Cells.ClearCgs();
        Load({"$CGF=\"<64*32:204060>\"", "#DIV=0,0,0,0,32,32,2,1"});
        m_Cells.AddCgs(1, 0);
        m_Cells.CreateCg(2, 64, 32, red, false);
        c.write(m_Cells);
        EXPECT_EQ(ImagePixels(0), std::vector<std::uint32_t>(64 * 32, kFill));
        EXPECT_EQ(m_Cells.GetCgPixel(1, -1, 0), red);   // the image's (31, 0), in cell 1's image
        EXPECT_EQ(m_Cells.GetCgPixel(0, 31, 0), kFill); // the same point, in cell 0's
    }
}

TEST_F(GeneratedCut, AKeySetOnOneCellStaysWithThatCell)
{
    const struct {
        const char* what;
        std::function<void(QCellControl&)> write;
        std::uint32_t key;
    } cases[] = {
        {"SetCgColorKey", [](QCellControl& c) { c.SetCgColorKey(1, 0x123456); }, 0x123456},
        {"SetCgColorKeyAt", [](QCellControl& c) { c.SetCgColorKeyAt(1, 0, 0); }, kFill},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_Cells.ClearCgs();
        Load({"$CGF=\"<64*32:204060>\"", "#DIV=0,0,0,0,32,32,2,1"});
        c.write(m_Cells);
        EXPECT_EQ(Key(1), c.key);
        EXPECT_EQ(Key(0), 0u);
    }
}

TEST_F(GeneratedCut, ACellOfAPictureFileStillSharesItsWrites)
{
    m_Folder.Write("plain.bmp", BmpBytes(64, 32, [](int, int) { return kFill; }));
    Load({"$CGF=\"plain.bmp\"", "#DIV=0,0,0,0,32,32,2,1"});
    m_Cells.SetCgPixel(1, -1, 0, 0xFF0000);
    m_Cells.SetCgColorKey(1, 0x123456);
    EXPECT_EQ(m_Cells.GetCgPixel(0, 31, 0), 0xFF0000u);
    EXPECT_EQ(Key(0), 0x123456u);
}

} // namespace
