/*
 * Holds the game's single map pointer and marks and walks the tiles. AddRect turns a pixel
 * rectangle into ranges of tiles and widens a bounding box of dirty tiles, or sets the full flag
 * when the rectangle covers every tile. NextRect scans rows from the top of the box and returns
 * one run of dirty tiles per call, starting again where the last run ended. Clear resets the
 * tiles, the box, the flag and the walk.
 */
#include "layers/tiles/QDirtyTileMap.h"

#include <algorithm>
#include <utility>

namespace {
QDirtyTileMap* g_DirtyTileMap = nullptr;
}

QDirtyTileMap* GetDirtyTileMap() { return g_DirtyTileMap; }
// Returns the map that was set before, so a caller can put it back.
QDirtyTileMap* SetDirtyTileMap(QDirtyTileMap* map) { return std::exchange(g_DirtyTileMap, map); }

void QDirtyTileMap::Resize(int width, int height)
{
    m_ScreenWidth = std::max(width, 0);
    m_ScreenHeight = std::max(height, 0);
    // The count rounds up: a width of 810 gives 21 columns, and the last one is 10 pixels wide.
    m_Columns = (m_ScreenWidth + kTileSize - 1) / kTileSize;
    m_Rows = (m_ScreenHeight + kTileSize - 1) / kTileSize;
    m_Tiles.assign(static_cast<size_t>(m_Columns) * static_cast<size_t>(m_Rows), 0);
    Clear();
}

void QDirtyTileMap::Clear()
{
    std::fill(m_Tiles.begin(), m_Tiles.end(), 0);
    // An empty box has low = count and high = -1, so the first min and max take any real tile.
    m_LowColumn = m_Columns;
    m_LowRow = m_Rows;
    m_HighColumn = -1;
    m_HighRow = -1;
    m_Full = false;
    RewindRects();
}

void QDirtyTileMap::AddRect(int x, int y, int width, int height)
{
    // Once the map is full, or the screen has no tiles, marking changes nothing.
    if (m_Full || m_Columns == 0 || m_Rows == 0)
        return;
    // An empty or turned-over rectangle covers nothing (its last tile would come before its first).
    if (width <= 0 || height <= 0)
        return;
    if (x >= m_ScreenWidth || y >= m_ScreenHeight)
        return;
    // 64-bit ends: a far-off position plus a large size must not wrap.
    const long long x2 = static_cast<long long>(x) + width;
    const long long y2 = static_cast<long long>(y) + height;
    if (x2 < 0 || y2 < 0)
        return;
    const int firstColumn = x < 0 ? 0 : x / kTileSize;
    const int firstRow = y < 0 ? 0 : y / kTileSize;
    // The right edge counts as inside: x = 0 with width 40 gives x2 = 40, which is column 1, so
    // two columns are marked.
    const int lastColumn = x2 >= m_ScreenWidth ? m_Columns - 1 : static_cast<int>(x2 / kTileSize);
    const int lastRow = y2 >= m_ScreenHeight ? m_Rows - 1 : static_cast<int>(y2 / kTileSize);
    // A rectangle covering every tile sets the full flag and skips the fill; NextRect then gives
    // the whole screen once.
    if (firstColumn == 0 && firstRow == 0 && lastColumn == m_Columns - 1 && lastRow == m_Rows - 1) {
        m_Full = true;
        return;
    }
    m_LowColumn = std::min(m_LowColumn, firstColumn);
    m_LowRow = std::min(m_LowRow, firstRow);
    m_HighColumn = std::max(m_HighColumn, lastColumn);
    m_HighRow = std::max(m_HighRow, lastRow);
    for (int row = firstRow; row <= lastRow; ++row) {
        auto begin = m_Tiles.begin() + static_cast<std::ptrdiff_t>(row) * m_Columns;
        std::fill(begin + firstColumn, begin + lastColumn + 1, 1);
    }
}

void QDirtyTileMap::GetDirtyBounds(RECT& out) const
{
    if (m_Full) {
        out = RECT{0, 0, m_ScreenWidth, m_ScreenHeight};
        return;
    }
    if (m_HighColumn < 0) {
        out = RECT{};
        return;
    }
    // The last column or row may be partial: the bounds never pass the screen's edge.
    out = RECT{m_LowColumn * kTileSize, m_LowRow * kTileSize,
               std::min(m_HighColumn * kTileSize + kTileSize, m_ScreenWidth),
               std::min(m_HighRow * kTileSize + kTileSize, m_ScreenHeight)};
}

void QDirtyTileMap::RewindRects()
{
    m_WalkColumn = 0;
    m_WalkRow = 0;
    m_FullGiven = false;
}

bool QDirtyTileMap::NextRect(RECT& out)
{
    if (m_Full) {
        if (m_FullGiven)
            return false;
        m_FullGiven = true;
        out = RECT{0, 0, m_ScreenWidth, m_ScreenHeight};
        return true;
    }
    // Rows outside the bounds hold no dirty tile: start the scan at the first dirty row.
    if (m_WalkRow < m_LowRow) {
        m_WalkRow = m_LowRow;
        m_WalkColumn = 0;
    }
    // The walk position is kept between calls, so each call carries on after the last run it
    // returned.
    for (; m_WalkRow <= m_HighRow && m_WalkRow < m_Rows; ++m_WalkRow, m_WalkColumn = 0) {
        int column = m_WalkColumn;
        while (column < m_Columns && !IsDirty(column, m_WalkRow))
            ++column;
        if (column >= m_Columns)
            continue;
        int end = column;
        while (end < m_Columns && IsDirty(end, m_WalkRow))
            ++end;
        const int row = m_WalkRow;
        // A run that reaches the end of its row moves the walk to the next row.
        if (end >= m_Columns) {
            m_WalkColumn = 0;
            ++m_WalkRow;
        } else {
            m_WalkColumn = end;
        }
        // The right and bottom edges are clipped, because the last column or row may be partial.
        out = RECT{column * kTileSize, row * kTileSize, std::min(end * kTileSize, m_ScreenWidth),
                   std::min(row * kTileSize + kTileSize, m_ScreenHeight)};
        return true;
    }
    return false;
}
