/*
 * Checks two computations on their own. One is how UpdateWeights turns the alpha, second-alpha and
 * fade switches into source and target weights and a blend flag. The other is how Place sets a
 * picture's draw corner from a base point and an origin code.
 */
#include <gtest/gtest.h>

#include "layers/anime/QCellPlacement.h"
#include "layers/cells/QDrawState.h"

namespace {

TEST(DrawState, WeightsFollowTheThreeOpacities)
{
    struct Case {
        bool alpha;
        int level;
        bool second;
        int secondLevel;
        bool fade;
        int fadeLevel;
        unsigned source, dest;
        bool blend;
    };
    // Each weight repeats one byte over three channels. Alpha 128 gives 0x80 to the source and
    // 0xFF − 0x80 = 0x7F to the target. Alpha and fade both at 128 multiply to 0x40, leaving 0xBF.
    // Fade 0 gives everything to the target.
    const Case cases[] = {
        {false, 0, false, 0, false, 0, 0xFFFFFF, 0, false},
        {true, 128, false, 0, false, 0, 0x808080, 0x7F7F7F, true},
        {false, 0, true, 64, false, 0, 0x404040, 0, true},  // darkened, not blended
        {true, 128, false, 0, true, 128, 0x404040, 0xBFBFBF, true},
        {false, 0, false, 0, true, 0, 0, 0xFFFFFF, true},
    };
    for (const auto& c : cases) {
        QDrawState state;
        state.m_UseAlpha = c.alpha;
        state.m_Alpha = c.level;
        state.m_UseSecondAlpha = c.second;
        state.m_SecondAlpha = c.secondLevel;
        state.m_UseFade = c.fade;
        state.m_FadeLevel = c.fadeLevel;
        state.UpdateWeights();
        EXPECT_EQ(c.source, state.m_SourceWeight);
        EXPECT_EQ(c.dest, state.m_DestWeight);
        EXPECT_EQ(c.blend, state.m_Blend);
    }
}

TEST(CellPlacement, OriginCodesPlaceByTheKeypadFromTheTop)
{
    struct Case {
        int origin, x, y;
    };
    // A 101 x 51 picture at base (100, 100).
    const Case cases[] = {{0, 100, 100}, {1, 100, 100}, {2, 50, 100}, {3, -1, 100}, {4, 100, 75},
                          {5, 50, 75},   {6, -1, 75},   {7, 100, 49}, {9, -1, 49}};
    // Codes 2 and 5 subtract 101 / 2 = 50 from x, and 3, 6 and 9 subtract the whole width, giving
    // -1. Codes 4 to 6 subtract 51 / 2 = 25 from y, and 7 and 9 the whole height, giving 49.
    for (const auto& c : cases) {
        QCellPlacement place;
        place.m_BaseX = 100;
        place.m_BaseY = 100;
        place.m_Origin = c.origin;
        place.Place(101, 51);
        EXPECT_EQ(c.x, place.m_DrawX) << "origin " << c.origin;
        EXPECT_EQ(c.y, place.m_DrawY) << "origin " << c.origin;
    }
}

} // namespace
