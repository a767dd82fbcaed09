// Stretch wipes (68-71): the picture wiped in from one side while the single line at
// the wipe's edge is stretched over the rest of the target.
#include <algorithm>

#include "graphics/transitions/TransitionEffect.h"
#include "graphics/transitions/TransitionFrame.h"

namespace {

int StretchSlide(const TransitionCall& call, bool fromEnd, bool horizontal)
{
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        int tw = 0, th = 0;
        call.target->GetSize(&tw, &th);
        const int w = pieces.w, h = pieces.h;
        const int extent = horizontal ? w : h;
        const int e = (call.phase * extent) / 256;
        // The edge line's index, kept inside 0..extent - 1 (so its rectangle is inside too).
        const int edge = std::clamp(fromEnd ? extent - e - 1 : e, 0, extent - 1);
        if (horizontal) {
            if (e > 0)
                fromEnd ? pieces.InPlace(w - e, 0, w, h) : pieces.InPlace(0, 0, e, h);
            const RECT line{edge, 0, edge + 1, h};
            if (fromEnd)
                pieces.Stretched(line, 0, call.y, call.x + w - e, h);
            else
                pieces.Stretched(line, call.x + e, call.y, tw - call.x - e, h);
        } else {
            if (e > 0)
                fromEnd ? pieces.InPlace(0, h - e, w, h) : pieces.InPlace(0, 0, w, e);
            const RECT line{0, edge, w, edge + 1};
            if (fromEnd)
                pieces.Stretched(line, call.x, 0, w, call.y + h - e);
            else
                pieces.Stretched(line, call.x, call.y + e, w, th - call.y - e);
        }
    });
}

}  // namespace

int StretchSlideH(IDrawSurface* picture, IDrawSurface* target, int x, int y, int phase, bool fromEnd,
                  int kind, int alpha, RECT* clip)
{
    return StretchSlide({target, picture, x, y, phase, kind, alpha, clip}, fromEnd, true);
}

int StretchSlideV(IDrawSurface* picture, IDrawSurface* target, int x, int y, int phase, bool fromEnd,
                  int kind, int alpha, RECT* clip)
{
    return StretchSlide({target, picture, x, y, phase, kind, alpha, clip}, fromEnd, false);
}

int TransitionEffect68(QLS_TRANSITION_ARGS) { return StretchSlideH(picture, target, x, y, phase, true, kind, alpha, clip); }
int TransitionEffect69(QLS_TRANSITION_ARGS) { return StretchSlideH(picture, target, x, y, phase, false, kind, alpha, clip); }
int TransitionEffect70(QLS_TRANSITION_ARGS) { return StretchSlideV(picture, target, x, y, phase, true, kind, alpha, clip); }
int TransitionEffect71(QLS_TRANSITION_ARGS) { return StretchSlideV(picture, target, x, y, phase, false, kind, alpha, clip); }
