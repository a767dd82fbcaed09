// Slanted stripes (36 period 8, 37 period 16): stripes of length L every P pixels,
// each row starting one pixel further left, jumping back every M = P - 1 rows.
#include "graphics/transitions/TransitionEffect.h"
#include "graphics/transitions/TransitionFrame.h"

namespace {

int Stripes(const TransitionCall& call, int period, int levelShift)
{
    return RunTransition(call, [&](CTransitionPieces& pieces) {
        const int w = pieces.w;
        const int length = call.phase >> levelShift;
        const int slant = period - 1;
        for (int r = 0; r < pieces.h; ++r) {
            for (int o = -(r % slant); o < w; o += period) {
                int len = o + length > w ? w - o : length;
                int start = o;
                if (o < 0) {
                    len = len + o < 0 ? 0 : len + o;
                    start = 0;
                }
                pieces.InPlace(start, r, start + len, r + 1);
            }
        }
    });
}

}  // namespace

int TransitionEffect36(QLS_TRANSITION_ARGS) { return Stripes(QLS_TRANSITION_CALL, 8, 5); }
int TransitionEffect37(QLS_TRANSITION_ARGS) { return Stripes(QLS_TRANSITION_CALL, 16, 4); }
