/*
 * Clips a source rectangle against both surfaces, then runs per-pixel loops over non-premultiplied
 * ARGB rows read through GetLine. One loop composes source over target. The other scales the
 * target's alpha by a mask's alpha and clears every target pixel the clipped mask does not cover.
 * Drawing returns early when either surface has no pixels.
 */
#include "graphics/argb/ArgbCompose.h"

#include "graphics/surface/DIBSurface32.h"

#include <algorithm>
#include <cstdint>

bool ClipBlitRects(int x, int y, const RECT* sourceRect, int sourceWidth, int sourceHeight, int targetWidth,
                   int targetHeight, RECT& clippedSource, RECT& clippedTarget)
{
    RECT s = sourceRect ? *sourceRect : RECT{0, 0, sourceWidth, sourceHeight};
    s.left = std::max(s.left, 0);
    s.top = std::max(s.top, 0);
    s.right = std::min(s.right, sourceWidth);
    s.bottom = std::min(s.bottom, sourceHeight);
    // In 64 bits: positions near the int range must not wrap.
    std::int64_t tl = x;
    std::int64_t tt = y;
    std::int64_t tr = tl + (std::int64_t{s.right} - s.left);
    std::int64_t tb = tt + (std::int64_t{s.bottom} - s.top);
    std::int64_t sl = s.left;
    std::int64_t st = s.top;
    // A negative target position moves the source start right by the same amount: x = -3 with
    // source left 2 gives source left 5 and target left 0.
    if (tl < 0) {
        sl -= tl;
        tl = 0;
    }
    if (tt < 0) {
        st -= tt;
        tt = 0;
    }
    // Only the right and bottom edges are cut to the target; the source rectangle is rebuilt from
    // the clipped target size, so both keep equal width and height.
    tr = std::min<std::int64_t>(tr, targetWidth);
    tb = std::min<std::int64_t>(tb, targetHeight);
    // This also catches an empty or inverted source rectangle, whose width already made tr <= tl.
    if (tr <= tl || tb <= tt)
        return false;
    clippedTarget = {static_cast<std::int32_t>(tl), static_cast<std::int32_t>(tt), static_cast<std::int32_t>(tr),
                     static_cast<std::int32_t>(tb)};
    clippedSource = {static_cast<std::int32_t>(sl), static_cast<std::int32_t>(st),
                     static_cast<std::int32_t>(sl + (tr - tl)), static_cast<std::int32_t>(st + (tb - tt))};
    return true;
}

void DrawArgbOver(CDIBSurface32& target, const CDIBSurface32& source, int dx, int dy, const RECT* sourceRect)
{
    const CDIBSurfaceImpl& src = *source.GetImpl();
    CDIBSurfaceImpl& dst = *target.GetImpl();
    if (!src.GetPixels() || !dst.GetPixels())
        return;
    RECT s;
    RECT t;
    if (!ClipBlitRects(dx, dy, sourceRect, src.GetWidth(), src.GetHeight(), dst.GetWidth(), dst.GetHeight(), s, t))
        return;
    for (int j = 0; j < t.bottom - t.top; ++j) {
        const std::uint32_t* in = src.GetLine(s.top + j) + s.left;
        std::uint32_t* out = dst.GetLine(t.top + j) + t.left;
        for (int i = 0; i < t.right - t.left; ++i) {
            const std::uint32_t p = in[i];
            const std::uint32_t a = p >> 24;
            if (a == 0)
                continue;
            const std::uint32_t q = out[i];
            const std::uint32_t b = q >> 24;
            // The target alpha left visible under the source, b·(255−a)/255 rounded with +255 and
            // /256: a = 128 and b = 255 give (255·127+255)/256 = 127.
            const std::uint32_t weight = (b * (255 - a) + 255) / 256;
            // A transparent target or an opaque source (a = 255 gives weight 0) leaves only the
            // source pixel.
            if (weight == 0) {
                out[i] = p;
                continue;
            }
            // u is the combined alpha, between a + 1 and 255 here, and each colour channel is the
            // mean of both pixels weighted by a and weight.
            const std::uint32_t u = a + weight;
            std::uint32_t result = u << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                const std::uint32_t c = ((p >> shift & 0xFF) * a + (q >> shift & 0xFF) * weight) / u;
                result |= c << shift;
            }
            out[i] = result;
        }
    }
}

void MaskArgbSurface(CDIBSurface32& target, const CDIBSurface32& mask, int x, int y, const RECT* maskRect)
{
    const CDIBSurfaceImpl& m = *mask.GetImpl();
    CDIBSurfaceImpl& dst = *target.GetImpl();
    if (!dst.GetPixels())
        return;
    const int width = dst.GetWidth();
    const int height = dst.GetHeight();
    RECT s;
    RECT t;
    if (!m.GetPixels() || !ClipBlitRects(x, y, maskRect, m.GetWidth(), m.GetHeight(), width, height, s, t)) {
        // With no mask pixels or no overlap, the whole target counts as outside the mask and is
        // cleared.
        dst.Clear(0xFFFFFFFFu, nullptr);
        return;
    }
    for (int j = 0; j < t.bottom - t.top; ++j) {
        const std::uint32_t* in = m.GetLine(s.top + j) + s.left;
        std::uint32_t* out = dst.GetLine(t.top + j) + t.left;
        for (int i = 0; i < t.right - t.left; ++i) {
            const std::uint32_t alpha = in[i] >> 24;
            if (alpha == 255)
                continue;
            // Target alpha 200 under mask alpha 128 gives (200·128+255)/256 = 100; colour bits are
            // kept.
            const std::uint32_t scaled = alpha == 0 ? 0 : ((out[i] >> 24) * alpha + 255) / 256;
            out[i] = (out[i] & 0xFFFFFF) | scaled << 24;
        }
    }
    // Full-width strips above and below the clipped rectangle, then left and right pieces of its
    // height, so no pixel is cleared twice.
    const RECT bands[4] = {{0, 0, width, t.top},
                           {0, t.bottom, width, height},
                           {0, t.top, t.left, t.bottom},
                           {t.right, t.top, width, t.bottom}};
    for (const RECT& band : bands) {
        // A band of zero width or height, where the mask reaches that edge of the target, is
        // skipped.
        if (band.right > band.left && band.bottom > band.top)
            dst.Clear(0xFFFFFFFFu, &band);
    }
}
