// Discs (5-9) growing from the middle of an edge or from the centre, one piece per row.
#include <algorithm>
#include <cmath>

#include "graphics/transitions/TransitionEffect.h"
#include "graphics/transitions/TransitionFrame.h"

namespace {

// (int)(2 * sqrt(a^2 + b^2 / 4)): twice the distance from an edge's middle to a far corner.
int FarCornerSpan(int a, int b)
{
    return static_cast<int>(2.0 * std::sqrt(static_cast<double>(Sqr64(a)) + static_cast<double>(Sqr64(b) / 4)));
}

// Half the chord of a circle of squared radius r2 at distance f from its centre.
double HalfChord(int64_t r2, int f) { return std::sqrt(static_cast<double>(r2 - Sqr64(f))); }

// A chord of length l centred in the picture's width: left edge and cut length.
void CentreChord(int w, int& left, int& l)
{
    left = std::max((w >> 1) - (l >> 1), 0);
    if (left + l > w)
        l = w - left;
}

// 5 (from the top edge) and 6 (from the bottom edge).
int DiscVertical(const TransitionCall& call, bool fromBottom)
{
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        const int w = pieces.w, h = pieces.h;
        const int c = (call.phase * FarCornerSpan(h, w)) >> 8;
        const int n = c >> 1;
        const int64_t r2 = Sqr64(c) / 4;
        for (int f = 0; f < n; ++f) {
            int l = static_cast<int>(2.0 * HalfChord(r2, f));
            int left = 0;
            CentreChord(w, left, l);
            const int row = fromBottom ? h - f : f;
            pieces.InPlace(left, row, left + l, row + 1);
        }
    });
}

// 7 (from the left edge) and 8 (from the right edge).
int DiscHorizontal(const TransitionCall& call, bool fromRight)
{
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        const int w = pieces.w, h = pieces.h;
        const int c = (call.phase * FarCornerSpan(w, h)) >> 8;
        const int k = c >> 1;
        const int64_t r2 = Sqr64(c) / 4;
        for (int i = (h >> 1) - k; i < (h >> 1) + k; ++i) {
            const int o = static_cast<int>(HalfChord(r2, i - (h >> 1)));
            const int row = std::max(i, 0);
            if (!fromRight) {
                pieces.InPlace(0, row, std::min(w, o), row + 1);
            } else {
                const int left = std::max(0, w - o);
                const int width = left + o > w ? w - left : o;
                pieces.InPlace(left, row, left + width, row + 1);
            }
        }
    });
}

}  // namespace

int TransitionEffect05(QLS_TRANSITION_ARGS) { return DiscVertical(QLS_TRANSITION_CALL, false); }
int TransitionEffect06(QLS_TRANSITION_ARGS) { return DiscVertical(QLS_TRANSITION_CALL, true); }
int TransitionEffect07(QLS_TRANSITION_ARGS) { return DiscHorizontal(QLS_TRANSITION_CALL, false); }
int TransitionEffect08(QLS_TRANSITION_ARGS) { return DiscHorizontal(QLS_TRANSITION_CALL, true); }

int TransitionEffect09(QLS_TRANSITION_ARGS)
{
    const TransitionCall call = QLS_TRANSITION_CALL;
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        const int w = pieces.w, h = pieces.h;
        const int c = (call.phase * (w + h)) >> 8;
        const int k = c >> 1;
        const int64_t r2 = Sqr64(c) / 4;
        for (int i = (h >> 1) - k; i < (h >> 1) + k; ++i) {
            int l = static_cast<int>(2.0 * HalfChord(r2, i - (h >> 1)));
            int left = 0;
            CentreChord(w, left, l);
            const int row = std::max(0, i);
            pieces.InPlace(left, row, left + l, row + 1);
        }
    });
}
