// In-place colour effects: AddColor, SubColor, Negate, Mosaic, Blur and FadeColor.
#include <gtest/gtest.h>

#include "EffectsTestSupport.h"
#include "graphics/surface/effects/BlurWorkRow.h"

namespace {

TEST(ColorEffectsTest, AddAndSubtractAColourSaturating)
{
    // Each channel saturates on its own. 0xF0 + 0x20 and 0x01 + 0xFF stop at 0xFF, and 0x01 - 0xFF
    // stops at 0. The alpha 0x7B stays, whatever the colour's top byte.
    ForEachRoutineSet([] {
        // Seven pixels: one vector of four and a tail of three.
        for (bool subtract : {false, true}) {
            auto s = MakeSurface(7, 2, 0x7BF01001u);
            const uint32_t colour = 0xAB2000FFu;  // the top byte is masked off
            CDIBSurfaceImpl* impl = s->GetImpl();
            EXPECT_EQ(0, subtract ? impl->SubColor(colour, nullptr) : impl->AddColor(colour, nullptr));
            for (uint32_t p : Pixels(*s))
                ASSERT_EQ(subtract ? 0x7BD01000u : 0x7BFF10FFu, p);
        }
    });
}

TEST(ColorEffectsTest, AddColorRectangles)
{
    ForEachRoutineSet([] {
        auto s = MakeSurface(6, 4, 0x00101010u);
        CDIBSurfaceImpl* impl = s->GetImpl();
        const RECT inverted{5, 0, 2, 4};
        // A rectangle with left past right gives 1, as does one wholly outside. Neither touches a
        // pixel.
        EXPECT_EQ(1, impl->AddColor(0x010101, &inverted));
        const RECT outside{10, 10, 20, 20};
        EXPECT_EQ(1, impl->SubColor(0x010101, &outside));
        EXPECT_EQ(0, s->Negate(&inverted)) << "Negate takes the same rectangle without complaint";
        for (uint32_t p : Pixels(*s))
            ASSERT_EQ(0x00101010u, p);
        // Cut to x 0..2 and y 1..3, so (1, 2) is inside and (2, 2) and (0, 0) are not.
        const RECT part{-3, 1, 2, 3};  // cut to the surface
        EXPECT_EQ(0, impl->AddColor(0x000001, &part));
        EXPECT_EQ(0x00101011u, Pixel(*s, 1, 2));
        EXPECT_EQ(0x00101010u, Pixel(*s, 2, 2));
        EXPECT_EQ(0x00101010u, Pixel(*s, 0, 0));
    });
}

TEST(ColorEffectsTest, NegateFlipsColoursAndKeepsAlpha)
{
    ForEachRoutineSet([] {
        auto s = MakePattern(9, 3);
        const auto before = Pixels(*s);
        const RECT r{1, 1, 9, 3};
        EXPECT_EQ(0, s->Negate(&r));
        const auto after = Pixels(*s);
        for (int i = 0; i < 27; ++i) {
            const bool inside = i / 9 >= 1 && i % 9 >= 1;
            // Inside the rectangle the colour bytes are flipped by XOR with 0xFFFFFF; outside,
            // nothing changes.
            ASSERT_EQ(inside ? before[i] ^ 0xFFFFFFu : before[i], after[i]) << i;
        }
    });
}

TEST(ColorEffectsTest, MosaicBlocks)
{
    auto s = MakePattern(24, 24);
    const RECT r{2, 2, 22, 22};
    EXPECT_EQ(0, s->Mosaic(8, &r));
    // Blocks 8, 8 and 4 wide and high from (2, 2), each its top-left pixel's value.
    auto original = MakePattern(24, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool inside = x >= 2 && x < 22 && y >= 2 && y < 22;
            const int bx = inside ? 2 + (x - 2) / 8 * 8 : x;
            const int by = inside ? 2 + (y - 2) / 8 * 8 : y;
            ASSERT_EQ(Pixel(*original, bx, by), Pixel(*s, x, y)) << x << "," << y;
        }
    for (int n : {0, -1, -64}) {
        // A block size of zero or below is refused with -2.
        EXPECT_EQ(-2, s->Mosaic(n, nullptr)) << n;
    }
    // A block size of 1 is accepted.
    EXPECT_EQ(0, s->Mosaic(1, nullptr));
}

// Reference blur of the colour channels from the old values (alpha kept).
std::vector<uint32_t> ReferenceBlur(const std::vector<uint32_t>& old, int w, int h)
{
    auto at = [&](int x, int y) { return old[static_cast<size_t>(y * w + x)]; };
    std::vector<uint32_t> out = old;
    // The top row is kept. Rows 1..h-2 are blurred from the old values, and the bottom row copies
    // the blurred row above it.
    for (int y = 1; y < h - 1; ++y)
        for (int x = 0; x < w; ++x) {
            // At the side edges the missing neighbour is mirrored: column 0 uses column 1 on both
            // sides.
            const uint32_t l = at(x > 0 ? x - 1 : x + 1, y), r = at(x < w - 1 ? x + 1 : x - 1, y);
            uint32_t p = at(x, y) & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                auto c = [&](uint32_t v) { return (v >> shift) & 0xF8; };
                // The low three bits of each channel are dropped. The centre is weighted 4 and
                // each of its four neighbours 1, and the sum is divided by 8.
                p |= ((4 * c(at(x, y)) + c(l) + c(r) + c(at(x, y - 1)) + c(at(x, y + 1))) / 8) << shift;
            }
            out[static_cast<size_t>(y * w + x)] = p;
        }
    for (int x = 0; x < w; ++x)
        out[static_cast<size_t>((h - 1) * w + x)] = out[static_cast<size_t>((h - 2) * w + x)];
    return out;
}

