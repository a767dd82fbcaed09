// Strip sweeps (60-67): strips of S pixels start one after another and widen one
// pixel per step of F until they are S wide.
#include <algorithm>

#include "graphics/transitions/TransitionEffect.h"
#include "graphics/transitions/TransitionFrame.h"

namespace {

// Strips of stripSize pixels opening one after another from the left or top edge (fromStart)
// or from the right or bottom edge.
int StripSweep(const TransitionCall& call, bool fromStart, int stripSize, bool horizontal)
{
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        const int extent = horizontal ? pieces.w : pieces.h;
        const int n = (extent + stripSize + 1) / stripSize;
        const int f = (call.phase * (stripSize + n)) / 256;
        for (int i = 0; i < f && i < n; ++i) {
            const int len = std::min(stripSize, f - i);
            const int pos = i * stripSize;
            int first = fromStart ? pos : extent - pos - len;
            int last = fromStart ? pos + len : extent - pos;
            last = std::min(last, extent);
            first = std::max(first, 0);
            if (horizontal)
                pieces.InPlace(first, 0, last, pieces.h);
            else
                pieces.InPlace(0, first, pieces.w, last);
        }
    });
}

}  // namespace

int TransitionEffect60(QLS_TRANSITION_ARGS) { return StripSweep(QLS_TRANSITION_CALL, true, 16, true); }
int TransitionEffect61(QLS_TRANSITION_ARGS) { return StripSweep(QLS_TRANSITION_CALL, false, 16, true); }
int TransitionEffect62(QLS_TRANSITION_ARGS) { return StripSweep(QLS_TRANSITION_CALL, true, 8, true); }
int TransitionEffect63(QLS_TRANSITION_ARGS) { return StripSweep(QLS_TRANSITION_CALL, false, 8, true); }
int TransitionEffect64(QLS_TRANSITION_ARGS) { return StripSweep(QLS_TRANSITION_CALL, true, 16, false); }
int TransitionEffect65(QLS_TRANSITION_ARGS) { return StripSweep(QLS_TRANSITION_CALL, false, 16, false); }
int TransitionEffect66(QLS_TRANSITION_ARGS) { return StripSweep(QLS_TRANSITION_CALL, true, 8, false); }
int TransitionEffect67(QLS_TRANSITION_ARGS) { return StripSweep(QLS_TRANSITION_CALL, false, 8, false); }
