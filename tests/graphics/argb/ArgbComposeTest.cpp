/*
 * Checks three parts of the ARGB compositing code on a few small surfaces built by MakeSurface,
 * with expected pixels worked out by hand. ClipBlitRects clips a blit first to the source and then
 * to the target. DrawArgbOver blends a half-alpha source onto an empty, an opaque and a half-alpha
 * target. MaskArgbSurface scales the target's alpha by the mask and clears everything outside the
 * mask.
 */
#include "graphics/argb/ArgbCompose.h"

#include <gtest/gtest.h>

#include "graphics/surface/DIBSurface32.h"
#include "support/FilledSurface.h"

namespace {

// Reads through the surface's implementation, so each expectation sees the stored 32-bit value,
// alpha in the top byte.
std::uint32_t At(const CDIBSurface32& s, int x, int y)
{
    return s.GetImpl()->GetPixel(x, y);
}

TEST(ArgbCompose, ClipsToSourceThenTarget)
{
    RECT s;
    RECT t;
    const RECT r{-5, 2, 30, 8};
    // Trace: the 20 x 10 source cuts r to {0, 2, 20, 8}. At x = -3 the first three columns fall
    // left of the target, so the source starts at 3. The target is 15 wide, so the source ends at
    // 18. From y = 4 only five rows fit in 9, so the source bottom is 7.
    ASSERT_TRUE(ClipBlitRects(-3, 4, &r, 20, 10, 15, 9, s, t));
    EXPECT_EQ((std::vector<int>{s.left, s.top, s.right, s.bottom}), (std::vector<int>{3, 2, 18, 7}));
    EXPECT_EQ((std::vector<int>{t.left, t.top, t.right, t.bottom}), (std::vector<int>{0, 4, 15, 9}));
    // x = 20 starts past the 15-wide target, so no area is left.
    EXPECT_FALSE(ClipBlitRects(20, 0, nullptr, 10, 10, 15, 9, s, t));
    // An x near the top of the int range must be rejected as off the target and must not wrap
    // round into a visible area.
    EXPECT_FALSE(ClipBlitRects(0x7FFFFFF0, 0, nullptr, 100, 10, 15, 9, s, t));
}

TEST(ArgbCompose, OverCompositionOfTwoAlphas)
{
    auto targetSurface = MakeSurface(3, 1, 0);
    CDIBSurface32& target = *targetSurface;
    target.GetImpl()->GetLine(0)[1] = 0xFF0000FFu;   // opaque blue
    target.GetImpl()->GetLine(0)[2] = 0x80000000u;   // half black
    const auto source = MakeSurface(3, 1, 0x80FF0000u);   // half red
    DrawArgbOver(target, *source, 0, 0, nullptr);
    EXPECT_EQ(At(target, 0, 0), 0x80FF0000u);            // onto nothing: copied
    // onto opaque blue: t = (255 * 127 + 255) / 256 = 127, u = 255
    EXPECT_EQ(At(target, 1, 0), 0xFF80007Fu);
    // onto half black: t = (128 * 127 + 255) / 256 = 64, u = 192, red 255 * 128 / 192 = 170
    EXPECT_EQ(At(target, 2, 0), 0xC0AA0000u);
    const auto clear = MakeSurface(3, 1, 0x00FFFFFFu);
    DrawArgbOver(target, *clear, 0, 0, nullptr);
    EXPECT_EQ(At(target, 0, 0), 0x80FF0000u);            // alpha 0 leaves the target
}

TEST(ArgbCompose, MaskScalesAlphaAndClearsOutside)
{
    auto targetSurface = MakeSurface(6, 4, 0xFF123456u);
    CDIBSurface32& target = *targetSurface;
    auto maskSurface = MakeSurface(2, 2, 0xFF000000u);
    CDIBSurface32& mask = *maskSurface;
    mask.GetImpl()->GetLine(0)[1] = 0x80000000u;
    mask.GetImpl()->GetLine(1)[0] = 0x00000000u;
    MaskArgbSurface(target, mask, 2, 1, nullptr);
    // Mask alpha 255 keeps the target's alpha, 128 halves it and 0 clears it. The three cells
    // checked are the mask's three kinds placed at (2, 1).
    EXPECT_EQ(At(target, 2, 1), 0xFF123456u);
    EXPECT_EQ(At(target, 3, 1), 0x80123456u);   // (255 * 128 + 255) / 256
    EXPECT_EQ(At(target, 2, 2) >> 24, 0u);
    // Only the 2 x 2 area at (2, 1) survives: every pixel outside it becomes 0, colour as well as
    // alpha.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            if (x < 2 || x > 3 || y < 1 || y > 2) {
                EXPECT_EQ(At(target, x, y), 0u) << x << "," << y;
            }
        }
    }
}

} // namespace
