// Scatters (47, 58, 59): every block drawn, displaced by offsets read from
// TransitionRandomTable that shrink with the phase; without the table nothing is drawn.
#include "graphics/transitions/TransitionEffect.h"
#include "graphics/transitions/TransitionFrame.h"
#include "graphics/transitions/TransitionRand.h"

namespace {

// Draws every BW x BH block at its place plus offset(table, c, r) = {dx, dy}.
template <int BW, int BH, class Offset>
int Scatter(const TransitionCall& call, Offset&& offset)
{
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        const uint8_t* table = pieces.m_RandomTable;
        if (!table)
            return;
        pieces.ForEachBlock(BW, BH, [&](int c, int r, int cw, int ch) {
            int dx = 0, dy = 0;
            offset(table, pieces, c, r, dx, dy);
            pieces.BlockOrPiece<BW, BH>(c, r, cw, ch, call.x + c + dx, call.y + r + dy);
        });
    }, ETransitionTables::Random);
}

// The two bytes of a 4 x 4 block of 58 and 59.
int ByteA(const uint8_t* table, int c, int r) { return table[((r >> 2) * 13 + (c >> 2)) & 255]; }
int ByteB(const uint8_t* table, int c, int r) { return table[((c >> 2) + (r >> 2) * 19) & 255]; }

}  // namespace

// 4 x 2 blocks flying in from up to w + h pixels below and to the right.
int TransitionEffect47(QLS_TRANSITION_ARGS)
{
    return Scatter<4, 2>(QLS_TRANSITION_CALL,
                   [p = phase](const uint8_t* table, const CTransitionPieces& s, int c, int r, int& dx, int& dy) {
                       const int travel = (s.w + s.h) - ((p * (s.w + s.h)) >> 8);
                       dx = (travel * table[(c + r) & 255]) >> 8;
                       dy = (travel * table[(c + r + 1) & 255]) >> 8;
                   });
}

// 4 x 4 blocks converging, the offset shrinking as 1 / (p / 2 + 1).
int TransitionEffect58(QLS_TRANSITION_ARGS)
{
    return Scatter<4, 4>(QLS_TRANSITION_CALL,
                   [p = phase](const uint8_t* table, const CTransitionPieces&, int c, int r, int& dx, int& dy) {
                       const int d = (p >> 1) + 1;
                       dx = (ByteA(table, c, r) - 128) / d;
                       dy = (ByteB(table, c, r) - 128) / d;
                   });
}

// 4 x 4 blocks settling linearly; vertically from below only.
int TransitionEffect59(QLS_TRANSITION_ARGS)
{
    return Scatter<4, 4>(QLS_TRANSITION_CALL,
                   [p = phase](const uint8_t* table, const CTransitionPieces&, int c, int r, int& dx, int& dy) {
                       const int f = 256 - p;
                       dx = ((ByteA(table, c, r) - 128) * f) >> 11;
                       dy = (ByteB(table, c, r) * f) >> 11;
                   });
}
