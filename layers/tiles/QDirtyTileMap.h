#pragma once
// The screen in 40 x 40-pixel tiles, each clean or dirty. Every change of a drawn cell marks the
// tiles under its old and new area; an idle frame draws only inside the dirty tiles (walked as
// runs of dirty tiles per row) and presents only their bounding rectangle.
#include <cstddef>
#include <vector>

#include "foundation/types/Rect.h"

class QDirtyTileMap {
public:
    static constexpr int kTileSize = 40;  // pixels

    QDirtyTileMap() = default;

    // Sizes the map to a screen of width x height pixels (may be called again), then Clear.
    void Resize(int width, int height);
    // Every tile clean, bounds empty, full flag off, walk at the first tile.
    void Clear();
    // The whole screen dirty.
    void MarkAll() { m_Full = true; }
    // Marks the tiles under the rectangle; its right and bottom edges count as inside. A
    // rectangle without area (width or height 0 or less) marks nothing.
    void AddRect(int x, int y, int width, int height);
    // The bounding rectangle of the dirty tiles, within the screen; right 0 when nothing is.
    void GetDirtyBounds(RECT& out) const;
    bool IsFull() const { return m_Full; }
    bool IsClean() const { return !m_Full && m_HighColumn < 0; }

    // The walk over the dirty runs: RewindRects, then NextRect until it gives false.
    void RewindRects();
    bool NextRect(RECT& out);

    int GetColumns() const { return m_Columns; }
    int GetRows() const { return m_Rows; }

private:
    bool IsDirty(int column, int row) const
    {
        return m_Tiles[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_Columns) + static_cast<std::size_t>(column)] != 0;
    }

    std::vector<unsigned char> m_Tiles;  // row by row, 1 = dirty
    int m_Columns = 0;
    int m_Rows = 0;
    int m_ScreenWidth = 0;
    int m_ScreenHeight = 0;
    int m_LowColumn = 0;
    int m_LowRow = 0;
    int m_HighColumn = -1;
    int m_HighRow = -1;
    bool m_Full = false;
    int m_WalkColumn = 0;
    int m_WalkRow = 0;
    bool m_FullGiven = false;  // the walk has given the whole screen once
};

// The one map of the game, created and sized by the game core; null outside its lifetime.
// Cell controls mark and walk it; without one they neither mark nor draw.
QDirtyTileMap* GetDirtyTileMap();
QDirtyTileMap* SetDirtyTileMap(QDirtyTileMap* map);
