#pragma once
// The whole part of a definition number (fixed point x 10^8), truncated towards zero.
#include <algorithm>
#include <climits>

#include "foundation/types/QValue.h"

// The reader takes numbers past an int (up to about 92 billion): one of those stands at the end
// of an int of its own sign, never wrapped to a value of the other ("#UPM=2147483648" is on).
inline int WholePart(QFixed value)
{
    return static_cast<int>(std::clamp<QFixed>(value / kFixedOne, INT_MIN, INT_MAX));
}

// The whole part kept within lowest..highest: a number far past what the game can use comes in
// at the bound, not wrapped to a value of the other sign.
inline int ClampedWholePart(QFixed value, int lowest, int highest)
{
    return static_cast<int>(std::clamp<QFixed>(value / kFixedOne, lowest, highest));
}
