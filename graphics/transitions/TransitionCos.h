#pragma once
// The shared cosine table as the transitions read it: cos[i] is entry i & 511
// (16.16 fixed point, 65536 = 1.0), also for negative i.
#include <cstdint>

void EnsureTransitionCosTable();
int32_t TransitionCos(int i);
