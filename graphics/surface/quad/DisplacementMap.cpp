/*
 * Stores the points in one zeroed block, row after row, with a pointer per row into it; both are
 * empty for a non-positive size.
 */
#include "graphics/surface/quad/DisplacementMap.h"

CDisplacementMap::CDisplacementMap(int width, int height)
    : m_Width(width > 0 && height > 0 ? width : 0), m_Height(width > 0 && height > 0 ? height : 0)
{
    m_Points.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), POINT{0, 0});
    for (int y = 0; y < m_Height; ++y)
        m_Rows.push_back(m_Points.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width));
}
