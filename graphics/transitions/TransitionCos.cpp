/*
 * Builds the shared cosine table and reads entries wrapped to 512.
 */
#include "graphics/transitions/TransitionCos.h"

#include "foundation/runtime/CosTable.h"

void EnsureTransitionCosTable() { BuildCosTable(); }

int32_t TransitionCos(int i) { return CosTable[i & 511]; }
