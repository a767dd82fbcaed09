#pragma once
// The shared cosine table: entry i is cos(i * pi / 256) * 65536, truncated toward zero
// (a full turn in 512 steps, 16.16 fixed point). Call BuildCosTable before reading.
#include <cstdint>

extern std::int32_t CosTable[512];

// Fills the table on the first call only.
void BuildCosTable();
