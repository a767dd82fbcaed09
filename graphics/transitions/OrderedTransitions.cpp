// Ordered patterns (38-45): g x g cells, each 4 x 4 group of cells shown in a spiral order.
#include <algorithm>

#include "graphics/transitions/SpiralOrder.h"
#include "graphics/transitions/TransitionEffect.h"
#include "graphics/transitions/TransitionFrame.h"

namespace {

int Ordered(const TransitionCall& call, int g, const uint8_t (&order)[16])
{
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        const int level = call.phase >> 4;
        for (int cy = 0; cy < pieces.h; cy += g) {
            const int rowOfGroup = ((cy / g) & 3) * 4;
            const int bottom = cy + std::min(g, pieces.h - cy);
            if (g == 1 && pieces.CopiesDirect()) {
                // Single pixels: the row's pattern of shown columns, copied pixel by pixel.
                uint32_t mask[16];
                CTransitionPieces::RowMask(mask, 4, [&](int k) { return order[rowOfGroup + k] <= level; });
                pieces.InPlaceRowPattern(cy, mask);
                continue;
            }
            // Neighbouring shown cells of a cell row are drawn as one piece: the blits
            // treat every pixel alike, so the picture is the same with far fewer calls
            // (38 and 39 would otherwise blit single pixels).
            int runStart = -1;
            for (int cx = 0; cx < pieces.w; cx += g) {
                const bool shown = order[rowOfGroup + ((cx / g) & 3)] <= level;
                if (shown && runStart < 0)
                    runStart = cx;
                if (!shown && runStart >= 0) {
                    pieces.InPlace(runStart, cy, cx, bottom);
                    runStart = -1;
                }
            }
            if (runStart >= 0)
                pieces.InPlace(runStart, cy, pieces.w, bottom);
        }
    });
}

}  // namespace

int TransitionEffect38(QLS_TRANSITION_ARGS) { return Ordered(QLS_TRANSITION_CALL, 1, SpiralInOrder); }
int TransitionEffect39(QLS_TRANSITION_ARGS) { return Ordered(QLS_TRANSITION_CALL, 1, SpiralOutOrder); }
int TransitionEffect40(QLS_TRANSITION_ARGS) { return Ordered(QLS_TRANSITION_CALL, 2, SpiralInOrder); }
int TransitionEffect41(QLS_TRANSITION_ARGS) { return Ordered(QLS_TRANSITION_CALL, 2, SpiralOutOrder); }
int TransitionEffect42(QLS_TRANSITION_ARGS) { return Ordered(QLS_TRANSITION_CALL, 4, SpiralInOrder); }
int TransitionEffect43(QLS_TRANSITION_ARGS) { return Ordered(QLS_TRANSITION_CALL, 4, SpiralOutOrder); }
int TransitionEffect44(QLS_TRANSITION_ARGS) { return Ordered(QLS_TRANSITION_CALL, 8, SpiralInOrder); }
int TransitionEffect45(QLS_TRANSITION_ARGS) { return Ordered(QLS_TRANSITION_CALL, 8, SpiralOutOrder); }
