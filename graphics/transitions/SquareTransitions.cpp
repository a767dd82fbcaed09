// Squares (17-21) growing from the centre or a corner: one piece per call.
#include <algorithm>

#include "graphics/transitions/TransitionEffect.h"
#include "graphics/transitions/TransitionFrame.h"

namespace {

enum class ESquareAnchor { Centre, TopLeft, TopRight, BottomLeft, BottomRight };

// The start of a side of length s along an extent: at the start, at the far end, or centred.
int SideStart(int extent, int s, int where)
{
    if (where == 0)
        return 0;
    if (where > 0)
        return std::max(0, extent - s);
    return (extent >> 1) < (s >> 1) ? 0 : (extent >> 1) - (s >> 1);
}

int Square(const TransitionCall& call, ESquareAnchor anchor)
{
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        const int w = pieces.w, h = pieces.h;
        const int s = (call.phase * std::max(w, h)) >> 8;
        // -1 centred, 0 from the start, 1 from the far end; per axis.
        int ax = 0, ay = 0;
        switch (anchor) {
        case ESquareAnchor::Centre: ax = ay = -1; break;
        case ESquareAnchor::TopLeft: break;
        case ESquareAnchor::TopRight: ax = 1; break;
        case ESquareAnchor::BottomLeft: ay = 1; break;
        case ESquareAnchor::BottomRight: ax = ay = 1; break;
        }
        const int left = SideStart(w, s, ax);
        const int top = SideStart(h, s, ay);
        const int width = left + s > w ? w - left : s;
        const int height = top + s > h ? h - top : s;
        pieces.InPlace(left, top, left + width, top + height);
    });
}

}  // namespace

int TransitionEffect17(QLS_TRANSITION_ARGS) { return Square(QLS_TRANSITION_CALL, ESquareAnchor::Centre); }
int TransitionEffect18(QLS_TRANSITION_ARGS) { return Square(QLS_TRANSITION_CALL, ESquareAnchor::TopLeft); }
int TransitionEffect19(QLS_TRANSITION_ARGS) { return Square(QLS_TRANSITION_CALL, ESquareAnchor::TopRight); }
int TransitionEffect20(QLS_TRANSITION_ARGS) { return Square(QLS_TRANSITION_CALL, ESquareAnchor::BottomLeft); }
int TransitionEffect21(QLS_TRANSITION_ARGS) { return Square(QLS_TRANSITION_CALL, ESquareAnchor::BottomRight); }
