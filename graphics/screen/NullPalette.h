#pragma once
// The screen's logical palette: 32-bit displays need none, so nothing fills it and realizing
// it changes nothing.
#include <cstdint>

#include "graphics/surface/PaletteEntry.h"

class CSurfaceDC;

class CNullPalette {
public:
    virtual ~CNullPalette() = default;
    // Does nothing; 0.
    int Realize(CSurfaceDC*) { return 0; }

    struct QLogPalette {
        uint16_t palVersion = 0;
        uint16_t palNumEntries = 0;
        QPaletteEntry palPalEntry[256]{};
    } m_LogPalette;
};
