// Interlaced wipes (22-25): alternate rows or columns wiped in from opposite sides.
#include <algorithm>

#include "graphics/transitions/TransitionEffect.h"
#include "graphics/transitions/TransitionFrame.h"

namespace {

// Line i of the picture (a row when byRows, else a column) wiped in over e pixels;
// lines from the far side show one pixel more (from length - e - 1).
void LineFromStart(CTransitionPieces& pieces, bool byRows, int line, int e)
{
    if (byRows)
        pieces.InPlace(0, line, std::min(pieces.w, e), line + 1);
    else
        pieces.InPlace(line, 0, line + 1, std::min(pieces.h, e));
}

void LineFromEnd(CTransitionPieces& pieces, bool byRows, int line, int e)
{
    if (byRows)
        pieces.InPlace(std::max(0, pieces.w - e - 1), line, pieces.w, line + 1);
    else
        pieces.InPlace(line, std::max(0, pieces.h - e - 1), line + 1, pieces.h);
}

// Columns drawn row by row: row r shows the columns c for which reaches(c & 3, r), a
// column from the start reaching rows 0..n-1 and one from the end rows h-n-1..h-1.
template <class Reaches>
void ColumnsByRows(CTransitionPieces& pieces, Reaches&& reaches)
{
    for (int r = 0; r < pieces.h; ++r) {
        uint32_t mask[16];
        CTransitionPieces::RowMask(mask, 4, [&](int k) { return reaches(k, r); });
        pieces.InPlaceRowPattern(r, mask);
    }
}

bool FromStartReaches(int r, int n) { return r < n; }
bool FromEndReaches(const CTransitionPieces& pieces, int r, int n) { return r >= pieces.h - n - 1; }

// 22 (rows) and 23 (columns): even lines from the start, odd lines from the end.
int InterlaceOnePass(const TransitionCall& call, bool byRows)
{
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        const int length = byRows ? pieces.w : pieces.h;
        const int lines = byRows ? pieces.h : pieces.w;
        const int e = (call.phase * length) >> 8;
        if (!byRows && pieces.CopiesDirect()) {
            ColumnsByRows(pieces, [&](int k, int r) {
                return k % 2 == 0 ? FromStartReaches(r, e) : FromEndReaches(pieces, r, e);
            });
            return;
        }
        for (int i = 0; i < lines; i += 2) {
            LineFromStart(pieces, byRows, i, e);
            LineFromEnd(pieces, byRows, i + 1, e);
        }
    });
}

// 24 (rows) and 25 (columns): lines 0, 4, 8... from the start and 2, 6, 10... from the
// end at twice the speed; past phase 128 lines 1, 5, 9... and 3, 7, 11... the same way.
int InterlaceTwoPass(const TransitionCall& call, bool byRows)
{
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        const int length = byRows ? pieces.w : pieces.h;
        const int lines = byRows ? pieces.h : pieces.w;
        const int d = (call.phase * length) >> 7;
        if (!byRows && pieces.CopiesDirect()) {
            const bool second = call.phase > 128;
            const int f = second ? (length * (call.phase - 128)) >> 7 : 0;
            ColumnsByRows(pieces, [&](int k, int r) {
                switch (k) {
                case 0: return FromStartReaches(r, d);
                case 2: return FromEndReaches(pieces, r, d);
                case 1: return second && FromStartReaches(r, f);
                default: return second && FromEndReaches(pieces, r, f);
                }
            });
            return;
        }
        for (int i = 0; i < lines; i += 4) {
            LineFromStart(pieces, byRows, i, d);
            LineFromEnd(pieces, byRows, i + 2, d);
        }
        if (call.phase > 128) {
            const int f = (length * (call.phase - 128)) >> 7;
            for (int i = 1; i < lines; i += 4) {
                LineFromStart(pieces, byRows, i, f);
                LineFromEnd(pieces, byRows, i + 2, f);
            }
        }
    });
}

}  // namespace

int TransitionEffect22(QLS_TRANSITION_ARGS) { return InterlaceOnePass(QLS_TRANSITION_CALL, true); }
int TransitionEffect23(QLS_TRANSITION_ARGS) { return InterlaceOnePass(QLS_TRANSITION_CALL, false); }
int TransitionEffect24(QLS_TRANSITION_ARGS) { return InterlaceTwoPass(QLS_TRANSITION_CALL, true); }
int TransitionEffect25(QLS_TRANSITION_ARGS) { return InterlaceTwoPass(QLS_TRANSITION_CALL, false); }
