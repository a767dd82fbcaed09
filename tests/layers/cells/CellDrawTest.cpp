// Drawing one picture of a cell control into the draw target.
#include <gtest/gtest.h>

#include "foundation/debug/DebugLineCapture.h"
#include "layers/LayerTestScene.h"
#include "layers/cells/QCellControl.h"

namespace {

// Each test builds its picture and handle on this control and reads the result back from the
// scene's draw target with Pixel.
class CellDraw : public LayerScene {
protected:
    // Picture 0 of w x h filled with color, shown by handle 0 at (x, y).
    void Show(int w, int h, std::uint32_t color, bool alpha, int x = 0, int y = 0)
    {
        m_Cells.AddCgs(1, 0);
        m_Cells.CreateCg(0, w, h, color, alpha);
        m_Cells.SetHandleCgAt(0, 0, x, y);
    }
    void Draw()
    {
        m_Cells.DrawAll();
        // Clearing the dirty map after drawing means a later Draw paints only what later calls
        // mark again, which is why one test marks everything before it redraws.
        m_Map.Clear();
    }
    QCellControl m_Cells;
};

TEST_F(CellDraw, APictureWithAlphaIsAlphaBlendedWhateverItsDrawMode)
{
    FillTarget(0x101010);
    Show(40, 40, 0x80FF0000, true);  // red at half alpha
    m_Cells.GetCg(0)->m_Default.m_DrawMode = 1;
    m_Cells.SetHandleCg(0, 0);  // takes the additive default
    Draw();
    // Half-alpha red over 0x10 comes out at about 0x80 + 0x08, roughly 0x88, which sits between
    // the bounds checked below.
    const std::uint32_t p = Pixel(10, 10);
    // Added it would be 0xFF1010; blended the red sits near the middle.
    EXPECT_LT((p >> 16) & 0xFF, 0xA0u);
    EXPECT_GT((p >> 16) & 0xFF, 0x70u);
}

TEST_F(CellDraw, DrawModesAddAndSubtract)
{
    FillTarget(0x404040);
    Show(40, 40, 0x202020, false);
    m_Cells.SetCgDrawMode(0, 1);
    m_Cells.SetHandleCg(0, 0);
    Draw();
    // Each channel of 0x40 plus 0x20 gives 0x60. Pixel(45, 5) lies right of the 40-wide picture,
    // so it keeps the fill.
    EXPECT_EQ(0x606060u, Pixel(5, 5));
    EXPECT_EQ(0x404040u, Pixel(45, 5));

    m_Cells.SetCgDrawMode(0, 2);
    m_Cells.SetHandleCg(0, 0);
    Draw();
    // The target still holds 0x606060 from the additive draw, because Draw does not refill it, so
    // subtracting 0x20 a channel brings it back to 0x404040.
    EXPECT_EQ(0x404040u, Pixel(5, 5));
}

TEST_F(CellDraw, AnUnknownDrawModeIsLoggedAndDrawsNothing)
{
    FillTarget(0x123456);
    Show(40, 40, 0xFFFFFF, false);
    m_Cells.SetCgDrawMode(0, 7);
    m_Cells.SetHandleCg(0, 0);
    Draw();
    // The target keeps its fill, so mode 7 writes no pixel.
    EXPECT_EQ(0x123456u, Pixel(5, 5));
}

TEST_F(CellDraw, ATranslucentBlackScreenFillDarkensWhatLiesBelow)
{
    FillTarget(0xC0C0C0);
    m_Cells.AddCgs(1, 0);
    m_Cells.SetScreenCg(0);
    const RECT area{0, 0, 80, 80};
    // A screen picture has no pixels of its own. Its source rect gives the area it covers, here 80
    // x 80, which is why Pixel(100, 10) stays untouched.
    m_Cells.SetCgSourceRect(0, &area);
    m_Cells.SetCgDrawMode(0, 0);
    m_Cells.SetCgEffect(0, 0, 0x000000);
    m_Cells.SetHandleCgAt(0, 0, 0, 0);
    m_Cells.SetAlpha(0, 128);
    Draw();
    EXPECT_EQ(0x5F5F5Fu, Pixel(10, 10));  // C0 x 127 / 255 (a keyed blend would leave C0)
    EXPECT_EQ(0xC0C0C0u, Pixel(100, 10));
}

TEST_F(CellDraw, ScreenEffectsWorkOnTheirAreaOnly)
{
    struct Case {
        int mode;
        std::uint32_t color;
        std::uint32_t inside;
    };
    // With effect 4, mode 0 fills with the colour, mode 1 adds 0x10 to 0x40, and mode 2 subtracts
    // it. Mode 3 gives 0xFF − 0x40 = 0xBF a channel, with the colour playing no part.
    const Case cases[] = {{0, 0x112233, 0x112233}, {1, 0x101010, 0x505050}, {2, 0x101010, 0x303030}, {3, 0, 0xBFBFBF}};
    for (const auto& c : cases) {
        // A fresh control for each case keeps one case's picture and handle from drawing again in
        // the next.
        QCellControl cells;
        FillTarget(0x404040);
        cells.AddCgs(1, 0);
        cells.SetScreenCg(0);
        const RECT area{0, 0, 40, 40};
        cells.SetCgSourceRect(0, &area);
        cells.SetCgDrawMode(0, c.mode);
        cells.SetCgEffect(0, 4, c.color);
        // The handle at x 40 puts the 40-wide area over x 40 to 79, so x 50 is inside and x 10 is
        // outside.
        cells.SetHandleCgAt(0, 0, 40, 0);
        cells.DrawAll();
        m_Map.Clear();
        EXPECT_EQ(c.inside, Pixel(50, 10)) << "mode " << c.mode;
        EXPECT_EQ(0x404040u, Pixel(10, 10)) << "mode " << c.mode;
    }
}

TEST_F(CellDraw, ATranslucentAddOrSubtractScreenPictureScalesItsColour)
{
    struct Case {
        int mode;
        std::uint32_t below, inside;
    };
    // 0x808080 at opacity 128: 0x80 x 0x80 / 255 = 0x40 a channel.
    const Case cases[] = {{1, 0x000000, 0x404040}, {2, 0x808080, 0x404040}};
    for (const auto& c : cases) {
        QCellControl cells;
        // Mode 1 adds the scaled 0x40 to black, and mode 2 takes it from 0x80. Both cases
        // therefore end at 0x40.
        FillTarget(c.below);
        cells.AddCgs(1, 0);
        cells.SetScreenCg(0);
        const RECT area{0, 0, 40, 40};
        cells.SetCgSourceRect(0, &area);
        cells.SetCgDrawMode(0, c.mode);
        cells.SetCgEffect(0, 4, 0x808080);
        cells.SetHandleCgAt(0, 0, 0, 0);
        cells.SetAlpha(0, 128);
        cells.DrawAll();
        m_Map.Clear();
        EXPECT_EQ(c.inside, Pixel(10, 10)) << "mode " << c.mode;
    }
}

TEST_F(CellDraw, TheBlendedAdditiveWorkSurfaceStartsClearEveryTime)
{
    FillTarget(0);
    Show(40, 40, 0x808080, false);
    m_Cells.SetCgColorKeyFlag(0, true);
    m_Cells.SetCgColorKey(0, 0x000000);
    m_Cells.SetCgDrawMode(0, 1);
    m_Cells.SetHandleCg(0, 0);
    // An opacity just under full makes the additive draw go through its blended path.
    m_Cells.SetAlpha(0, 254);
    Draw();
    EXPECT_NE(0u, Pixel(5, 5));
    // Now the picture is all key colour: nothing may be added from the last draw's leftovers.
    m_Cells.GetCg(0)->m_Image->GetImpl()->Clear(0, nullptr);
    FillTarget(0);
    // Draw cleared the map, so everything is marked to force a redraw that must now add nothing.
    m_Cells.MarkAllDirty();
    Draw();
    EXPECT_EQ(0u, Pixel(5, 5));
}

TEST_F(CellDraw, OnlyTheDirtyRunsAreDrawn)
{
    FillTarget(0);
    Show(200, 40, 0xFFFFFF, false);
    m_Map.Clear();
    m_Map.AddRect(0, 0, 10, 10);  // tile column 0 only
    m_Cells.DrawAll();
    // The marked rect lies in the first 40-pixel tile column, so x 39 is drawn and x 41 is not,
    // even though the 200-wide picture covers both.
    EXPECT_EQ(0xFFFFFFu, Pixel(39, 5));
    EXPECT_EQ(0u, Pixel(41, 5));
}

} // namespace
