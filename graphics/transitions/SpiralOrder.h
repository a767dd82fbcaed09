#pragma once
// Orders of the 16 cells of a 4 x 4 group, read row by row: SpiralInOrder numbers
// them clockwise from the top-left corner inward, SpiralOutOrder from the centre out.
#include <cstdint>

inline constexpr uint8_t SpiralInOrder[16] = {0, 1, 2, 3, 11, 12, 13, 4, 10, 15, 14, 5, 9, 8, 7, 6};
inline constexpr uint8_t SpiralOutOrder[16] = {6, 7, 8, 9, 5, 0, 1, 10, 4, 3, 2, 11, 15, 14, 13, 12};
