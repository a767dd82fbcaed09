// Picture editing of the cell control: pixel access, copies, scaled copies, captures, masked
// pictures and pictures read from raw pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/debug/DebugLineCapture.h"
#include "layers/LayerTestScene.h"
#include "layers/cells/QCellControl.h"

namespace {

class CellPixels : public LayerScene {
protected:
    // Picture p: a w x h image whose pixel (x, y) is color(x, y).
    void Make(int p, int w, int h, const std::function<std::uint32_t(int, int)>& color, bool alpha = false)
    {
        if (m_Cells.GetCgCount() <= p)
            m_Cells.AddCgs(p + 1 - m_Cells.GetCgCount(), 0);
        m_Cells.CreateCg(p, w, h, 0, alpha);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                m_Cells.SetCgPixel(p, x, y, color(x, y));
    }
    std::uint32_t At(int p, int x, int y) const { return m_Cells.GetCgPixel(p, x, y); }
    std::vector<std::uint32_t> Row(int p, int y, int w) const
    {
        std::vector<std::uint32_t> row;
        for (int x = 0; x < w; ++x)
            row.push_back(At(p, x, y));
        return row;
    }
    QCellControl m_Cells;
};

TEST_F(CellPixels, PixelAccessUsesThePictureCorner)
{
    Make(0, 64, 32, [](int x, int y) { return static_cast<std::uint32_t>(y * 64 + x); });
    int w = 0, h = 0;
    RECT r{};
    EXPECT_NE(m_Cells.GetCgPixels(0, &w, &h, &r), nullptr);
    EXPECT_EQ((std::vector<int>{w, h, r.left, r.top, r.right, r.bottom}), (std::vector<int>{64, 32, 0, 0, 64, 32}));

    const RECT cut{32, 0, 64, 32};
    m_Cells.SetCgSourceRect(0, &cut);
    m_Cells.GetCgPixels(0, &w, &h, &r);
    EXPECT_EQ((std::vector<int>{w, h, r.left, r.top, r.right, r.bottom}), (std::vector<int>{64, 32, 32, 0, 64, 32}));
    EXPECT_EQ(At(0, 0, 1), 64u + 32u);
    // (-1, 0) of the cut picture is the image's (31, 0): the neighbouring cell's.
    m_Cells.SetCgPixel(0, -1, 0, 0xABCDEF);
    EXPECT_EQ(m_Cells.GetCg(0)->m_Image->GetImpl()->GetPixel(31, 0), 0xABCDEFu);
    EXPECT_EQ(At(0, 32, 0), 0u);          // outside the image
    m_Cells.SetCgPixel(0, 40, 0, 1);      // outside: nothing written

    // A picture without image gives nothing.
    m_Cells.AddCgs(1, 0);
    EXPECT_EQ(m_Cells.GetCgPixels(1, &w, &h, &r), nullptr);
    EXPECT_EQ(At(1, 0, 0), 0u);
    m_Cells.SetCgPixel(1, 0, 0, 5);
}

TEST_F(CellPixels, FillIsCutToTheImage)
{
    Make(0, 8, 4, [](int, int) { return 0u; });
    m_Cells.FillCgRect(0, 6, -3, 20, 2, 7);
    EXPECT_EQ(Row(0, 0, 8), (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 0, 7, 7}));
    EXPECT_EQ(Row(0, 2, 8), std::vector<std::uint32_t>(8, 0));
    m_Cells.FillCgRect(0, 5, 0, 2, 4, 9);   // right < left: nothing
    EXPECT_EQ(Row(0, 3, 8), std::vector<std::uint32_t>(8, 0));
}

TEST_F(CellPixels, ComposeTwoPixelsToFourSamplesBilinearly)
{
    Make(0, 2, 1, [](int x, int) { return x == 0 ? 0u : 0xFFFFFFFFu; });
    Make(1, 4, 1, [](int, int) { return 0x12345678u; });
    const RECT done = m_Cells.ComposeCg(0, nullptr, 1, nullptr);
    EXPECT_EQ((std::vector<int>{done.left, done.right}), (std::vector<int>{0, 4}));
    EXPECT_EQ(Row(1, 0, 4), (std::vector<std::uint32_t>{0, 0x80808080u, 0xFFFFFFFFu, 0xFFFFFFFFu}));
}

