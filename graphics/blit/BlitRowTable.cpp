/*
 * Picks the row table for an instruction set; every set other than Plain selects the MMX-result
 * variants.
 */
#include "graphics/blit/BlitRows.h"

const SBlitRowTable& GetBlitRowTable(EBlitterSet set, ESimdPath path)
{
    const bool mmx = set != EBlitterSet::Plain;
    switch (path) {
    case ESimdPath::SSE2: return GetSse2BlitRows(mmx);
    case ESimdPath::AVX2: return GetAvx2BlitRows(mmx);
    default: return GetScalarBlitRows(mmx);
    }
}
