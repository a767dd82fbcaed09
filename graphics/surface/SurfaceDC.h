#pragma once
// The drawing handle of a surface made in DIB-section mode: it gives the glyph
// layer and the screen the surface's pixels (0xAARRGGBB, rows top-down).
#include <cstdint>

class CSurfaceDC {
public:
    CSurfaceDC(uint32_t* pixels, int width, int height)
        : m_Pixels(pixels), m_Width(width), m_Height(height) {}

    uint32_t* GetPixels() const { return m_Pixels; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetPitch() const { return m_Width * 4; }  // bytes

private:
    uint32_t* m_Pixels;
    int m_Width;
    int m_Height;
};
