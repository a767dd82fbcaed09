#pragma once
// Rectangles and points in pixels, shared by the drawing code and the save data:
// signed 32-bit coordinates, left and top inside, right and bottom outside.
#include <cstdint>

struct RECT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

struct POINT {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
