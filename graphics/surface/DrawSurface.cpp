/*
 * Default bodies for the surface interface's non-pure operations. The alpha-level blends turn a
 * level into destination and source rate words with DestRateOf and SourceRateOf, then forward to
 * the rate forms. The auto forms choose alpha-channel or colour-keyed drawing from the source
 * surface. The remaining defaults return fixed values without drawing.
 */
#include "graphics/surface/DrawSurface.h"

#include "graphics/surface/DIBSurface32.h"

int IDrawSurface::GetSurfaceKind() const { return 0; }

int IDrawSurface::BlendKeyed(const CDIBSurface32* source, int x, int y, int alpha,
                             const RECT* sourceRect, const int* size, RECT* clip)
{
    // Only the low byte of alpha counts: 128 gives source rate 0x808080 and destination rate
    // 0xFFFFFF - 0x808080 = 0x7F7F7F.
    return BlendKeyedRates(source, x, y, DestRateOf(alpha), SourceRateOf(alpha), sourceRect, size, clip);
}

int IDrawSurface::BlendOpaque(const CDIBSurface32* source, int x, int y, int alpha,
                              const RECT* sourceRect, const int* size, RECT* clip)
{
    return BlendOpaqueRates(source, x, y, DestRateOf(alpha), SourceRateOf(alpha), sourceRect, size, clip);
}

int IDrawSurface::AlphaBlend(const CDIBSurface32* source, int x, int y, int alpha,
                             const RECT* sourceRect, const int* size, RECT* clip)
{
    return AlphaBlendRates(source, x, y, DestRateOf(alpha), SourceRateOf(alpha), sourceRect, size, clip);
}

int IDrawSurface::AlphaBlendRates(const CDIBSurface32*, int, int, uint32_t, uint32_t, const RECT*,
                                  const int*, RECT*)
{
    return 0;
}

int IDrawSurface::AlphaBlit(const CDIBSurface32*, int, int, const RECT*, const int*, RECT*) { return 0; }

bool IDrawSurface::HasAlphaChannel() const { return false; }

int IDrawSurface::BlendAuto(const CDIBSurface32* source, int x, int y, int level,
                            const RECT* sourceRect, const int* size, RECT* clip)
{
    // Levels 255 and up draw without blending; passing 256 on would fail, because the rate helpers
    // mask it to a low byte of 0.
    if (level > 254)
        return BlitAuto(source, x, y, sourceRect, size, clip);
    // A null source skips the alpha test and goes to BlendKeyed, which hands it on to
    // BlendKeyedRates.
    if (source && source->HasAlphaChannel())
        return AlphaBlend(source, x, y, level, sourceRect, size, clip);
    return BlendKeyed(source, x, y, level, sourceRect, size, clip);
}

int IDrawSurface::BlitAuto(const CDIBSurface32* source, int x, int y, const RECT* sourceRect,
                           const int* size, RECT* clip)
{
    if (source && source->HasAlphaChannel())
        return AlphaBlit(source, x, y, sourceRect, size, clip);
    return BlitKeyed(source, x, y, sourceRect, size, clip);
}

int IDrawSurface::Create(int, int, int) { return 1; }

int IDrawSurface::GetAlphaAt(int x, int y)
{
    int width = 0;
    int height = 0;
    GetSize(&width, &height);
    // A point inside the surface reads as fully opaque, 255, and one outside reads 0; on a 640 by
    // 480 surface, (639, 479) gives 255 and (640, 0) gives 0.
    return x >= 0 && y >= 0 && x < width && y < height ? 255 : 0;
}
