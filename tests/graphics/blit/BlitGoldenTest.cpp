// Known results: stepping and clipping geometry, the pixel rules that differ
// between the routine sets, the key test, overlapping blits.
#include <gtest/gtest.h>

#include <optional>

#include "BlitTestKit.h"

namespace {

// Destinations are filled with this before each blit, so any pixel the blit skipped still reads it
// afterwards. Its top byte differs from the 0x01 that every Tag value carries, so it can never be
// mistaken for a source pixel.
constexpr uint32_t kUntouched = 0xDEADBEEFu;
// -1 can never be a source column index, so it is free to mark a destination pixel that the blit
// must leave alone.
constexpr int kU = -1;  // expected: destination pixel untouched

// Source pixel of column c, row r.
uint32_t Tag(int c, int r = 0) { return 0x01000000u | uint32_t(r) << 8 | uint32_t(c); }

// One single-row blit and what it should show. An empty sourceRect passes nullptr, which means the
// whole source. An empty width passes no size array, which means an unstretched blit. The columns
// vector must hold destWidth entries, because the check loop indexes it up to destWidth.
struct RowCase {
    const char* name;
    int sourceWidth;
    std::optional<RECT> sourceRect;
    int x;
    std::optional<int> width;  // stretched destination width (height 1)
    bool mirror;
    int destWidth;
    std::vector<int> columns;  // source column shown in each destination column, kU: untouched
};

// The suite is parameterised by BlitMode, so every case below runs once for each routine set and
// instruction set that AllModes reports for this machine.
class BlitGeometry : public ::testing::TestWithParam<BlitMode> {};

TEST_P(BlitGeometry, ColumnsShownInTheDestination)
{
    // The guard must exist before any surface is made, because the surfaces and blits pick up the
    // forced mode. It resets the mode to Auto when the test body ends.
    ScopedBlitMode mode(GetParam());
    // Compare "6 to 12 at 0" with "6 to 12 at -10". Cutting away the left 10 destination columns
    // does not reproduce columns 10 and 11 of the uncut stretch, which show {4, 5}. It gives {5,
    // 5}, because the stepping starts from the cut. In "mirrored cut at the right edge", only 3 of
    // the 10 columns fit from x = 5 on a destination 8 wide, and they show the source's far end:
    // 9, 8, 7.
    const RowCase cases[] = {
        {"2 to 4", 2, {}, 0, 4, false, 4, {0, 0, 0, 1}},
        {"2 to 4 mirrored", 2, {}, 0, 4, true, 4, {1, 1, 0, 0}},
        {"4 to 2", 4, {}, 0, 2, false, 2, {0, 2}},
        {"4 to 2 mirrored", 4, {}, 0, 2, true, 2, {3, 1}},
        {"3 to 7 mirrored clamps the last step", 3, {}, 0, 7, true, 7, {2, 2, 1, 1, 0, 0, 0}},
        {"1 to 5 mirrored", 1, {}, 0, 5, true, 5, {0, 0, 0, 0, 0}},
        {"6 to 12 at 0", 6, {}, 0, 12, false, 12, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5}},
        {"6 to 12 at -10 takes the cut phase", 6, {}, -10, 12, false, 4, {5, 5, kU, kU}},
        {"unstretched at -5", 10, {}, -5, {}, false, 6, {5, 6, 7, 8, 9, kU}},
        {"unstretched at -5 mirrored", 10, {}, -5, {}, true, 6, {4, 3, 2, 1, 0, kU}},
        {"mirrored at -3", 10, RECT{0, 0, 10, 1}, -3, {}, true, 7, {6, 5, 4, 3, 2, 1, 0}},
        {"mirrored cut at the right edge", 10, {}, 5, {}, true, 8, {kU, kU, kU, kU, kU, 9, 8, 7}},
        {"size equal to the rectangle is unstretched", 4, RECT{1, 0, 3, 1}, 1, 2, false, 4, {kU, 1, 2, kU}},
        {"zero width draws nothing", 4, {}, 0, 0, false, 4, {kU, kU, kU, kU}},
        {"negative width draws nothing", 4, {}, 0, -4, false, 4, {kU, kU, kU, kU}},
        // Source rectangles reaching outside the source: the rest lands where it would have.
        {"rectangle left of the source", 4, RECT{-2, 0, 4, 1}, 0, {}, false, 6, {kU, kU, 0, 1, 2, 3}},
        {"rectangle right of the source, mirrored", 4, RECT{0, 0, 6, 1}, 0, {}, true, 6, {kU, kU, 3, 2, 1, 0}},
        {"rectangle right of the source", 4, RECT{2, 0, 7, 1}, 0, {}, false, 6, {2, 3, kU, kU, kU, kU}},
        {"stretched rectangle outside the source", 2, RECT{-2, 0, 2, 1}, 0, 8, false, 8, {kU, kU, kU, kU, kU, 0, 0, 1}},
        {"inverted mirrored rectangle", 4, RECT{3, 0, 1, 1}, 0, {}, true, 4, {kU, kU, kU, kU}},
    };
    // Each case builds a fresh source and destination, so no pixel written by one case can satisfy
    // the check of a later one.
    for (const RowCase& c : cases) {
        // Each source pixel is tagged with its own column, so every destination pixel names the
        // column it was taken from.
        auto source = MakeSurface(c.sourceWidth, 1, [](int x, int) { return Tag(x); });
        auto dest = MakeSurface(c.destWidth, 1, [](int, int) { return kUntouched; });
        // The array is passed only when the case has a width. Otherwise nullptr is passed, so the
        // value_or(0) entry is never read by the blit.
        const int size[2] = {c.width.value_or(0), 1};
        // &*c.sourceRect points into the case itself, so the pointer stays valid for the whole
        // call.
        const RECT* rect = c.sourceRect ? &*c.sourceRect : nullptr;
        // The mirrored and plain routines take the same arguments, so only the member called
        // differs between the two branches.
        if (c.mirror)
            dest->GetImpl()->BlitOpaqueMirror(source.get(), c.x, 0, rect, c.width ? size : nullptr, nullptr);
        else
            dest->GetImpl()->BlitOpaque(source.get(), c.x, 0, rect, c.width ? size : nullptr, nullptr);
        // Every destination column is checked. A kU entry must still hold kUntouched, and any
        // other entry must hold the Tag of the expected source column.
        for (int i = 0; i < c.destWidth; ++i)
            EXPECT_EQ(At(*dest, i, 0), c.columns[size_t(i)] == kU ? kUntouched : Tag(c.columns[size_t(i)]))
                << c.name << ", destination column " << i;
    }
}

