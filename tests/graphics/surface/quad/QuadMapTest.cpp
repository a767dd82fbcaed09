// Quad mapping, rotation and scaling, and the displacement copy.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/surface/quad/DisplacementMap.h"
#include "graphics/surface/DIBSurface32.h"
#include "support/FilledSurface.h"

namespace {

constexpr uint32_t kQuadUntouched = 0xDEADBEEFu;

// Pixel (x, y) holds y * 256 + x (so the column and row read can be told apart).
std::unique_ptr<CDIBSurface32> MakeCoordinates(int w, int h)
{
    auto s = MakeSurface(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s->GetImpl()->GetLine(y)[x] = static_cast<uint32_t>(y * 256 + x);
    return s;
}

uint32_t QuadAt(const CDIBSurface32& s, int x, int y) { return s.GetImpl()->GetLine(y)[x]; }

// The source columns read along a one-row span of `span` pixels from a source row 0..last.
std::vector<int> SpanColumns(int last, int span, int mode)
{
    auto source = MakeCoordinates(last + 1, 2);
    auto dest = MakeSurface(32, 2, kQuadUntouched);
    const POINT s[4] = {{0, 0}, {last, 0}, {0, 1}, {last, 1}};
    const POINT d[4] = {{0, 0}, {span, 0}, {0, 1}, {span, 1}};
    EXPECT_EQ(0, dest->GetImpl()->QuadMapOpaque(source.get(), s, d, nullptr, mode));
    std::vector<int> out;
    for (int x = 0; x < 32 && QuadAt(*dest, x, 0) != kQuadUntouched; ++x)
        out.push_back(static_cast<int>(QuadAt(*dest, x, 0) & 0xFF));
    return out;
}

TEST(QuadMapTest, SpanColumnTablesByMode)
{
    EXPECT_EQ((std::vector<int>{0, 2, 5, 7, 10, 12, 15}), SpanColumns(15, 7, 0));
    EXPECT_EQ((std::vector<int>{0, 2, 4, 6, 8, 10, 12}), SpanColumns(15, 7, 1));
    EXPECT_EQ((std::vector<int>{0, 0, 1, 2, 2, 3, 4, 4, 5, 6, 6}), SpanColumns(7, 11, 0));
    EXPECT_EQ((std::vector<int>{0, 0, 1, 1, 2, 3, 3, 4, 5, 5, 6}), SpanColumns(7, 11, 1));
}

TEST(QuadMapTest, RectangleOntoItsOwnCorners)
{
    auto source = MakeCoordinates(8, 8);
    // Keyed, inset source quad onto (0,0)-(7,7): 7 x 7 pixels, each row from the row below.
    auto keyed = MakeSurface(8, 8, kQuadUntouched);
    const POINT inset[4] = {{0, 0}, {7, 0}, {0, 7}, {7, 7}};
    EXPECT_EQ(0, keyed->GetImpl()->QuadMapKeyedFromRect(source.get(), nullptr, inset, nullptr));
    // Opaque, outer source quad onto (0,0)-(8,8): rows 0..6 from 1..7, columns 0..7.
    auto opaque = MakeSurface(8, 8, kQuadUntouched);
    const POINT outer[4] = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
    EXPECT_EQ(0, opaque->GetImpl()->QuadMapOpaqueFromRect(source.get(), nullptr, outer, nullptr));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint32_t expectKeyed = (x < 7 && y < 7) ? static_cast<uint32_t>((y + 1) * 256 + x) : kQuadUntouched;
            const uint32_t expectOpaque = y < 7 ? static_cast<uint32_t>((y + 1) * 256 + x) : kQuadUntouched;
            ASSERT_EQ(expectKeyed, QuadAt(*keyed, x, y)) << x << "," << y;
            ASSERT_EQ(expectOpaque, QuadAt(*opaque, x, y)) << x << "," << y;
        }
}

TEST(QuadMapTest, KeyedLeavesKeyTexels)
{
    auto source = MakeSurface(4, 4, 0x00112233u);
    source->GetImpl()->GetLine(1)[1] = 0x00010203u;
    source->SetColorKey(1, 2, 3);
    auto dest = MakeSurface(4, 4, kQuadUntouched);
    const POINT d[4] = {{0, 0}, {4, 0}, {0, 4}, {4, 4}};
    const POINT s[4] = {{0, 0}, {4, 0}, {0, 4}, {4, 4}};
    dest->GetImpl()->QuadMapKeyed(source.get(), s, d, nullptr, 1);
    EXPECT_EQ(kQuadUntouched, QuadAt(*dest, 1, 0)) << "row 0 reads source row 1";
    EXPECT_EQ(0x00112233u, QuadAt(*dest, 0, 0));
    dest->GetImpl()->QuadMapOpaque(source.get(), s, d, nullptr, 1);
    EXPECT_EQ(0x00010203u, QuadAt(*dest, 1, 0));
}

TEST(QuadMapTest, NothingDrawnOutsideTheClip)
{
    auto source = MakeCoordinates(8, 8);
    auto dest = MakeSurface(20, 20, kQuadUntouched);
    const RECT clip{5, 5, 15, 15};
    const POINT quads[][4] = {
        {{0, 6}, {4, 6}, {0, 10}, {4, 10}},      // left of the clip
        {{16, 6}, {19, 6}, {16, 10}, {19, 10}},  // right of it
        {{6, 0}, {10, 0}, {6, 4}, {10, 4}},      // above
        {{6, 16}, {10, 16}, {6, 19}, {10, 19}},  // below
    };
    for (const auto& q : quads) {
        EXPECT_EQ(0, dest->GetImpl()->QuadMapOpaqueFromRect(source.get(), nullptr, q, &clip));
    }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(kQuadUntouched, QuadAt(*dest, x, y)) << x << "," << y;
}

TEST(QuadMapTest, ABentOrCrossedQuadDrawsNothing)
{
    // Corner 0 is the top one; the second-highest, corner 3, is its opposite, not a neighbour.
    auto source = MakeCoordinates(8, 8);
    const POINT quads[][4] = {
        {{0, 0}, {10, 8}, {0, 10}, {10, 2}},   // crossed: a bow tie
        {{0, 0}, {12, 14}, {0, 12}, {4, 3}},   // bent: the opposite corner pushed inside
    };
    for (const auto& q : quads) {
        auto dest = MakeSurface(20, 20, kQuadUntouched);
        EXPECT_EQ(0, dest->GetImpl()->QuadMapOpaqueFromRect(source.get(), nullptr, q, nullptr));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(kQuadUntouched, QuadAt(*dest, x, y)) << x << "," << y;
    }
}

TEST(QuadMapTest, ClipAndCornersBeyondTheSurfaceStayInside)
{
    auto source = MakeCoordinates(8, 8);
    auto dest = MakeSurface(10, 10, kQuadUntouched);
    const RECT hugeClip{-100, -100, 100, 100};  // cut to the surface
    const POINT far[4] = {{-5000, -3000}, {6000, -2000}, {-4000, 7000}, {5000, 9000}};
    EXPECT_EQ(0, dest->GetImpl()->QuadMapOpaqueFromRect(source.get(), nullptr, far, &hugeClip));
    const POINT huge[4] = {{-2000000, -2000000}, {2000000, -2000000}, {-2000000, 2000000}, {2000000, 2000000}};
    EXPECT_EQ(0, dest->GetImpl()->QuadMapKeyedFromRect(source.get(), nullptr, huge, &hugeClip));
    // Source corners far outside the source read nothing and write nothing.
    const POINT farSource[4] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MAX}};
    auto untouched = MakeSurface(10, 10, kQuadUntouched);
    const POINT square[4] = {{0, 0}, {3, 0}, {0, 3}, {3, 3}};
    EXPECT_EQ(0, untouched->GetImpl()->QuadMapOpaque(source.get(), farSource, square, nullptr, 0));
    EXPECT_EQ(kQuadUntouched, QuadAt(*untouched, 1, 1));
    const RECT apart{50, 50, 60, 60};
    const POINT whole[4] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
    auto clean = MakeSurface(10, 10, kQuadUntouched);
    EXPECT_EQ(0, clean->GetImpl()->QuadMapOpaqueFromRect(source.get(), nullptr, whole, &apart));
    EXPECT_EQ(kQuadUntouched, QuadAt(*clean, 5, 5));
}

