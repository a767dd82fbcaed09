// Draws that choose their blit by the kind of the source, and the anchored draw.
#include "graphics/surface/DIBSurface32.h"
#include "graphics/surface/DIBSurfaceImpl.h"

int CDIBSurfaceImpl::BlendAuto(const CDIBSurface32* source, int x, int y, int level, const RECT* sourceRect,
                               const int* size, RECT* clip)
{
    if (level == 0)
        return 0;
    if (level == 256)
        return BlitAuto(source, x, y, sourceRect, size, clip);
    // Levels outside 0..256 are not refused: the rate words are what the OR and the
    // subtraction give, and the rate routines ignore their top bytes.
    const uint32_t l = static_cast<uint32_t>(level);
    const uint32_t sourceRate = l | (l << 8) | (l << 16);
    const uint32_t destRate = 0xFFFFFFu - sourceRate;
    if (source && source->HasAlphaChannel())
        return AlphaBlendRates(source, x, y, destRate, sourceRate, sourceRect, size, clip);
    return BlendKeyedRates(source, x, y, destRate, sourceRate, sourceRect, size, clip);
}

int CDIBSurfaceImpl::BlitAuto(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size,
                              RECT* clip)
{
    if (source && source->HasAlphaChannel())
        return AlphaBlit(source, x, y, sourceRect, size, clip);
    return BlitKeyed(source, x, y, sourceRect, size, clip);
}

// anchor: 0 centre, 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right corner at (x, y).
int IDrawSurface::BlitAnchored(IDrawSurface* source, int x, int y, int anchor, int level)
{
    // The blits read a 32-bit surface's pixels: any other source is refused like a null one.
    const auto* picture = dynamic_cast<const CDIBSurface32*>(source);
    if (!picture)
        return -1;
    int w = 0, h = 0;
    source->GetSize(&w, &h);
    switch (anchor) {
    case 0: x -= w >> 1; y -= h >> 1; break;
    case 1: break;
    case 2: x -= w; break;
    case 3: y -= h; break;
    case 4: x -= w; y -= h; break;
    default: return -2;
    }
    return BlendAuto(picture, x, y, level, nullptr, nullptr, nullptr);
}
