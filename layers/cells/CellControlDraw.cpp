// The cell control's dirty marking, drawing and per-frame step.
#include <algorithm>
#include <cstdint>

#include "layers/cells/QCellControl.h"
#include "layers/keys/KeyLines.h"
#include "layers/tiles/QDirtyTileMap.h"

// Marks the handle's screen rectangle, which is origin plus position plus the cell's offset, sized
// by the draw size if set or else the cell's size; without a dirty map or a picture nothing is
// marked.
void QCellControl::MarkDirty(const Handle& handle)
{
    QDirtyTileMap* map = GetDirtyTileMap();
    if (!map || !handle.picture)
        return;
    const QCell& cell = *handle.picture;
    const QDrawState& state = handle.state;
    // A far-off layer or handle saturates: it marks nothing on screen instead of a wrapped place.
    map->AddRect(ClampToInt(std::int64_t{m_OriginX} + state.m_X + cell.m_OffsetX),
                 ClampToInt(std::int64_t{m_OriginY} + state.m_Y + cell.m_OffsetY),
                 state.m_HasDrawSize ? state.m_DrawWidth : cell.m_Width,
                 state.m_HasDrawSize ? state.m_DrawHeight : cell.m_Height);
}

void QCellControl::MarkDirtyRect(const Handle& handle, const RECT& rect)
{
    QDirtyTileMap* map = GetDirtyTileMap();
    if (!map || !handle.picture)
        return;
    const QCell& cell = *handle.picture;
    const QDrawState& state = handle.state;
    const std::int64_t w = state.m_HasDrawSize ? state.m_DrawWidth : cell.m_Width;
    const std::int64_t h = state.m_HasDrawSize ? state.m_DrawHeight : cell.m_Height;
    const std::int64_t x = std::int64_t{m_OriginX} + state.m_X + cell.m_OffsetX;
    const std::int64_t y = std::int64_t{m_OriginY} + state.m_Y + cell.m_OffsetY;
    // The rectangle is relative to the handle's corner and cut at its right and bottom: width 100
    // with rect 80 to 150 marks min(70, 20) = 20 pixels.
    map->AddRect(ClampToInt(x + rect.left), ClampToInt(y + rect.top),
                 ClampToInt(std::min(std::int64_t{rect.right} - rect.left, w - rect.left)),
                 ClampToInt(std::min(std::int64_t{rect.bottom} - rect.top, h - rect.top)));
}

void QCellControl::MarkHandleDirty(int handle)
{
    // Grow adds handles for an index past the end, so marking can create them.
    if (Handle* h = Grow(handle))
        MarkDirty(*h);
}

void QCellControl::MarkHandleRectDirty(int handle, const RECT& rect)
{
    if (Handle* h = Grow(handle))
        MarkDirtyRect(*h, rect);
}

void QCellControl::MarkCgDirty(int picture, const RECT* rect)
{
    const QCell* cell = Cell(picture);
    if (!cell)
        return;
    // Every handle showing that picture is marked.
    for (const auto& handle : m_Handles) {
        if (handle.picture != cell)
            continue;
        if (rect)
            MarkDirtyRect(handle, *rect);
        else
            MarkDirty(handle);
    }
}

void QCellControl::MarkAllDirty()
{
    for (const auto& handle : m_Handles)
        MarkDirty(handle);
}

void QCellControl::DrawHandle(const Handle& handle, const RECT& clip)
{
    QCell* cell = handle.picture;
    if (!cell || !handle.state.m_Visible || !(cell->m_Image || cell->m_Screen))
        return;
    // A handle wholly outside the run has nothing to draw there.
    const QDrawState& state = handle.state;
    const long long x = static_cast<long long>(m_OriginX) + state.m_X + cell->m_OffsetX;
    const long long y = static_cast<long long>(m_OriginY) + state.m_Y + cell->m_OffsetY;
    const int w = state.m_HasDrawSize ? state.m_DrawWidth : cell->m_Width;
    const int h = state.m_HasDrawSize ? state.m_DrawHeight : cell->m_Height;
    // A bounds test in 64 bits skips handles that miss this dirty rectangle before any drawing
    // call.
    if (x >= clip.right || y >= clip.bottom || x + w <= clip.left || y + h <= clip.top)
        return;
    cell->Draw(state, m_OriginX, m_OriginY, clip);
}

void QCellControl::DrawAll()
{
    QDirtyTileMap* map = GetDirtyTileMap();
    // Nothing is drawn until m_Drawn is set.
    if (!m_Drawn || !map || m_Handles.empty())
        return;
    map->RewindRects();
    RECT run;
    // Each dirty rectangle is drawn in turn with all handles, clipped to it.
    while (map->NextRect(run)) {
        if (m_Sorted) {
            SortStaleDrawOrder();
            // The order runs by ascending z, so higher z is drawn later, on top; entries naming
            // indexes that no longer exist are skipped.
            for (const auto& entry : m_DrawOrder)
                if (const Handle* h = Find(entry.second))
                    DrawHandle(*h, run);
        } else {
            for (const auto& handle : m_Handles)
                DrawHandle(handle, run);
        }
    }
}

void QCellControl::StepAnimations()
{
    // Buttons first (a state change starts its animation in this frame), then every
    // animation, then every fade.
    UpdateButtons();
    const int count = static_cast<int>(m_Handles.size());
    // Handles added while animations step are left for the next frame; the count is also checked
    // again in case handles were removed.
    for (int i = 0; i < count && i < static_cast<int>(m_Handles.size()); ++i)
        StepAnime(i);
    for (int i = 0; i < static_cast<int>(m_Handles.size()); ++i)
        StepFade(i);
}
