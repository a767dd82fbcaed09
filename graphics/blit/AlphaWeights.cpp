/*
 * Fills one source and one destination weight per alpha, with blue, green and red in 16-bit lanes.
 * Alpha 255 counts as 256, so a source rate of 128 gives (256·128)>>8 = 128.
 */
#include "graphics/blit/BlitRows.h"

void BuildAlphaWeights(SAlphaWeights& weights, uint32_t destRate, uint32_t sourceRate)
{
    for (uint32_t a = 0; a < 256; ++a) {
        const uint32_t a1 = a == 255 ? 256 : a;
        uint64_t sw = 0;
        uint64_t dw = 0;
        for (int c = 0; c < 3; ++c) {
            const uint32_t s = (sourceRate >> (8 * c)) & 0xFF;
            const uint32_t d = (destRate >> (8 * c)) & 0xFF;
            sw |= uint64_t((a1 * s) >> 8) << (16 * c);
            dw |= uint64_t(255 - ((a1 * (255 - d)) >> 8)) << (16 * c);
        }
        weights.source[a] = sw;
        weights.dest[a] = dw;
    }
}
