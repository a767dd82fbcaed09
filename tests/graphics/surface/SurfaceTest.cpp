// Surface creation, release, clearing, colour keys, the drawing handle and the
// choice of routine set.
#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/surface/DIBBlitter.h"
#include "graphics/surface/DIBSurface32.h"

namespace {

// A failed Create on a surface that already has pixels must leave it empty: size 0x0, no pixel
// pointer, and Clear refusing with 1.
TEST(Surface, CreateRefusesBadSizesAndLeavesNoPixels)
{
    const struct {
        int width, height;
    } bad[] = {{0, 5}, {5, 0}, {-1, 5}, {5, -3}, {32768, 1}, {1, 32768},
               {20000, 20000} /* 1.6 GB: above the 1 GiB block limit */, {32767, 32767}};
    for (const auto& size : bad) {
        CDIBSurface32 surface;
        // The surface first gets real pixels, so the checks show a failed Create dropping them.
        ASSERT_EQ(surface.Create(4, 4, 0), 0);
        EXPECT_EQ(surface.Create(size.width, size.height, 0), 1) << size.width << "x" << size.height;
        int w = -1, h = -1;
        surface.GetSize(&w, &h);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        EXPECT_EQ(surface.GetImpl()->GetPixels(), nullptr);
        EXPECT_EQ(surface.Clear(nullptr), 1);  // no pixels
    }
}

// A 5x3 surface has a 20-byte pitch (5 pixels of 4 bytes) with no padding, so row y starts y * 5
// pixels after the first. Every pixel starts at 0, and the rectangle is 0..5 by 0..3.
TEST(Surface, CreateMakesClearedAlignedRows)
{
    CDIBSurface32 surface;
    ASSERT_EQ(surface.Create(5, 3, 0), 0);
    const CDIBSurfaceImpl& impl = *surface.GetImpl();
    int w = 0, h = 0;
    surface.GetSize(&w, &h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(impl.GetPitch(), 20);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(impl.GetPixels()) % 8, 0u);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(impl.GetLine(y), impl.GetPixels() + y * 5);
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(impl.GetPixel(x, y), 0u);
    }
    EXPECT_EQ(impl.GetRect()->right, 5);
    EXPECT_EQ(impl.GetRect()->bottom, 3);
}

// Resizing to the current size keeps the pixels, while any other size gives cleared pixels, so
// (2,1) drops from the fill colour to 0. On a surface with no pixels, 0x0 counts as already that
// size, while 0x3 is refused.
TEST(Surface, ResizeKeepsPixelsOfTheSameSize)
{
    CDIBSurface32 surface;
    ASSERT_EQ(surface.GetImpl()->CreateAndFill(3, 2, 0xFF112233), 0);
    EXPECT_EQ(surface.GetImpl()->Resize(3, 2), 0);
    EXPECT_EQ(surface.GetImpl()->GetPixel(2, 1), 0xFF112233u);
    EXPECT_EQ(surface.GetImpl()->Resize(4, 2), 0);
    EXPECT_EQ(surface.GetImpl()->GetPixel(2, 1), 0u);
    CDIBSurface32 empty;
    EXPECT_EQ(empty.GetImpl()->Resize(0, 0), 0);  // already that size
    EXPECT_EQ(empty.GetImpl()->Resize(0, 3), 1);
}

