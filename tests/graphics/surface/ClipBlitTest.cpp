// The blit set-up: what ClipBlit and ClipBlitMirror leave in the blit state.
#include <gtest/gtest.h>

#include <optional>

#include "graphics/surface/DIBSurface32.h"

namespace {

// Expected blit state after a successful set-up: the source and destination spans, whether the
// blit is unscaled, and four horizontal stepping values that are compared only when sameSize is
// false.
struct Expect {
    RECT src, dst;
    bool sameSize;
    int errX, fracX, divX, stepX;
};

// One table row. Each optional left empty is passed as a null pointer, so the routine falls back
// to the whole source, its natural width or no extra clip; the "whole source" row shows this, with
// a 4-pixel source at x = 2 landing on 2..6.
struct ClipCase {
    const char* name;
    bool mirror;
    int sourceWidth, x;
    std::optional<RECT> sourceRect;
    std::optional<int> width;  // destination width; height 1
    std::optional<RECT> clip;
    // 0 for a set-up that leaves something to draw, 1 for a refusal.
    int result;
    Expect expect;  // checked when result is 0
};

TEST(ClipBlit, StateAfterTheSetUp)
{
    // In "left cut" a 10-pixel source drawn at x = -5 loses five columns, so the source keeps
    // 5..10; mirrored, those off-screen columns are the source's right end, so it keeps 0..5. "6
    // to 12 at -10" doubles each pixel, so cutting 10 destination pixels drops 5 source pixels,
    // leaving source 5..6 on destination 0..2. The last seven rows each return 1: nothing to draw,
    // an empty or inverted rectangle, or a span outside the source or destination.
    const ClipCase cases[] = {
        {"whole source", false, 4, 2, {}, {}, {}, 0, {{0, 0, 4, 1}, {2, 0, 6, 1}, true, 0, 0, 0, 0}},
        {"left cut", false, 10, -5, {}, {}, {}, 0, {{5, 0, 10, 1}, {0, 0, 5, 1}, true, 0, 0, 0, 0}},
        {"left cut mirrored", true, 10, -5, {}, {}, {}, 0, {{0, 0, 5, 1}, {0, 0, 5, 1}, true, 0, 0, 0, 0}},
        {"right cut mirrored", true, 10, 12, {}, {}, {}, 0, {{6, 0, 10, 1}, {12, 0, 16, 1}, true, 0, 0, 0, 0}},
        {"2 to 4", false, 2, 0, {}, 4, {}, 0, {{0, 0, 2, 1}, {0, 0, 4, 1}, false, -5, 2, 4, 0}},
        {"2 to 4 mirrored", true, 2, 0, {}, 4, {}, 0, {{0, 0, 2, 1}, {0, 0, 4, 1}, false, -5, 4, 8, 0}},
        {"6 to 12 at -10", false, 6, -10, {}, 12, {}, 0, {{5, 0, 6, 1}, {0, 0, 2, 1}, false, -13, 6, 12, 0}},
        {"4 to 2", false, 4, 0, {}, 2, {}, 0, {{0, 0, 4, 1}, {0, 0, 2, 1}, false, -3, 0, 2, 2}},
        {"size equal to the rectangle", false, 4, 0, RECT{1, 0, 3, 1}, 2, {}, 0,
         {{1, 0, 3, 1}, {0, 0, 2, 1}, true, 0, 0, 0, 0}},
        {"clip cuts the right", false, 8, 0, {}, {}, RECT{0, 0, 5, 1}, 0, {{0, 0, 5, 1}, {0, 0, 5, 1}, true, 0, 0, 0, 0}},
        {"zero width", false, 4, 0, {}, 0, {}, 1, {}},
        {"negative width", false, 4, 0, {}, -2, {}, 1, {}},
        {"inverted rectangle, mirrored", true, 4, 0, RECT{3, 0, 1, 1}, {}, {}, 1, {}},
        {"empty rectangle", false, 4, 0, RECT{2, 0, 2, 1}, {}, {}, 1, {}},
        {"right of the destination", false, 4, 16, {}, {}, {}, 1, {}},
        {"rectangle outside the source", false, 4, 0, RECT{4, 0, 8, 1}, {}, {}, 1, {}},
        {"inverted clip", false, 4, 0, {}, {}, RECT{3, 0, 1, 1}, 1, {}},
    };
    for (const ClipCase& c : cases) {
        CDIBSurface32 source, dest;
        ASSERT_EQ(source.Create(c.sourceWidth, 1, 0), 0);
        // Every case draws into a 16x1 destination, so x = 16 falls just past its right edge.
        ASSERT_EQ(dest.Create(16, 1, 0), 0);
        const int size[2] = {c.width.value_or(0), 1};
        // A writable copy is needed because the clip goes through a non-const pointer while the
        // case table is const.
        std::optional<RECT> clip = c.clip;
        CDIBSurfaceImpl& d = *dest.GetImpl();
        const RECT* rect = c.sourceRect ? &*c.sourceRect : nullptr;
        const int* sizePtr = c.width ? size : nullptr;
        RECT* clipPtr = clip ? &*clip : nullptr;
        // Both routines take the same arguments, so each row picks one of them by its mirror flag.
        const int result = c.mirror ? d.ClipBlitMirror(&source, c.x, 0, rect, sizePtr, clipPtr)
                                    : d.ClipBlit(&source, c.x, 0, rect, sizePtr, clipPtr);
        ASSERT_EQ(result, c.result) << c.name;
        // A refused set-up leaves no state worth checking.
        if (result)
            continue;
        const Expect& e = c.expect;
        EXPECT_EQ(d.m_SrcRect.left, e.src.left) << c.name;
        EXPECT_EQ(d.m_SrcRect.right, e.src.right) << c.name;
        EXPECT_EQ(d.m_DstRect.left, e.dst.left) << c.name;
        EXPECT_EQ(d.m_DstRect.right, e.dst.right) << c.name;
        EXPECT_EQ(d.m_SameSize, e.sameSize) << c.name;
        // The stepping fields are compared only for scaled rows; unscaled rows leave them
        // unchecked.
        if (!e.sameSize) {
            EXPECT_EQ(d.m_ErrX, e.errX) << c.name;
            EXPECT_EQ(d.m_FracX, e.fracX) << c.name;
            EXPECT_EQ(d.m_DivX, e.divX) << c.name;
            EXPECT_EQ(d.m_StepX, e.stepX) << c.name;
        }
    }
}

TEST(ClipBlit, StretchedCutsAtTheTopAndMirroredAtTheLeft)
{
    // A 6-pixel column stretched to 12 rows and drawn at y = -10 shows source row 5 in
    // destination row 0, mirrored or not (the mirrored walk keeps its rows top-down); a
    // 6-pixel row mirrored at x = -10 cuts its source from the right.
    struct Case {
        const char* name;
        bool mirror;
        bool vertical;
        RECT src;
        int err, frac, div, step;
    };
    const Case cases[] = {
        {"rows", false, true, {0, 5, 1, 6}, -13, 6, 12, 0},
        {"rows mirrored", true, true, {0, 5, 1, 6}, -13, 12, 24, 0},
        {"columns mirrored", true, false, {0, 0, 1, 1}, -13, 12, 24, 0},
    };
    for (const Case& c : cases) {
        CDIBSurface32 source, dest;
        // A 1x6 column for the row cases and a 6x1 row for the column case, so only one axis is
        // scaled.
        ASSERT_EQ(source.Create(c.vertical ? 1 : 6, c.vertical ? 6 : 1, 0), 0);
        ASSERT_EQ(dest.Create(16, 16, 0), 0);
        CDIBSurfaceImpl& d = *dest.GetImpl();
        const int size[2] = {c.vertical ? 1 : 12, c.vertical ? 12 : 1};
        // The tested axis starts at -10. At double scale that cuts ten destination pixels, which
        // is five source pixels, so two destination pixels remain, as the check on the far edge
        // expects.
        const int x = c.vertical ? 0 : -10;
        const int y = c.vertical ? -10 : 0;
        const int result = c.mirror ? d.ClipBlitMirror(&source, x, y, nullptr, size, nullptr)
                                    : d.ClipBlit(&source, x, y, nullptr, size, nullptr);
        ASSERT_EQ(result, 0) << c.name;
        EXPECT_EQ(d.m_SrcRect.left, c.src.left) << c.name;
        EXPECT_EQ(d.m_SrcRect.top, c.src.top) << c.name;
        EXPECT_EQ(d.m_SrcRect.right, c.src.right) << c.name;
        EXPECT_EQ(d.m_SrcRect.bottom, c.src.bottom) << c.name;
        EXPECT_EQ(d.m_DstRect.left, 0) << c.name;
        EXPECT_EQ(d.m_DstRect.top, 0) << c.name;
        EXPECT_EQ(c.vertical ? d.m_DstRect.bottom : d.m_DstRect.right, 2) << c.name;
        EXPECT_EQ(c.vertical ? d.m_ErrY : d.m_ErrX, c.err) << c.name;
        EXPECT_EQ(c.vertical ? d.m_FracY : d.m_FracX, c.frac) << c.name;
        EXPECT_EQ(c.vertical ? d.m_DivY : d.m_DivX, c.div) << c.name;
        EXPECT_EQ(c.vertical ? d.m_StepY : d.m_StepX, c.step) << c.name;
    }
}

// Extreme positions, sizes and rectangles must be refused or cut without the arithmetic going
// wrong; the one accepted call shows how the cut lands.
TEST(ClipBlit, HugeSizesAndPositionsDoNotOverflow)
{
    CDIBSurface32 source, dest;
    ASSERT_EQ(source.Create(4, 4, 0), 0);
    ASSERT_EQ(dest.Create(8, 8, 0), 0);
    CDIBSurfaceImpl& d = *dest.GetImpl();
    const RECT wide{-2, 0, 100, 4};
    const int bigSize[2] = {INT32_MAX, INT32_MAX};
    const int size[2] = {100, 100};
    // At INT32_MIN a 100-pixel span still ends far to the left of the destination, so the call is
    // refused.
    EXPECT_EQ(d.ClipBlit(&source, INT32_MIN, INT32_MIN, nullptr, size, nullptr), 1);
    EXPECT_EQ(d.ClipBlitMirror(&source, -1000000, -1000000, nullptr, size, nullptr), 1);
    EXPECT_EQ(d.ClipBlit(&source, 0, 0, nullptr, bigSize, nullptr), 1);  // refused: too large to step
    // Rectangle column -2 sits at x = -1, so source column 0 lands at 1; cut to the 4-pixel
    // source, this gives source 0..4 on destination 1..5.
    EXPECT_EQ(d.ClipBlit(&source, -1, 0, &wide, nullptr, nullptr), 0);  // cut to the source
    EXPECT_EQ(d.m_SrcRect.left, 0);
    EXPECT_EQ(d.m_SrcRect.right, 4);
    EXPECT_EQ(d.m_DstRect.left, 1);
    EXPECT_EQ(d.m_DstRect.right, 5);
    const RECT hugeRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    // This rectangle spans the whole int range, wider than an int can hold, and both forms refuse
    // it.
    EXPECT_EQ(d.ClipBlit(&source, 0, 0, &hugeRect, size, nullptr), 1);
    EXPECT_EQ(d.ClipBlitMirror(&source, 0, 0, &hugeRect, nullptr, nullptr), 1);
    // x = INT32_MAX starts to the right of the 8-pixel destination.
    EXPECT_EQ(d.ClipBlit(&source, INT32_MAX, 0, nullptr, nullptr, nullptr), 1);
}

}  // namespace