TEST(QuadMapTest, ToRectForms)
{
    auto source = MakeCoordinates(4, 4);
    auto dest = MakeSurface(8, 8, kQuadUntouched);
    const POINT s[4] = {{0, 0}, {4, 0}, {0, 4}, {4, 4}};
    const RECT r{2, 2, 6, 6};
    EXPECT_EQ(0, dest->GetImpl()->QuadMapOpaqueToRect(source.get(), s, &r, nullptr));
    EXPECT_EQ(kQuadUntouched, QuadAt(*dest, 1, 2));
    EXPECT_EQ(static_cast<uint32_t>(1 * 256 + 0), QuadAt(*dest, 2, 2));
    EXPECT_EQ(static_cast<uint32_t>(1 * 256 + 3), QuadAt(*dest, 5, 2));
    EXPECT_EQ(kQuadUntouched, QuadAt(*dest, 6, 2));
    EXPECT_EQ(kQuadUntouched, QuadAt(*dest, 2, 6));
}

TEST(RotateScaleTest, QuarterTurnsAndScale)
{
    auto source = MakeCoordinates(8, 8);
    auto flat = MakeSurface(12, 12, kQuadUntouched);
    EXPECT_EQ(0, flat->GetImpl()->RotateScaleOpaque(source.get(), nullptr, 1, 1, 0, 65536, 4, nullptr));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool drawn = x >= 1 && x <= 8 && y >= 1 && y <= 7;
            ASSERT_EQ(drawn ? static_cast<uint32_t>(y * 256 + x - 1) : kQuadUntouched, QuadAt(*flat, x, y)) << x << "," << y;
        }

    // A quarter turn: the top row runs up the left column x = 1 from y = 8 to y = 1.
    auto turned = MakeSurface(12, 12, kQuadUntouched);
    EXPECT_EQ(0, turned->GetImpl()->RotateScaleOpaque(source.get(), nullptr, 1, 1, 128, 65536, 4, nullptr));
    for (int y = 1; y <= 8; ++y)
        EXPECT_EQ(static_cast<uint32_t>(8 - y), QuadAt(*turned, 1, y)) << y;
    // Negative angles are taken modulo 512: -384 is the same quarter turn.
    auto same = MakeSurface(12, 12, kQuadUntouched);
    same->GetImpl()->RotateScaleOpaque(source.get(), nullptr, 1, 1, -384, 65536, 4, nullptr);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(QuadAt(*turned, x, y), QuadAt(*same, x, y));

    // Twice the size about the top-left corner: row y reads source row (y + 1) / 2.
    auto big = MakeSurface(20, 20, kQuadUntouched);
    const RECT part{0, 0, 4, 4};
    big->GetImpl()->RotateScaleOpaque(source.get(), &part, 0, 0, 0, 131072, 0, nullptr);
    EXPECT_EQ(0u, QuadAt(*big, 0, 0));
    EXPECT_EQ(static_cast<uint32_t>(1 * 256 + 0), QuadAt(*big, 0, 1));
    EXPECT_EQ(static_cast<uint32_t>(3 * 256 + 3), QuadAt(*big, 7, 6));
    EXPECT_EQ(kQuadUntouched, QuadAt(*big, 8, 0));
    // A quarter turn about each corner: the top row runs up one column, placed by the pivot.
    const struct {
        int origin;
        int column, top, bottom;   // the column and the rows the top row covers
    } pivots[] = {{0, 10, 2, 9}, {1, 18, 10, 17}, {2, 2, 10, 17}, {3, 10, 18, 25}};
    for (const auto& p : pivots) {
        auto quarter = MakeSurface(30, 30, kQuadUntouched);
        quarter->GetImpl()->RotateScaleOpaque(source.get(), nullptr, 10, 10, 128, 65536, p.origin, nullptr);
        for (int y = p.top; y <= p.bottom; ++y)
            EXPECT_EQ(static_cast<uint32_t>(p.bottom - y), QuadAt(*quarter, p.column, y)) << p.origin << ": " << y;
        EXPECT_EQ(kQuadUntouched, QuadAt(*quarter, p.column, p.top - 1)) << p.origin;
        EXPECT_EQ(kQuadUntouched, QuadAt(*quarter, p.column, p.bottom + 1)) << p.origin;
    }
    // An origin outside 0..4 draws nothing.
    auto none = MakeSurface(12, 12, kQuadUntouched);
    EXPECT_EQ(0, none->GetImpl()->RotateScaleKeyed(source.get(), nullptr, 1, 1, 0, 65536, 5, nullptr));
    EXPECT_EQ(kQuadUntouched, QuadAt(*none, 4, 4));
}