TEST_F(CellPixels, ComposeDoublesWithoutANeighbourBeyondTheEdge)
{
    Make(0, 10, 10, [](int x, int y) { return static_cast<std::uint32_t>(x * 20 + y); });
    Make(1, 20, 20, [](int, int) { return 0u; });
    m_Cells.ComposeCg(0, nullptr, 1, nullptr);
    for (int y = 0; y < 20; y += 2)
        EXPECT_EQ(At(1, 19, y), At(0, 9, y / 2)) << y;   // the last column repeats the last source column
    EXPECT_EQ(At(1, 1, 0), 10u);                         // halfway between 0 and 20
}

TEST_F(CellPixels, ComposeShrinksByBoxAverageFromHalfSize)
{
    Make(0, 100, 100, [](int x, int) { return static_cast<std::uint32_t>(x); });
    Make(1, 40, 40, [](int, int) { return 0u; });
    m_Cells.ComposeCg(0, nullptr, 1, nullptr);
    // Column i averages source columns [i * 100 / 40, (i + 1) * 100 / 40): 2 or 3 wide.
    EXPECT_EQ(At(1, 0, 5), 0u);      // 0, 1 -> 0 (truncated)
    EXPECT_EQ(At(1, 1, 5), 3u);      // 2, 3, 4
    EXPECT_EQ(At(1, 2, 5), 5u);      // 5, 6
    Make(2, 60, 60, [](int, int) { return 0u; });
    m_Cells.ComposeCg(0, nullptr, 2, nullptr);   // 100 < 2 x 60: bilinear
    EXPECT_EQ(At(2, 1, 0), 2u);      // column 1, weight 40 * 256 / 60 = 170: 1 - (-170 >> 8) = 2
    // Only the width shrinks by less than half (the height by more): still bilinear, where a
    // box average of columns 1 and 2 would give 1.
    Make(3, 60, 40, [](int, int) { return 0u; });
    m_Cells.ComposeCg(0, nullptr, 3, nullptr);
    EXPECT_EQ(At(3, 1, 0), 2u);
}

TEST_F(CellPixels, ComposeClipsKeepingTheProportion)
{
    Make(0, 100, 10, [](int x, int) { return static_cast<std::uint32_t>(x + 1); });
    Make(1, 50, 10, [](int, int) { return 0u; });
    const RECT source{-10, 0, 90, 10};
    const RECT target{0, 0, 50, 10};
    const RECT done = m_Cells.ComposeCg(0, &source, 1, &target);
    EXPECT_EQ(done.left, 5);   // 10 source pixels cut = 5 target pixels
    EXPECT_EQ(At(1, 4, 0), 0u);
    EXPECT_EQ(At(1, 5, 0), 1u);
    // Turned-over rectangles are normalised; one wholly outside copies nothing.
    const RECT outside{200, 0, 300, 10};
    EXPECT_EQ(m_Cells.ComposeCg(0, &outside, 1, nullptr).right, 0);
    const RECT turned{50, 10, 0, 0};
    EXPECT_EQ(m_Cells.ComposeCg(0, nullptr, 1, &turned).right, 50);
    // Screen pictures take no part.
    m_Cells.AddCgs(1, 0);
    m_Cells.SetScreenCg(2);
    EXPECT_EQ(m_Cells.ComposeCg(2, nullptr, 1, nullptr).right, 0);
}

