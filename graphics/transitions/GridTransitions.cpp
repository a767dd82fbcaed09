// Growing grid squares (29-31): in every g x g cell a square grows from the cell's
// top-left corner (side p >> 6, p >> 5, p >> 4: always below g).
#include <algorithm>

#include "graphics/transitions/TransitionEffect.h"
#include "graphics/transitions/TransitionFrame.h"

namespace {

int Grid(const TransitionCall& call, int g, int sideShift)
{
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        const int s = call.phase >> sideShift;
        if (s <= 0)
            return;
        for (int cy = 0; cy < pieces.h; cy += g)
            for (int cx = 0; cx < pieces.w; cx += g)
                pieces.InPlace(cx, cy, cx + std::min(s, pieces.w - cx), cy + std::min(s, pieces.h - cy));
    });
}

}  // namespace

int TransitionEffect29(QLS_TRANSITION_ARGS) { return Grid(QLS_TRANSITION_CALL, 4, 6); }
int TransitionEffect30(QLS_TRANSITION_ARGS) { return Grid(QLS_TRANSITION_CALL, 8, 5); }
int TransitionEffect31(QLS_TRANSITION_ARGS) { return Grid(QLS_TRANSITION_CALL, 16, 4); }