TEST(DisplaceTest, ReadsEachPixelMovedByItsMapEntry)
{
    auto source = MakeCoordinates(6, 4);
    CDisplacementMap map(6, 4);
    map.At(0, 0) = POINT{1, 0};
    map.At(2, 1) = POINT{-2, 2};
    map.At(5, 3) = POINT{1, 0};   // displaced outside the source: stays
    map.At(3, 3) = POINT{0, -9};  // likewise
    auto dest = MakeSurface(8, 8, kQuadUntouched);
    EXPECT_EQ(0, dest->GetImpl()->Displace(source.get(), &map, 1, 2, nullptr, nullptr));
    EXPECT_EQ(1u, QuadAt(*dest, 1, 2));
    EXPECT_EQ(static_cast<uint32_t>(3 * 256 + 0), QuadAt(*dest, 3, 3));
    EXPECT_EQ(static_cast<uint32_t>(3 * 256 + 4), QuadAt(*dest, 5, 5));
    EXPECT_EQ(kQuadUntouched, QuadAt(*dest, 6, 5));
    EXPECT_EQ(kQuadUntouched, QuadAt(*dest, 4, 5));
    EXPECT_EQ(kQuadUntouched, QuadAt(*dest, 0, 2));

    // A map smaller than the source rectangle leaves the uncovered pixels.
    CDisplacementMap small(2, 2);
    auto d2 = MakeSurface(8, 8, kQuadUntouched);
    const RECT r{1, 1, 5, 4};
    EXPECT_EQ(0, d2->GetImpl()->Displace(source.get(), &small, 0, 0, &r, nullptr));
    EXPECT_EQ(static_cast<uint32_t>(1 * 256 + 1), QuadAt(*d2, 0, 0));
    EXPECT_EQ(static_cast<uint32_t>(2 * 256 + 2), QuadAt(*d2, 1, 1));
    EXPECT_EQ(kQuadUntouched, QuadAt(*d2, 2, 0));
    EXPECT_EQ(kQuadUntouched, QuadAt(*d2, 0, 2));
    // Cut at the destination's edge like any blit.
    auto d3 = MakeSurface(3, 3, kQuadUntouched);
    EXPECT_EQ(0, d3->GetImpl()->Displace(source.get(), &map, -1, -1, nullptr, nullptr));
    EXPECT_EQ(static_cast<uint32_t>(1 * 256 + 1), QuadAt(*d3, 0, 0));
}

}  // namespace
