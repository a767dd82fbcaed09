// Tearing wipes (27 from the top, 28 from the bottom): six single rows at the wipe's
// edge are drawn shifted sideways, alternately left and right, further out farther out.
#include <algorithm>

#include "graphics/transitions/TransitionEffect.h"
#include "graphics/transitions/TransitionFrame.h"

namespace {

int Tearing(const TransitionCall& call, bool fromBottom)
{
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        const int w = pieces.w, h = pieces.h;
        const int t = (call.phase * h) >> 8;
        const int shifts[6] = {-(w / 9), w / 9, -((2 * w) / 9), (2 * w) / 9, -(w / 3), w / 3};
        if (!fromBottom) {
            pieces.InPlace(0, 0, w, std::min(h, t));
            for (int k = 0; k < 6; ++k)
                pieces.Piece(0, t + k, w, t + k + 1, call.x + shifts[k], call.y + t + k);
        } else {
            const int top = std::max(h - t, 0);
            pieces.InPlace(0, top, w, std::min(top + t, h));
            for (int k = 0; k < 6; ++k) {
                const int row = top - 1 - k;
                if (row >= 0)
                    pieces.Piece(0, row, w, row + 1, call.x + shifts[k], call.y + row);
            }
        }
    });
}

}  // namespace

int TransitionEffect27(QLS_TRANSITION_ARGS) { return Tearing(QLS_TRANSITION_CALL, false); }
int TransitionEffect28(QLS_TRANSITION_ARGS) { return Tearing(QLS_TRANSITION_CALL, true); }
