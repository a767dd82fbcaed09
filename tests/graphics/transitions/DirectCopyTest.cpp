// The opaque routines copy their pieces straight into a plain target; with a clip the same
// pieces go through the blit. Both must leave the same pixels, for every routine, at phases
// across the transition, with pieces that fall off every edge of the target.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/surface/DIBSurface32.h"
#include "graphics/transitions/TransitionEffectTable.h"
#include "graphics/transitions/TransitionRand.h"

namespace {

struct Geometry {
    int pictureW, pictureH, targetW, targetH, x, y;
};

std::vector<uint32_t> Draw(TransitionEffect fn, const CDIBSurface32& picture, const Geometry& g, int phase, bool clipped)
{
    CDIBSurface32 target;
    EXPECT_EQ(0, target.Create(g.targetW, g.targetH, 0));
    for (int y = 0; y < g.targetH; ++y)
        for (int x = 0; x < g.targetW; ++x)
            target.GetImpl()->GetLine(y)[x] = 0x01000000u | static_cast<uint32_t>(y * 4096 + x);
    RECT whole{0, 0, g.targetW, g.targetH};
    SeedTransitionRand(77);
    fn(&target, const_cast<CDIBSurface32*>(&picture), g.x, g.y, phase, 0, 255, clipped ? &whole : nullptr);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < g.targetH; ++y)
        pixels.insert(pixels.end(), target.GetImpl()->GetLine(y), target.GetImpl()->GetLine(y) + g.targetW);
    return pixels;
}

TEST(TransitionDirectCopy, EveryRoutineLeavesThePixelsTheBlitWould)
{
    const Geometry geometries[] = {
        {37, 23, 45, 30, 3, 2},     // odd sizes: partial blocks at the right and bottom
        {50, 41, 45, 30, -7, -5},   // larger than the target, shifted up and left
        {160, 120, 160, 120, 0, 0}, // the picture over the whole target
        {37, 23, 45, 30, 3, 2},     // the first size again: tables kept per size are redone
    };
    const TransitionEffectTable table;
    EnsureTransitionTables();
    for (const Geometry& g : geometries) {
        CDIBSurface32 picture;
        ASSERT_EQ(0, picture.Create(g.pictureW, g.pictureH, 0));
        for (int y = 0; y < g.pictureH; ++y)
            for (int x = 0; x < g.pictureW; ++x)
                picture.GetImpl()->GetLine(y)[x] = 0x80000000u | static_cast<uint32_t>(y * 4096 + x);
        for (int n = 1; n <= 72; ++n)
            for (int phase : {1, 31, 64, 127, 128, 129, 200, 255}) {
                const TransitionEffect fn = table.Get(n);
                ASSERT_EQ(Draw(fn, picture, g, phase, false), Draw(fn, picture, g, phase, true))
                    << "routine " << n << " phase " << phase << " picture " << g.pictureW << "x" << g.pictureH;
            }
    }
}

}  // namespace
