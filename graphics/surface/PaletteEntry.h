#pragma once
// A palette entry: red, green, blue, flags. 8-bit pictures and the screen's logical palette
// hold 256 of them.
#include <cstdint>

struct QPaletteEntry {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
};
