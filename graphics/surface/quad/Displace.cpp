// Displace: an unstretched copy whose every pixel is read from its own place moved by
// the displacement map's entry for it. No key, no alpha.
#include "graphics/surface/quad/DisplacementMap.h"
#include "graphics/surface/DIBSurface32.h"

int CDIBSurfaceImpl::Displace(const CDIBSurface32* source, const CDisplacementMap* map, int x, int y,
                              const RECT* sourceRect, RECT* clip)
{
    if (!source || !map || ClipBlit(source, x, y, sourceRect, nullptr, clip) != 0)
        return 0;
    const CDIBSurfaceImpl* src = source->GetImpl();
    const int sx = sourceRect ? sourceRect->left : 0;
    const int sy = sourceRect ? sourceRect->top : 0;
    const int sw = src->GetWidth(), sh = src->GetHeight();
    POINT* const* rows = map->GetRows();
    for (int i = m_DstRect.top; i < m_DstRect.bottom; ++i) {
        const int mapRow = i - y;
        if (mapRow < 0 || mapRow >= map->GetHeight())
            continue;  // no map entry: the pixel stays
        uint32_t* out = GetLine(i);
        for (int j = m_DstRect.left; j < m_DstRect.right; ++j) {
            const int mapColumn = j - x;
            if (mapColumn < 0 || mapColumn >= map->GetWidth())
                continue;
            const POINT d = rows[mapRow][mapColumn];
            const int64_t u = int64_t{sx} + mapColumn + d.x;
            const int64_t v = int64_t{sy} + mapRow + d.y;
            if (u < 0 || v < 0 || u >= sw || v >= sh)
                continue;  // displaced outside the source: the pixel stays
            out[j] = src->GetLine(static_cast<int>(v))[u];
        }
    }
    return 0;
}
