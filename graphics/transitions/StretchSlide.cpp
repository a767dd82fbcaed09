// Stretch wipes (68-71): the picture wiped in from one side while the single line at
// the wipe's edge is stretched over the rest of the target.
#include <algorithm>

#include "graphics/transitions/TransitionEffect.h"
#include "graphics/transitions/TransitionFrame.h"

namespace {

// Revealed from the right or bottom edge (fromEnd) or from the left or top edge, the line at
// the wipe's edge stretched over the rest of the target.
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

int TransitionEffect68(QLS_TRANSITION_ARGS) { return StretchSlide(QLS_TRANSITION_CALL, true, true); }
int TransitionEffect69(QLS_TRANSITION_ARGS) { return StretchSlide(QLS_TRANSITION_CALL, false, true); }
int TransitionEffect70(QLS_TRANSITION_ARGS) { return StretchSlide(QLS_TRANSITION_CALL, true, false); }
int TransitionEffect71(QLS_TRANSITION_ARGS) { return StretchSlide(QLS_TRANSITION_CALL, false, false); }