// Clear fills only the part of its rectangle that lies on the 4x4 surface, and returns 0 even when
// nothing is left to fill.
TEST(Surface, ClearCutsItsRectangleToTheSurface)
{
    const struct {
        const char* name;
        RECT rect;
        uint32_t expected[4][4];  // rows
    } cases[] = {
        {"inside", {1, 1, 3, 2}, {{0, 0, 0, 0}, {0, 7, 7, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"reaching outside", {-5, 2, 2, 99}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {7, 7, 0, 0}, {7, 7, 0, 0}}},
        {"outside", {4, 0, 9, 4}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"inverted", {3, 3, 1, 1}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    };
    // "reaching outside" spans columns -5..2 and rows 2..99, leaving columns 0..1 of rows 2..3.
    // "outside" starts at column 4, past the last column, and "inverted" has right < left, so both
    // leave the surface untouched.
    for (const auto& c : cases) {
        CDIBSurface32 surface;
        ASSERT_EQ(surface.Create(4, 4, 0), 0);
        EXPECT_EQ(surface.GetImpl()->Clear(7, &c.rect), 0) << c.name;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(surface.GetImpl()->GetPixel(x, y), c.expected[y][x]) << c.name << " " << x << "," << y;
    }
}

// CreateAndFill stores the full 32-bit value, alpha byte included; ClearAlpha zeroes only that top
// byte, turning 0x80FFFFFF into 0x00FFFFFF.
TEST(Surface, ClearStoresTheColourWithItsAlpha)
{
    CDIBSurface32 surface;
    ASSERT_EQ(surface.GetImpl()->CreateAndFill(2, 2, 0x80FFFFFF), 0);
    EXPECT_EQ(surface.GetImpl()->GetPixel(1, 1), 0x80FFFFFFu);
    surface.GetImpl()->ClearAlpha();
    EXPECT_EQ(surface.GetImpl()->GetPixel(1, 1), 0x00FFFFFFu);
    // The facade's Clear takes no colour and fills with 0.
    EXPECT_EQ(surface.Clear(nullptr), 0);  // the fill colour, 0
    EXPECT_EQ(surface.GetImpl()->GetPixel(0, 0), 0u);
    // A new surface takes 0xFFFFFFFF as opaque white; only Clear reads it as the fill colour.
    ASSERT_EQ(surface.GetImpl()->CreateAndFill(2, 2, 0xFFFFFFFF), 0);
    EXPECT_EQ(surface.GetImpl()->GetPixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(surface.GetImpl()->Clear(0xFFFFFFFF, nullptr), 0);
    EXPECT_EQ(surface.GetImpl()->GetPixel(1, 1), 0u);
}

// SetColorKey packs red, green and blue into 0xRRGGBB. A key set from a whole value or read from a
// pixel drops the alpha byte, so 0xFFABCDEF is kept as 0xABCDEF and pixel 0xFF123456 as 0x123456.
TEST(Surface, ColourKeys)
{
    CDIBSurface32 surface;
    ASSERT_EQ(surface.GetImpl()->CreateAndFill(2, 2, 0xFF123456), 0);
    EXPECT_EQ(surface.SetColorKey(0x12, 0x34, 0x56), 0);
    EXPECT_EQ(surface.GetImpl()->GetColorKey(), 0x123456u);
    surface.GetImpl()->SetColorKeyValue(0xFFABCDEF);
    EXPECT_EQ(surface.GetImpl()->GetColorKey(), 0xABCDEFu);
    EXPECT_EQ(surface.SetColorKeyAt(1, 1), 0);
    EXPECT_EQ(surface.GetImpl()->GetColorKey(), 0x123456u);
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}})
        EXPECT_EQ(surface.SetColorKeyAt(x, y), 1) << x << "," << y;
    // The out-of-range reads return 1 and leave the key as it was. The key also outlives Release,
    // but SetColorKeyAt then has no pixel to read and returns 1.
    surface.Release();
    EXPECT_EQ(surface.GetImpl()->GetColorKey(), 0x123456u);  // the key survives
    EXPECT_EQ(surface.SetColorKeyAt(0, 0), 1);
}

// GetPixel returns 0 when there are no pixels and for any coordinate outside the surface, so a 0
// cannot tell an outside read from a black pixel.
TEST(Surface, GetPixelOutsideIsZero)
{
    CDIBSurface32 surface;
    EXPECT_EQ(surface.GetImpl()->GetPixel(0, 0), 0u);  // no pixels
    ASSERT_EQ(surface.GetImpl()->CreateAndFill(2, 2, 5), 0);
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}})
        EXPECT_EQ(surface.GetImpl()->GetPixel(x, y), 0u);
    EXPECT_EQ(surface.GetImpl()->GetPixel(1, 1), 5u);
}

// Release drops the loaded and alpha-channel flags along with the pixels and the size rectangle.
TEST(Surface, ReleaseClearsFlagsAndPixels)
{
    CDIBSurface32 surface;
    ASSERT_EQ(surface.Create(2, 2, 0), 0);
    surface.GetImpl()->SetLoaded(true);
    *surface.GetImpl()->AlphaChannelFlag() = 1;
    EXPECT_TRUE(surface.IsLoaded());
    EXPECT_TRUE(surface.HasAlphaChannel());
    EXPECT_EQ(surface.Release(), 0);
    EXPECT_FALSE(surface.IsLoaded());
    EXPECT_FALSE(surface.HasAlphaChannel());
    EXPECT_EQ(surface.GetImpl()->GetPixels(), nullptr);
    EXPECT_EQ(surface.GetImpl()->GetRect()->right, 0);
}

