// Waves (1-4): every row shifted sideways by a cosine of the row that calms down
// as the phase grows.
#include "graphics/transitions/TransitionCos.h"
#include "graphics/transitions/TransitionEffect.h"
#include "graphics/transitions/TransitionFrame.h"

namespace {

// Row r is shifted by (cos[r * rowScale + angleOffset] * (255 - p) * amplitudeScale) >> 16.
int Wave(const TransitionCall& call, int rowScale, int angleOffset, int amplitudeScale)
{
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        EnsureTransitionCosTable();
        const int amplitude = (255 - call.phase) * amplitudeScale;
        for (int r = 0; r < pieces.h; ++r) {
            const int d = (TransitionCos(rowScale * r + angleOffset) * amplitude) >> 16;
            pieces.Piece(0, r, pieces.w, r + 1, call.x + d, call.y + r);
        }
    });
}

}  // namespace

int TransitionEffect01(QLS_TRANSITION_ARGS) { return Wave(QLS_TRANSITION_CALL, 1, 0, 2); }
int TransitionEffect02(QLS_TRANSITION_ARGS) { return Wave(QLS_TRANSITION_CALL, 1, 256, 2); }
int TransitionEffect03(QLS_TRANSITION_ARGS) { return Wave(QLS_TRANSITION_CALL, 8, 0, 1); }
int TransitionEffect04(QLS_TRANSITION_ARGS) { return Wave(QLS_TRANSITION_CALL, 8, 256, 1); }
