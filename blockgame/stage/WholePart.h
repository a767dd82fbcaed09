#pragma once
// The whole part of a definition number (fixed point x 10^8), truncated towards zero.
#include "foundation/types/QValue.h"

inline int WholePart(QFixed value)
{
    return static_cast<int>(value / kFixedOne);
}
