#pragma once
// A field of (dx, dy) offsets, one per pixel, that Displace reads by row and column.
#include <cstddef>
#include <vector>

#include "graphics/surface/Rect.h"

class CDisplacementMap {
public:
    // A width x height map of zero offsets (none for a non-positive size).
    CDisplacementMap(int width, int height);

    // One pointer per row to that row's width points.
    POINT* const* GetRows() const { return m_Rows.data(); }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    POINT& At(int x, int y) { return m_Rows[static_cast<std::size_t>(y)][x]; }

private:
    int m_Width;
    int m_Height;
    std::vector<POINT> m_Points;
    std::vector<POINT*> m_Rows;
};
