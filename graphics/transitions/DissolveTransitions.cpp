// Random dissolves (10-16, 26): fresh TransitionRand draws every call, in block order
// (rows of blocks from the top, each from the left), so the pattern changes per frame.
// The draws go through CTransitionRandDraws, which leaves the generator where the routine
// ends, as single draws would.
#include <algorithm>

#include "graphics/transitions/TransitionEffect.h"
#include "graphics/transitions/TransitionFrame.h"
#include "graphics/transitions/TransitionRand.h"

namespace {

// 12 to 16: a 4 x 2 block is drawn in place when one draw (0..255) is at most bound(c, r).
template <class Bound>
int BlockDissolve(const TransitionCall& call, Bound&& bound)
{
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        CTransitionRandDraws draw;
        pieces.ForEachBlock(4, 2, [&](int c, int r, int bw, int bh) {
            const int v = draw() & 255;
            if (v <= bound(pieces, c, r))
                pieces.BlockOrPiece<4, 2>(c, r, bw, bh, call.x + c, call.y + r);
        });
    });
}

}  // namespace

// Row jitter: every row shifted by a random amount spanning 256 - p pixels.
int TransitionEffect10(QLS_TRANSITION_ARGS)
{
    const TransitionCall call = QLS_TRANSITION_CALL;
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        const int q = 256 - call.phase;
        CTransitionRandDraws draw;
        for (int r = 0; r < pieces.h; ++r) {
            const int d = (draw() % q) - (q >> 1);
            pieces.Piece(0, r, pieces.w, r + 1, call.x + d, call.y + r);
        }
    });
}

// Every 4 x 2 block drawn, either in place or from a random nearby spot.
int TransitionEffect11(QLS_TRANSITION_ARGS)
{
    const TransitionCall call = QLS_TRANSITION_CALL;
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        const int p = call.phase;
        const int spread = p < 128 ? 10 : p < 200 ? 6 : p < 230 ? 4 : 2;
        CTransitionRandDraws draw;
        pieces.ForEachBlock(4, 2, [&](int c, int r, int bw, int bh) {
            const int v = draw() & 255;
            if (v <= p) {
                pieces.BlockOrPiece<4, 2>(c, r, bw, bh, call.x + c, call.y + r);
                return;
            }
            int mx = draw() % spread;
            int my = draw() % spread;
            if (c + mx + bw > pieces.w)
                mx = 0;
            if (r + my + bh > pieces.h)
                my = 0;
            pieces.BlockOrPiece<4, 2>(c + mx, r + my, bw, bh, call.x + c, call.y + r);
        });
    });
}

int TransitionEffect12(QLS_TRANSITION_ARGS)
{
    return BlockDissolve(QLS_TRANSITION_CALL, [p = phase](const CTransitionPieces&, int, int) { return p; });
}

// 13 to 16: the bound is a weight from the block's position plus 2p - 256; the weight
// is computed per block (the picture is known not to be empty there).
int TransitionEffect13(QLS_TRANSITION_ARGS)
{
    return BlockDissolve(QLS_TRANSITION_CALL, [p = phase](const CTransitionPieces& s, int, int r) {
        return ((s.h - 1 - r) * 256) / s.h + 2 * p - 256;
    });
}

int TransitionEffect14(QLS_TRANSITION_ARGS)
{
    return BlockDissolve(QLS_TRANSITION_CALL, [p = phase](const CTransitionPieces& s, int, int r) {
        return (r * 256) / s.h + 2 * p - 256;
    });
}

int TransitionEffect15(QLS_TRANSITION_ARGS)
{
    return BlockDissolve(QLS_TRANSITION_CALL, [p = phase](const CTransitionPieces& s, int c, int) {
        return ((s.w - 1 - c) * 256) / s.w + 2 * p - 256;
    });
}

int TransitionEffect16(QLS_TRANSITION_ARGS)
{
    return BlockDissolve(QLS_TRANSITION_CALL, [p = phase](const CTransitionPieces& s, int c, int) {
        return (c * 256) / s.w + 2 * p - 256;
    });
}

// 2 x 2 blocks at random, spreading from the centre: a block is drawn when t - e >= v, e
// being twice its distance from the centre, sqrt(d2) in floating point. For whole numbers
// t - v and d2 below 2^52 that is exactly d2 <= (t - v)^2 with t - v >= 0 (sqrt is
// correctly rounded and t - e is exact), which needs no square root per block.
int TransitionEffect26(QLS_TRANSITION_ARGS)
{
    const TransitionCall call = QLS_TRANSITION_CALL;
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        const int t = (call.phase * (pieces.w + pieces.h)) >> 8;
        CTransitionRandDraws draw;
        for (int r = 0; r < pieces.h; r += 2) {
            const int64_t dy2 = Sqr64(2 * r - pieces.h);
            for (int c = 0; c < pieces.w; c += 2) {
                const int v = draw() & 255;
                const int64_t reach = t - v;
                if (reach < 0 || Sqr64(2 * c - pieces.w) + dy2 > reach * reach)
                    continue;
                pieces.BlockOrPiece<2, 2>(c, r, std::min(2, pieces.w - c), std::min(2, pieces.h - r), call.x + c,
                                          call.y + r);
            }
        }
    });
}
