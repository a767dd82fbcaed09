#pragma once
// The whole part of a definition number (fixed point x 10^8), truncated towards zero.
#include <algorithm>

#include "foundation/types/QValue.h"

inline int WholePart(QFixed value)
{
    return static_cast<int>(value / kFixedOne);
}

// The whole part kept within lowest..highest: a number far past what the game can use comes in
// at the bound, not wrapped to a value of the other sign.
inline int ClampedWholePart(QFixed value, int lowest, int highest)
{
    return static_cast<int>(std::clamp<QFixed>(value / kFixedOne, lowest, highest));
}
