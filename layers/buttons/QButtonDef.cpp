/*
 * Resets button and button-set records to their defaults and tests points against a button's hit
 * map. HitsAt treats an empty map, or a map whose byte count differs from its area, as hitting
 * everywhere inside that area.
 */
#include "layers/buttons/QButtonDef.h"

#include <cstddef>

void QButtonDef::Reset()
{
    m_Number = -1;
    m_Type = kButtonPush;
    m_Group = 0;
    m_X = m_Y = 0;
    m_Animes.fill(-1);
    m_Sounds.fill(-1);
    m_CursorX = m_CursorY = 0;
    m_Neighbours.fill(-1);
    m_Enabled = true;
    m_Checked = false;
    m_Visible = true;
    m_Decides = true;
    m_Hover = false;
    m_Pressed = false;
    m_HitKind = 0;
    m_HitWidth = m_HitHeight = 0;
    m_HitPicture = -1;
    m_HitMap.clear();
    m_HitMapLeft = m_HitMapTop = 0;
    // A width of -1 makes HitsAt test against the whole hit rectangle starting at 0,0.
    m_HitMapWidth = m_HitMapHeight = -1;
    m_ClipMode = 0;
}

bool QButtonDef::HitsAt(int x, int y) const
{
    if (m_HitMap.empty())
        return true;
    const bool whole = m_HitMapWidth < 0;
    // The differences are 64-bit so that extreme positions or map offsets from a script cannot
    // overflow.
    const std::int64_t dx = whole ? x : static_cast<std::int64_t>(x) - m_HitMapLeft;
    const std::int64_t dy = whole ? y : static_cast<std::int64_t>(y) - m_HitMapTop;
    const std::int64_t width = whole ? m_HitWidth : m_HitMapWidth;
    const std::int64_t height = whole ? m_HitHeight : m_HitMapHeight;
    if (dx < 0 || dy < 0 || dx >= width || dy >= height)
        return false;
    if (m_HitMap.size() != static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height))
        return true;
    // Row by row: in an area 10 wide, point (3,2) reads byte 2*10+3 = 23.
    return m_HitMap[static_cast<std::size_t>(dy * width + dx)] != 0;
}

void QButtonSetDef::Reset()
{
    m_FirstButtons.fill(-1);
    m_Cancel = false;
    m_CancelSound = -1;
    m_Outside = false;
    m_OutsideSound = -1;
}