TEST(ColorEffectsTest, BlurUsesOldValuesAndKeepsAlpha)
{
    for (auto [w, h] : {std::pair{4, 4}, std::pair{7, 5}}) {
        auto s = MakeSurface(w, h);
        uint32_t seed = 12345;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // A linear congruential sequence gives varied pixels, including their alpha.
                seed = seed * 1103515245u + 12345u;
                Pixel(*s, x, y) = seed;
            }
        const auto old = Pixels(*s);
        EXPECT_EQ(0, s->GetImpl()->Blur(nullptr));
        EXPECT_EQ(ReferenceBlur(old, w, h), Pixels(*s)) << w << "x" << h;
    }
}

TEST(ColorEffectsTest, BlurOfUniformAreas)
{
    auto even = MakeSurface(6, 6, 0x00F8A008u);
    EXPECT_EQ(0, even->GetImpl()->Blur(nullptr));
    // 0xF8A008 has no low three bits set in any channel, so every weighted average comes back the
    // same.
    for (uint32_t p : Pixels(*even))
        ASSERT_EQ(0x00F8A008u, p);

    auto white = MakeSurface(6, 6, 0xFFFFFFFFu);
    EXPECT_EQ(0, white->GetImpl()->Blur(nullptr));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(y == 0 ? 0xFFFFFFFFu : 0xFFF8F8F8u, Pixel(*white, x, y)) << x << "," << y;
}

TEST(ColorEffectsTest, BlurRefusals)
{
    auto s = MakePattern(10, 10);
    const auto before = Pixels(*s);
    const RECT narrow{0, 0, 3, 10}, low{0, 0, 10, 3}, outside{20, 20, 30, 30};
    // Width or height of 3 gives 2, a rectangle outside gives 1, and a failed work row gives 3.
    // None of these changes a pixel.
    EXPECT_EQ(2, s->GetImpl()->Blur(&narrow));
    EXPECT_EQ(2, s->GetImpl()->Blur(&low));
    EXPECT_EQ(1, s->GetImpl()->Blur(&outside));
    SetBlurWorkRowFailsForTest(true);
    EXPECT_EQ(3, s->GetImpl()->Blur(nullptr));
    SetBlurWorkRowFailsForTest(false);
    EXPECT_EQ(before, Pixels(*s));
    // Neighbours outside the rectangle are never read: the rest of the surface is unchanged.
    const RECT inner{2, 2, 8, 8};
    EXPECT_EQ(0, s->GetImpl()->Blur(&inner));
    const auto after = Pixels(*s);
    for (int i = 0; i < 100; ++i)
        if (i / 10 < 2 || i / 10 >= 8 || i % 10 < 2 || i % 10 >= 8) {
            ASSERT_EQ(before[i], after[i]) << i;
        }
}

TEST(ColorEffectsTest, FadeColor)
{
    struct Case { int level; uint32_t in; uint32_t out; };
    const Case cases[] = {
        {128, 0xAAFF8001u, 0x007F4000u},
        {256, 0xAAFF8001u, 0x00FF8001u},  // only the alpha byte changes
        {0, 0xAAFF8001u, 0x00000000u},
        {300, 0xAAFF8001u, 0x00FF8001u},  // clamped to 256
        {-9, 0xAAFF8001u, 0x00000000u},   // clamped to 0
    };
    // Alternating levels and surfaces: each call gives its own level's result.
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            auto s = MakeSurface(3, 2, c.in);
            // Each colour byte becomes byte * level >> 8: 0xFF at 128 is 0x7F and 0x01 is 0. The
            // alpha byte comes out 0 at every level.
            EXPECT_EQ(0, s->FadeColor(c.level, nullptr));
            for (uint32_t p : Pixels(*s))
                ASSERT_EQ(c.out, p) << c.level;
        }
}

}  // namespace