TEST_F(CellPixels, CopyRectsAndWholePictures)
{
    Make(0, 64, 32, [](int x, int y) { return static_cast<std::uint32_t>(y * 64 + x); });
    Make(1, 16, 16, [](int, int) { return 1u; });
    const RECT part{2, 3, 6, 5};
    m_Cells.CopyCgRect(0, &part, 1, 13, 14);   // clipped by the target
    EXPECT_EQ(At(1, 13, 14), 3u * 64 + 2);
    EXPECT_EQ(At(1, 15, 15), 4u * 64 + 4);
    EXPECT_EQ(At(1, 12, 14), 1u);
    m_Cells.CopyCgRect(0, nullptr, 1, -60, -30);   // the image's bottom-right corner lands at 0, 0
    EXPECT_EQ(At(1, 0, 0), 30u * 64 + 60);

    // CopyCg of a cut cell copies the image's top-left part of the cell's size.
    const RECT cut{32, 0, 64, 32};
    m_Cells.SetCgSourceRect(0, &cut);
    m_Cells.AddCgs(1, 0);
    m_Cells.CopyCg(2, 0);
    int w = 0, h = 0;
    m_Cells.GetCgSize(2, &w, &h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(At(2, 5, 1), 69u);
    EXPECT_NE(m_Cells.GetCg(2)->m_Image, m_Cells.GetCg(0)->m_Image);
    m_Cells.CopyCg(2, 2);   // onto itself: its own pixels again
    EXPECT_EQ(At(2, 5, 1), 69u);
}

TEST_F(CellPixels, CaptureScalesTheScreenAndMakesAMosaic)
{
    FillTarget(0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            m_Target.GetImpl()->GetLine(y)[x] = x < 320 ? 0x000000u : 0xFFFFFFu;
    m_Cells.AddCgs(2, 0);
    m_Cells.CaptureScreenCg(0, 100, 75, 1);
    EXPECT_EQ(At(0, 10, 10), 0u);
    EXPECT_EQ(At(0, 90, 10), 0xFFFFFFu);
    EXPECT_FALSE(m_Cells.GetCg(0)->m_Image->HasAlphaChannel());
    m_Cells.CaptureScreenCg(1, 100, 75, 8);
    // Blocks of 8 from the left: the block over columns 48-55 straddles the middle (x = 50).
    EXPECT_EQ(At(1, 48, 0), At(1, 55, 7));
    EXPECT_EQ(At(1, 48, 0) & 0xFF, 0xFFu * 6 / 8);
    // The last column of blocks is 4 pixels wide, the last row 3 high: uniform inside.
    EXPECT_EQ(At(1, 96, 72), At(1, 99, 74));
}

TEST_F(CellPixels, MaskedPicturesTakeTheMaskAlpha)
{
    Make(0, 40, 10, [](int, int) { return 0xFF00FF00u; }, true);
    Make(1, 40, 10, [](int x, int) { return x < 30 ? 0xFF000000u : 0x80000000u; }, true);
    m_Cells.AddCgs(1, 0);
    m_Cells.MakeMaskedCg(2, 0, 1);
    EXPECT_TRUE(m_Cells.GetCg(2)->m_Masked);
    m_Cells.UpdateMaskedCg(2, 1, 20, 0);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(At(2, x, 5) >> 24, 0u) << x;   // outside the mask: transparent
    EXPECT_EQ(At(2, 20, 5), 0xFF00FF00u);
    EXPECT_EQ(At(2, 39, 5), 0xFF00FF00u);        // the mask's 0-19 cover 20-39

    // Without an alpha channel on the source, nothing changes.
    Make(3, 40, 10, [](int, int) { return 0xFFFFFFFFu; }, false);
    m_Cells.AddCgs(1, 0);
    m_Cells.MakeMaskedCg(4, 3, 1);
    m_Cells.UpdateMaskedCg(4, 0, 0, 0);
    EXPECT_EQ(At(4, 0, 0), 0u);
}

TEST_F(CellPixels, RawPixelsAreCheckedAndClearedWhenShort)
{
    CDebugLineCapture capture;
    m_Cells.AddCgs(1, 0);
    std::vector<std::uint8_t> bytes(4 * 4 * 2 + 2, 0xAB);   // 2 rows and 2 bytes of a 4 x 4 picture
    EXPECT_EQ(m_Cells.ReadCgPixels(0, 4, 4, true, bytes), static_cast<int>(bytes.size()));
    EXPECT_EQ(At(0, 3, 1), 0xABABABABu);
    EXPECT_EQ(At(0, 0, 2), 0x0000ABABu);
    EXPECT_EQ(At(0, 3, 3), 0u);
    EXPECT_TRUE(m_Cells.GetCg(0)->m_Image->HasAlphaChannel());
    EXPECT_FALSE(capture.Lines().empty());

    capture.Clear();
    EXPECT_EQ(m_Cells.ReadCgPixels(0, 0, 4, false, bytes), 0);
    EXPECT_EQ(m_Cells.ReadCgPixels(0, 100000, 100000, false, bytes), 0);
    EXPECT_FALSE(capture.Lines().empty());
    int w = -1, h = -1;
    m_Cells.GetCgSize(0, &w, &h);
    EXPECT_EQ(w, 0);
}

TEST_F(CellPixels, DrawCgToStretchesThePictureOntoASurface)
{
    Make(0, 4, 2, [](int x, int) { return x < 2 ? 0x111111u : 0x222222u; });
    const RECT right{2, 0, 4, 2};
    m_Cells.SetCgSourceRect(0, &right);
    CDIBSurface32 target;
    target.GetImpl()->CreateAndClear(8, 8);
    const int size[2] = {6, 4};
    m_Cells.DrawCgTo(0, target, 1, 1, size);
    EXPECT_EQ(target.GetImpl()->GetPixel(1, 1), 0x222222u);
    EXPECT_EQ(target.GetImpl()->GetPixel(6, 4), 0x222222u);
    EXPECT_EQ(target.GetImpl()->GetPixel(7, 5), 0u);
}

} // namespace
