#pragma once
// Angles of the block game in 512ths of a turn (0 right, 128 up, 256 left, 384 down) and the
// shared cosine table read at any angle.
#include <cstdint>

#include "foundation/runtime/CosTable.h"

// The mathematical remainder: always 0..511 (-320 gives 192).
inline int WrapAngle(int angle)
{
    const int r = angle % 512;
    return r < 0 ? r + 512 : r;
}

// cos(angle) x 65536.
inline std::int32_t CosAt(int angle)
{
    return CosTable[WrapAngle(angle)];
}
