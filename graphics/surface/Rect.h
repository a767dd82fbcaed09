#pragma once
// Rectangles and points of the drawing code: signed 32-bit pixel coordinates,
// right and bottom exclusive. Guarded so that another shared definition of the
// same layout can stand in for this one.
#include <cstdint>

#ifndef QLS_RECT_DEFINED
#define QLS_RECT_DEFINED
struct RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct POINT {
    int32_t x;
    int32_t y;
};
#endif
