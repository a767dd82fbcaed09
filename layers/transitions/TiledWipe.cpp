/*
 * Draws one frame of a built-in wipe. Kinds below 8 place the two pictures offset by the phase in
 * pixels. The others split the screen into tiles, and each tile folds from the old picture to the
 * new one after a delay that grows with its distance from the starting corner.
 */
#include "layers/transitions/TiledWipe.h"

#include <algorithm>
#include <cstdint>

#include "graphics/surface/DIBSurface32.h"

namespace {

void CopyAt(CDIBSurfaceImpl& target, const CDIBSurface32& picture, int x, int y)
{
    target.BlitOpaque(&picture, x, y, nullptr, nullptr, nullptr);
}

// Kinds 0-7: the side the phase runs along, and the end test (a phase equal to it goes on).
bool SlideOrCover(CDIBSurfaceImpl& target, const CDIBSurface32& before, const CDIBSurface32& after, int kind,
                  int& phase, int w, int h)
{
    // Kinds 0, 1, 4 and 5 move along the height; the rest move along the width.
    const bool vertical = (kind & 3) < 2;
    const int side = vertical ? h : w;
    bool ended = false;
    // A phase equal to the side still draws a frame that is not the last; only a phase past the
    // side ends the wipe.
    if (phase > side) {
        phase = side;
        ended = true;
    }
    const int p = phase;
    // Where the old and the new picture stand, by direction: up, down, left, right.
    POINT a{}, b{};
    switch (kind & 3) {
    // For kind 0 with h = 600 and p = 100, the old picture is at y = -100 and the new one is at y
    // = 500, just below it.
    case 0: a = {0, -p}; b = {0, h - p}; break;
    case 1: a = {0, p}; b = {0, p - h}; break;
    case 2: a = {-p, 0}; b = {w - p, 0}; break;
    default: a = {p, 0}; b = {p - w, 0}; break;
    }
    // A cover does not redraw the old picture: the new one slides over whatever the target already
    // shows.
    if (kind < 4)
        CopyAt(target, before, a.x, a.y);
    CopyAt(target, after, b.x, b.y);
    return ended;
}

bool PageTurn(CDIBSurfaceImpl& target, const CDIBSurface32& before, const CDIBSurface32& after, int kind,
              int phase, int w, int h)
{
    const int tile = kind < 12 ? 80 : 40;
    // Screens narrower or lower than one tile still get one.
    const int columns = std::max(1, w / tile);
    const int rows = std::max(1, h / tile);
    const int corner = kind & 3;
    target.Clear(0, nullptr);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const int left = i * w / columns, right = (i + 1) * w / columns;
            const int top = j * h / rows, bottom = (j + 1) * h / rows;
            const int di = (corner == 1 || corner == 3) ? columns - 1 - i : i;
            const int dj = corner >= 2 ? rows - 1 - j : j;
            // The delay is below 256 for every tile. With 10 columns and 8 rows, the far tile
            // waits 256 * 16 / 17 = 240, so it finishes at phase 752, before 768.
            const int e = phase - 256 * (di + dj) / (columns + rows - 1);
            const RECT cell{left, top, right, bottom};
            // Before its fold the tile shows the old picture, and after it the new one, copied
            // unchanged.
            if (e <= 0 || e >= 512) {
                target.BlitOpaque(e <= 0 ? &before : &after, left, top, &cell, nullptr, nullptr);
                continue;
            }
            // At the midpoint the tile is edge-on and stays as cleared.
            if (e == 256)
                continue;
            // The fold depth rises from 0 to 256, then falls back.
            const std::int64_t folded = e < 256 ? e : 512 - e;
            const std::int64_t tw = right - left, th = bottom - top;
            // An 80 x 80 tile at depth 128 gives u = 80 * 128 * 80 / 160 / 256 = 20 pixels of
            // inset.
            const int u = static_cast<int>(th * folded * tw / (th + tw) / 256);
            POINT quad[4];
            // Corners 0 and 3 pull in one pair of opposite corners, and corners 1 and 2 the other
            // pair.
            if (corner == 0 || corner == 3) {
                quad[0] = {left + u, top + u};
                quad[1] = {right - 1, top};
                quad[2] = {left, bottom - 1};
                quad[3] = {right - u - 1, bottom - u - 1};
            } else {
                quad[0] = {left, top};
                quad[1] = {right - u - 1, top + u};
                quad[2] = {left + u, bottom - u - 1};
                quad[3] = {right - 1, bottom - 1};
            }
            // The first half of the fold shows the old picture and the second half the new one.
            target.QuadMapOpaqueFromRect(e < 256 ? &before : &after, &cell, quad, nullptr);
        }
    }
    return phase >= kPageTurnEndPhase;
}

}  // namespace

bool DrawTiledWipe(CDIBSurface32& target, const CDIBSurface32& before, const CDIBSurface32& after, int kind,
                   int& phase)
{
    CDIBSurfaceImpl& pixels = *target.GetImpl();
    const int w = pixels.GetWidth(), h = pixels.GetHeight();
    if (kind < 8)
        return SlideOrCover(pixels, before, after, kind, phase, w, h);
    return PageTurn(pixels, before, after, kind, phase, w, h);
}
