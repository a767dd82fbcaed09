// Blinds: bands of P lines in which the lines are added one after the other; each
// visible line is its own piece.
#include "graphics/transitions/TransitionEffect.h"
#include "graphics/transitions/TransitionFrame.h"

namespace {

struct BlindsShape {
    bool columns;   // lines are columns (else rows)
    int period;     // P: 8 or 16
    int levelShift; // level = p >> levelShift
    bool back;      // lines enter from each band's far end
};

int Blinds(const TransitionCall& call, const BlindsShape& shape)
{
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        const int level = call.phase >> shape.levelShift;
        const int mask = shape.period - 1;
        if (shape.columns && pieces.CopiesDirect()) {
            // The same columns in every row: drawn row by row.
            uint32_t columns[16];
            CTransitionPieces::RowMask(columns, shape.period, [&](int i) {
                return (shape.back ? mask - i : i) <= level;
            });
            for (int r = 0; r < pieces.h; ++r)
                pieces.InPlaceRowPattern(r, columns);
            return;
        }
        const int lines = shape.columns ? pieces.w : pieces.h;
        for (int i = 0; i < lines; ++i) {
            const int order = shape.back ? mask - (i & mask) : (i & mask);
            if (order > level)
                continue;
            if (shape.columns)
                pieces.InPlace(i, 0, i + 1, pieces.h);
            else
                pieces.InPlace(0, i, pieces.w, i + 1);
        }
    });
}

}  // namespace

int TransitionEffect32(QLS_TRANSITION_ARGS) { return Blinds(QLS_TRANSITION_CALL, {true, 8, 5, false}); }
int TransitionEffect33(QLS_TRANSITION_ARGS) { return Blinds(QLS_TRANSITION_CALL, {true, 8, 5, true}); }
int TransitionEffect34(QLS_TRANSITION_ARGS) { return Blinds(QLS_TRANSITION_CALL, {true, 16, 4, false}); }
int TransitionEffect35(QLS_TRANSITION_ARGS) { return Blinds(QLS_TRANSITION_CALL, {false, 16, 4, true}); }
int TransitionBlindsColumns16Back(QLS_TRANSITION_ARGS) { return Blinds(QLS_TRANSITION_CALL, {true, 16, 4, true}); }
int TransitionBlindsRows8(QLS_TRANSITION_ARGS) { return Blinds(QLS_TRANSITION_CALL, {false, 8, 5, false}); }
int TransitionBlindsRows8Back(QLS_TRANSITION_ARGS) { return Blinds(QLS_TRANSITION_CALL, {false, 8, 5, true}); }
int TransitionBlindsRows16(QLS_TRANSITION_ARGS) { return Blinds(QLS_TRANSITION_CALL, {false, 16, 4, false}); }