// A drawing handle exists only when DIB-section mode is set before Create. The handle shares the
// surface's pixel memory, and m_PixelBlock stays null in that mode.
TEST(Surface, DrawingHandleOnlyInDIBSectionMode)
{
    CDIBSurface32 heap;
    ASSERT_EQ(heap.Create(3, 2, 0), 0);
    EXPECT_EQ(heap.GetImpl()->GetDC(), nullptr);

    CDIBSurface32 section;
    section.GetImpl()->SetUseDIBSection(true);
    ASSERT_EQ(section.Create(3, 2, 0), 0);
    const CSurfaceDC* dc = section.GetImpl()->GetDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->GetPixels(), section.GetImpl()->GetPixels());
    EXPECT_EQ(dc->GetWidth(), 3);
    EXPECT_EQ(dc->GetHeight(), 2);
    EXPECT_EQ(section.GetImpl()->m_PixelBlock, nullptr);
    // Index 5 in a 3-wide surface is row 1, column 2 (1 * 3 + 2).
    dc->GetPixels()[5] = 0x01020304;  // drawing through the handle writes the surface
    EXPECT_EQ(section.GetImpl()->GetPixel(2, 1), 0x01020304u);
    // After Release the handle is gone as well.
    section.Release();
    EXPECT_EQ(section.GetImpl()->GetDC(), nullptr);
}

// The 32-bit surface reports kind 2, refuses LoadPair with 1 and answers 0 from Reserved.
TEST(Surface, FacadeAnswers)
{
    CDIBSurface32 surface;
    EXPECT_EQ(surface.GetSurfaceKind(), 2);
    EXPECT_EQ(surface.LoadPair("a.bmp", "b.bmp", 0), 1);
    EXPECT_EQ(surface.GetImpl()->Reserved(1, 2, 3, 4, 5, 6), 0);
}

// The routine set is picked when a surface is constructed. A forced Plain or MMX wins; Auto picks
// Plain below level 3, as the level table at the end states for levels 1 to 4.
TEST(Surface, RoutineSetFollowsTheProcessorAndTheOverride)
{
#if defined(__x86_64__)
    EXPECT_EQ(GetCPULevel(), 4);  // every x86-64 processor has MMX and CMOV
#endif
    const int level = GetCPULevel();
    EXPECT_GE(level, 1);
    EXPECT_LE(level, 4);
    const struct {
        EBlitterSet forced;
        bool plain;
    } cases[] = {{EBlitterSet::Plain, true}, {EBlitterSet::MMX, false}, {EBlitterSet::Auto, GetCPULevel() < 3}};
    for (const auto& c : cases) {
        SetBlitterSetOverride(c.forced);
        CDIBSurface32 surface;
        EXPECT_EQ(dynamic_cast<CDIBBlitterPlain*>(surface.GetImpl()) != nullptr, c.plain);
        EXPECT_EQ(dynamic_cast<CDIBBlitterMMX*>(surface.GetImpl()) != nullptr, !c.plain);
    }
    // The override is not tied to one surface, so it is put back to Auto for the tests that
    // follow.
    SetBlitterSetOverride(EBlitterSet::Auto);
    const EBlitterSet byLevel[] = {EBlitterSet::Plain, EBlitterSet::Plain, EBlitterSet::MMX, EBlitterSet::MMX};
    for (int level = 1; level <= 4; ++level)
        EXPECT_EQ(BlitterSetForLevel(level), byLevel[level - 1]) << level;
}

// The scalar path is always supported. Forcing it changes what GetSimdPath returns, and Auto
// brings back the path reported before the override.
TEST(Surface, SimdPathOverride)
{
    EXPECT_TRUE(IsSimdPathSupported(ESimdPath::Scalar));
    const ESimdPath best = GetSimdPath();
    SetSimdPathOverride(ESimdPath::Scalar);
    EXPECT_EQ(GetSimdPath(), ESimdPath::Scalar);
    SetSimdPathOverride(ESimdPath::Auto);
    EXPECT_EQ(GetSimdPath(), best);
#if defined(__x86_64__)
    EXPECT_NE(best, ESimdPath::Scalar);  // SSE2 at least
#endif
}

}  // namespace