// Height-only stretching on a source one pixel wide. The mirrored cases list their rows in
// ascending order, so mirroring changes only how the vertical steps round, not the row order. For
// 2 to 5, plain gives {0,0,0,1,1} and mirrored gives {0,0,1,1,1}.
TEST_P(BlitGeometry, RowsShownInTheDestination)
{
    ScopedBlitMode mode(GetParam());
    struct {
        const char* name;
        int sourceHeight, height;
        bool mirror;
        std::vector<int> rows;
    } cases[] = {
        {"2 to 5", 2, 5, false, {0, 0, 0, 1, 1}},
        {"2 to 5 mirrored clamps to the last row", 2, 5, true, {0, 0, 1, 1, 1}},
        {"3 to 7 mirrored", 3, 7, true, {0, 0, 1, 1, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        // Each source row carries Tag(0, y), so a destination row names the source row it came
        // from.
        auto source = MakeSurface(1, c.sourceHeight, [](int, int y) { return Tag(0, y); });
        auto dest = MakeSurface(1, c.height, [](int, int) { return kUntouched; });
        // Width 1 keeps the horizontal scale at one to one, so only the vertical stepping is
        // tested.
        const int size[2] = {1, c.height};
        if (c.mirror)
            dest->GetImpl()->BlitOpaqueMirror(source.get(), 0, 0, nullptr, size, nullptr);
        else
            dest->GetImpl()->BlitOpaque(source.get(), 0, 0, nullptr, size, nullptr);
        for (int i = 0; i < c.height; ++i)
            EXPECT_EQ(At(*dest, 0, i), Tag(0, c.rows[size_t(i)])) << c.name << ", row " << i;
    }
}

// A 4 x 4 source is drawn at x = 6 on an 8 x 6 destination, through a clip that reaches past every
// edge but the top. Only destination columns 6 and 7 can be reached, and they take source columns
// 0 and 1. Rows 0 and 1 lie above the clip's top of 2, so they stay untouched.
TEST_P(BlitGeometry, ClipIsCutToTheDestinationInPlace)
{
    ScopedBlitMode mode(GetParam());
    auto source = MakeSurface(4, 4, [](int x, int y) { return Tag(x, y); });
    auto dest = MakeSurface(8, 6, [](int, int) { return kUntouched; });
    // The clip is passed as a non-const pointer, and the blit writes the destination-cut rectangle
    // back into it. The checks that follow read the written values.
    RECT clip{-5, 2, 100, 100};
    dest->GetImpl()->BlitOpaque(source.get(), 6, 0, nullptr, nullptr, &clip);
    EXPECT_EQ(clip.left, 0);
    EXPECT_EQ(clip.top, 2);
    EXPECT_EQ(clip.right, 8);
    EXPECT_EQ(clip.bottom, 6);
    EXPECT_EQ(At(*dest, 6, 1), kUntouched);  // above the clip
    EXPECT_EQ(At(*dest, 6, 2), Tag(0, 2));
    EXPECT_EQ(At(*dest, 7, 3), Tag(1, 3));
    // Column 5 lies inside the clip but left of the blit position x = 6, so nothing may be drawn
    // there.
    EXPECT_EQ(At(*dest, 5, 3), kUntouched);
}

// Every one of the 32 routines must return 0 and draw nothing in four cases: an empty source, an
// empty source rectangle, a clip wholly outside the destination, and an empty destination.
TEST_P(BlitGeometry, NothingDrawnFromOrIntoEmptySurfaces)
{
    ScopedBlitMode mode(GetParam());
    // A default-constructed surface has had no CreateSurface call, so it has no pixels.
    CDIBSurface32 empty;
    auto full = MakeSurface(4, 4, [](int x, int y) { return Tag(x, y); });
    auto dest = MakeSurface(4, 4, [](int, int) { return kUntouched; });
    // left equals right, so this rectangle has zero width even though its height is 1.
    const RECT emptyRect{2, 2, 2, 3};
    // This clip lies wholly outside the 4 x 4 destination.
    RECT outside{10, 10, 20, 20};
    for (const Routine& r : Routines()) {
        // The rates 0 and 0xFFFFFF reach only the rate forms. Routine::Call drops them for the
        // plain forms.
        EXPECT_EQ(r.Call(*dest->GetImpl(), &empty, 0, 0, 0, 0xFFFFFF, nullptr, nullptr, nullptr), 0) << r.name;
        EXPECT_EQ(r.Call(*dest->GetImpl(), full.get(), 0, 0, 0, 0xFFFFFF, &emptyRect, nullptr, nullptr), 0) << r.name;
        EXPECT_EQ(r.Call(*dest->GetImpl(), full.get(), 0, 0, 0, 0xFFFFFF, nullptr, nullptr, &outside), 0) << r.name;
        EXPECT_EQ(r.Call(*empty.GetImpl(), full.get(), 0, 0, 0, 0xFFFFFF, nullptr, nullptr, nullptr), 0) << r.name;
    }
    // A single check after all four cases proves that no call in any of them wrote a pixel.
    for (uint32_t p : Pixels(*dest))
        EXPECT_EQ(p, kUntouched);
}

// One pixel rule: routine, rates, source and destination pixel, result per set.
struct PixelCase {
    const char* name;
    // This is an index into the first 16 entries of Routines(), in the order of the enum below.
    // The mirrored form sits 16 places further on.
    int routine;
    uint32_t destRate, sourceRate;
    uint32_t s, d;
    // The expected results differ where the plain and MMX sets treat alpha or rounding
    // differently.
    uint32_t plain, mmx;
};

// The order must match the first half of Routines() exactly, because the values are used as
// indices into that table.
enum : int { kBlitKeyed = 0, kBlitOpaque, kBlendHalfKeyed, kBlendHalf, kBlendKeyedRates, kBlendOpaqueRates,
             kAddKeyed, kAdd, kSubKeyed, kSub, kCopyRGBKeyed, kCopyRGB, kAlphaBlendRates, kAlphaBlit,
             kBlitKeyedKeepAlpha, kBlitOpaqueKeepAlpha };

// This value is set as the colour key on every source in KnownResults. Only cases that use it as a
// source pixel, with alpha 0, are keyed out.
constexpr uint32_t kKey = 0x123456;

class BlitPixelRules : public ::testing::TestWithParam<BlitMode> {};

TEST_P(BlitPixelRules, KnownResults)
{
    ScopedBlitMode mode(GetParam());
    // Selects which expected column of each case applies to the mode under test.
    const bool mmx = GetParam().set == EBlitterSet::MMX;
    // In "half blend", each channel is the mean of source and destination: (0x20+0x60)/2 = 0x40,
    // (0x40+0x80)/2 = 0x60, (0x60+0xA0)/2 = 0x80, and the destination's alpha 0x0F is kept. In
    // "add", the alpha sum 0x80+0x90 = 0x110 wraps to 0x10 in the plain set but saturates to 0xFF
    // in MMX. The sub rows show destination minus source: alpha 0x80-0x90 wraps to 0xF0 in the
    // plain set and saturates to 0 in MMX. For "alpha 128", the weights are 127 plain and 128 MMX,
    // giving 255*127>>8 = 0x7E and 255*128>>8 = 0x7F.
    const PixelCase cases[] = {
        {"half blend", kBlendHalf, 0, 0, 0xFF204060, 0x0F6080A0, 0x0F406080, 0x0F406080},
        {"rates of level 128", kBlendOpaqueRates, 0x7F7F7F, 0x808080, 0x00FFFFFF, 0xAA000000, 0x007F7F7F, 0x007F7F7F},
        {"rates of level 255 lose one", kBlendOpaqueRates, 0, 0xFFFFFF, 0x00FFFFFF, 0, 0x00FEFEFE, 0x00FEFEFE},
        {"rates adding up past 255 saturate", kBlendOpaqueRates, 0xFFFFFF, 0xFFFFFF, 0x00C0C0C0, 0x00C0C0C0,
         0x00FFFFFF, 0x00FFFFFF},
        {"add: alpha wraps in the plain set", kAdd, 0, 0, 0x80C08040, 0x90808080, 0x10FFFFC0, 0xFFFFFFC0},
        {"sub", kSub, 0, 0, 0x00808040, 0x00406080, 0x00000040, 0x00000040},
        {"sub: alpha wraps in the plain set", kSub, 0, 0, 0x90000000, 0x80000000, 0xF0000000, 0x00000000},
        {"alpha 255 copies the colour", kAlphaBlit, 0, 0, 0xFF123456, 0x7F654321, 0x00123456, 0x00123456},
        {"alpha 0 keeps the colour", kAlphaBlit, 0, 0, 0x00123456, 0x7F654321, 0x00654321, 0x00654321},
        {"alpha 128 black over white", kAlphaBlit, 0, 0, 0x80000000, 0x00FFFFFF, 0x007E7E7E, 0x007F7F7F},
        {"alpha-rate blend at alpha 0 still weighs by 255", kAlphaBlendRates, 0x7F7F7F, 0x808080, 0x00000000,
         0x33FFFFFF, 0x00FEFEFE, 0x00FEFEFE},
        {"colour copy", kCopyRGB, 0, 0, 0xFF010203, 0x44000000, 0x00010203, 0x00010203},
        {"keep-alpha copy", kBlitOpaqueKeepAlpha, 0, 0, 0x11223344, 0xAABBCCDD, 0xAA223344, 0xAA223344},
        // Key test: whole words, so only the key colour with alpha 0 is keyed out.
        {"key colour with alpha 0 is keyed out", kBlitKeyed, 0, 0, kKey, 0x44AAAAAA, 0x44AAAAAA, 0x44AAAAAA},
        {"key colour with alpha is drawn", kBlitKeyed, 0, 0, 0x01000000 | kKey, 0x44AAAAAA, 0x01123456, 0x01123456},
        {"colour copy keys on the colour alone", kCopyRGBKeyed, 0, 0, 0x01000000 | kKey, 0x44AAAAAA, 0x44AAAAAA,
         0x44AAAAAA},
        {"keyed half blend", kBlendHalfKeyed, 0, 0, kKey, 0x44AAAAAA, 0x44AAAAAA, 0x44AAAAAA},
        {"keyed rates", kBlendKeyedRates, 0, 0xFFFFFF, kKey, 0x44AAAAAA, 0x44AAAAAA, 0x44AAAAAA},
        {"keyed add", kAddKeyed, 0, 0, kKey, 0x44AAAAAA, 0x44AAAAAA, 0x44AAAAAA},
        {"keyed sub", kSubKeyed, 0, 0, kKey, 0x44AAAAAA, 0x44AAAAAA, 0x44AAAAAA},
        {"keyed keep-alpha", kBlitKeyedKeepAlpha, 0, 0, kKey, 0x44AAAAAA, 0x44AAAAAA, 0x44AAAAAA},
        {"keyed keep-alpha draws", kBlitKeyedKeepAlpha, 0, 0, 0x00111111, 0x44AAAAAA, 0x44111111, 0x44111111},
    };
    // 11 pixels: vector steps and a scalar tail, unstretched and mirrored.
    for (const PixelCase& c : cases)
        for (int mirror = 0; mirror < 2; ++mirror) {
            // Both surfaces are rebuilt for each mirror pass, so the second pass starts from the
            // same pixels as the first.
            auto source = MakeSurface(11, 1, [&](int, int) { return c.s; });
            source->GetImpl()->SetColorKeyValue(kKey);
            auto dest = MakeSurface(11, 1, [&](int, int) { return c.d; });
            // Adding 16 * mirror picks the mirrored twin of the routine from the second half of
            // the table.
            Routines()[size_t(c.routine + 16 * mirror)].Call(*dest->GetImpl(), source.get(), 0, 0, c.destRate,
                                                             c.sourceRate, nullptr, nullptr, nullptr);
            // The ASSERT ends the whole test at the first wrong pixel, so one broken rule does not
            // flood the output for all 11 pixels.
            for (int i = 0; i < 11; ++i)
                ASSERT_EQ(At(*dest, i, 0), mmx ? c.mmx : c.plain) << c.name << (mirror ? " mirrored" : "");
        }
}

// Unstretched blits within one surface read the area as it was before the call.
TEST_P(BlitPixelRules, OverlappingBlitsWithinOneSurfaceCopyLikeMemmove)
{
    // Each move blits an area of a surface onto itself. The result is compared with the same blit
    // made from an untouched copy, which is what a memmove-like read of the old pixels gives.
    ScopedBlitMode mode(GetParam());
    // The moves cover both directions on both axes, a one-pixel shift either way along a row, and
    // two mirrored moves.
    const struct { int x, y; bool mirror; } moves[] = {{3, 2, false}, {-3, -2, false}, {1, 0, false},
                                                       {-1, 0, false}, {2, 0, true}, {0, 1, true}};
    for (const auto& m : moves) {
        auto pixel = [](int x, int y) { return Tag(x, y); };
        auto surface = MakeSurface(20, 10, pixel);
        // The copy keeps the original pixels throughout, so it serves as the source for the
        // expected result.
        auto copy = MakeSurface(20, 10, pixel);
        // The expected surface starts equal to the surface, so pixels outside the moved area match
        // as well.
        auto expected = MakeSurface(20, 10, pixel);
        const RECT area{2, 2, 15, 8};
        if (m.mirror) {
            surface->GetImpl()->BlitOpaqueMirror(surface.get(), area.left + m.x, area.top + m.y, &area, nullptr, nullptr);
            expected->GetImpl()->BlitOpaqueMirror(copy.get(), area.left + m.x, area.top + m.y, &area, nullptr, nullptr);
        } else {
            surface->GetImpl()->BlitOpaque(surface.get(), area.left + m.x, area.top + m.y, &area, nullptr, nullptr);
            expected->GetImpl()->BlitOpaque(copy.get(), area.left + m.x, area.top + m.y, &area, nullptr, nullptr);
        }
        // The whole 20 x 10 surface is compared, so writes outside the destination area are caught
        // as well.
        EXPECT_EQ(Pixels(*surface), Pixels(*expected)) << m.x << "," << m.y << (m.mirror ? " mirrored" : "");
    }
}

// Names each instance by mode, for example "plain_" or "mmx_" followed by the instruction set
// name.
auto ModeNamer = [](const auto& info) { return ModeName(info.param); };
INSTANTIATE_TEST_SUITE_P(AllSets, BlitGeometry, ::testing::ValuesIn(AllModes()), ModeNamer);
INSTANTIATE_TEST_SUITE_P(AllSets, BlitPixelRules, ::testing::ValuesIn(AllModes()), ModeNamer);

}  // namespace
