// Strip sweeps (60-67): strips of S pixels start one after another and widen one
// pixel per step of F until they are S wide.
#include <algorithm>

#include "graphics/transitions/TransitionEffect.h"
#include "graphics/transitions/TransitionFrame.h"

namespace {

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

int StripSweepH(IDrawSurface* picture, IDrawSurface* target, int x, int y, int phase, bool fromStart,
                int kind, int alpha, int stripSize, RECT* clip)
{
    return StripSweep({target, picture, x, y, phase, kind, alpha, clip}, fromStart, stripSize, true);
}

int StripSweepV(IDrawSurface* picture, IDrawSurface* target, int x, int y, int phase, bool fromStart,
                int kind, int alpha, int stripSize, RECT* clip)
{
    return StripSweep({target, picture, x, y, phase, kind, alpha, clip}, fromStart, stripSize, false);
}

int TransitionEffect60(QLS_TRANSITION_ARGS) { return StripSweepH(picture, target, x, y, phase, true, kind, alpha, 16, clip); }
int TransitionEffect61(QLS_TRANSITION_ARGS) { return StripSweepH(picture, target, x, y, phase, false, kind, alpha, 16, clip); }
int TransitionEffect62(QLS_TRANSITION_ARGS) { return StripSweepH(picture, target, x, y, phase, true, kind, alpha, 8, clip); }
int TransitionEffect63(QLS_TRANSITION_ARGS) { return StripSweepH(picture, target, x, y, phase, false, kind, alpha, 8, clip); }
int TransitionEffect64(QLS_TRANSITION_ARGS) { return StripSweepV(picture, target, x, y, phase, true, kind, alpha, 16, clip); }
int TransitionEffect65(QLS_TRANSITION_ARGS) { return StripSweepV(picture, target, x, y, phase, false, kind, alpha, 16, clip); }
int TransitionEffect66(QLS_TRANSITION_ARGS) { return StripSweepV(picture, target, x, y, phase, true, kind, alpha, 8, clip); }
int TransitionEffect67(QLS_TRANSITION_ARGS) { return StripSweepV(picture, target, x, y, phase, false, kind, alpha, 8, clip); }
