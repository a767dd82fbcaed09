// Clip and stretch set-up run at the start of every blit.
#include <algorithm>
#include <cstdint>

#include "graphics/surface/DIBSurface32.h"

namespace {

// Sizes beyond this are refused (nothing drawn) so that the doubled mirrored
// terms fit in 32 bits and the left-cut products fit in 64.
constexpr int64_t kMaxStretchSide = 0x3FFFFFFF;

}  // namespace

// Forward form: the source's left edge lands at x.
int CDIBSurfaceImpl::ClipBlit(const CDIBSurface32* source, int x, int y, const RECT* sourceRect,
                              const int* size, RECT* clip)
{
    return ClipBlitCommon(source, x, y, sourceRect, size, clip, false);
}

// Mirrored form: the source's right edge lands at x, and the source is walked right to left.
int CDIBSurfaceImpl::ClipBlitMirror(const CDIBSurface32* source, int x, int y, const RECT* sourceRect,
                                    const int* size, RECT* clip)
{
    return ClipBlitCommon(source, x, y, sourceRect, size, clip, true);
}

// Cuts the caller's clip to this surface, then checks that both surfaces have pixels and picks a
// path. Without size, or with a size equal to the requested rectangle's width and height, the
// source is drawn at its own size. Otherwise it is stretched. A null sourceRect means the whole
// source, and a null clip means this whole surface. Returns 1 when nothing is to be drawn, and the
// blit state is then not rewritten.
int CDIBSurfaceImpl::ClipBlitCommon(const CDIBSurface32* source, int x, int y, const RECT* sourceRect,
                                    const int* size, RECT* clip, bool mirror)
{
    // This test runs before the clip is cut, so the caller's clip is left untouched in this case.
    if (mirror && sourceRect && sourceRect->right < sourceRect->left)
        return 1;
    RECT c = m_Rect;
    if (clip) {  // cut in place: the caller sees the cut rectangle
        clip->left = std::max(clip->left, m_Rect.left);
        clip->top = std::max(clip->top, m_Rect.top);
        clip->right = std::min(clip->right, m_Rect.right);
        clip->bottom = std::min(clip->bottom, m_Rect.bottom);
        c = *clip;
    }
    // The caller's clip has already been cut when this returns 1.
    if (!source || !source->GetImpl() || !source->GetImpl()->m_Pixels || !m_Pixels)
        return 1;
    const CDIBSurfaceImpl& src = *source->GetImpl();
    const RECT requested = sourceRect ? *sourceRect : src.m_Rect;
    const int64_t fullW = int64_t(requested.right) - requested.left;
    const int64_t fullH = int64_t(requested.bottom) - requested.top;
    // Example: requested (10, 0, 74, 32) with size {64, 32} takes the same-size path.
    if (!size || (size[0] == fullW && size[1] == fullH))
        return ClipBlitSameSize(src, x, y, requested, c, mirror);
    return ClipBlitStretched(x, y, requested, size, c, mirror);
}

// Two cuts. First the source rectangle is cut to the source's bounds, moving the destination
// origin so that each remaining pixel keeps its place. Then the destination span is cut by c, and
// the same count is removed from the source edge that maps there. Mirrored, the destination's left
// maps to the source's right. Example: source (0,0,20,10), x=0, c.left=5, mirrored gives cut 5 and
// sr=15, so destination columns 5..19 show source columns 14..0.
int CDIBSurfaceImpl::ClipBlitSameSize(const CDIBSurfaceImpl& src, int x, int y, const RECT& requested,
                                      const RECT& c, bool mirror)
{
    m_SameSize = true;
    int64_t sl = requested.left, st = requested.top, sr = requested.right, sb = requested.bottom;
    // Cut the source rectangle to the source; every remaining pixel keeps the
    // destination it would have had (mirrored, a cut at the source's right shifts x).
    int64_t dx = x, dy = y;
    const RECT& bounds = src.m_Rect;
    if (sl < bounds.left) {
        if (!mirror)
            dx += bounds.left - sl;
        sl = bounds.left;
    }
    if (sr > bounds.right) {
        if (mirror)
            dx += sr - bounds.right;
        sr = bounds.right;
    }
    if (st < bounds.top) {
        dy += bounds.top - st;
        st = bounds.top;
    }
    // Rows dropped at the bottom never move the origin.
    sb = std::min<int64_t>(sb, bounds.bottom);
    if (sl >= sr || st >= sb)
        return 1;
    const int64_t w = sr - sl, h = sb - st;
    int64_t dl = dx, dt = dy, dr = dx + w, db = dy + h;
    if (c.left > dx) {
        const int64_t cut = c.left - dx;
        if (mirror)
            sr -= cut;
        else
            sl += cut;
        dl = c.left;
    }
    if (c.top > dy) {
        st += c.top - dy;
        dt = c.top;
    }
    // Uses dx + w after the source cut, so only the span that still holds pixels is tested against
    // the clip.
    if (dx + w > c.right) {
        const int64_t cut = dx + w - c.right;
        if (mirror)
            sl += cut;
        else
            sr -= cut;
        dr = c.right;
    }
    if (dy + h > c.bottom) {
        sb -= dy + h - c.bottom;
        db = c.bottom;
    }
    // Empty when the clip lies wholly outside the drawn span, because the cut is then larger than
    // the width.
    if (sl >= sr || st >= sb)
        return 1;
    m_SrcRect = RECT{int32_t(sl), int32_t(st), int32_t(sr), int32_t(sb)};
    m_DstRect = RECT{int32_t(dl), int32_t(dt), int32_t(dr), int32_t(db)};
    return 0;
}

// A Bresenham-style set-up. Each destination pixel adds m*fullW to the error term, and each time
// the term turns positive the source moves one pixel and the term drops by m*dw. For a left cut of
// k columns this is done in one step: n = e/(m*dw)+1 moves, leaving the term in [-m*dw, 0).
// Example, forward: fullW=10, dw=20, k=5 gives e=-20+50=30, n=2, sl+=2 and errX=-10.
int CDIBSurfaceImpl::ClipBlitStretched(int x, int y, const RECT& requested, const int* size, const RECT& c,
                                       bool mirror)
{
    m_SameSize = false;
    int64_t sl = requested.left, st = requested.top, sr = requested.right, sb = requested.bottom;
    const int64_t fullW = sr - sl;
    const int64_t fullH = sb - st;
    const int64_t dw = size[0], dh = size[1];
    if (dw <= 0 || dh <= 0 || fullW <= 0 || fullH <= 0)
        return 1;
    if (dw > kMaxStretchSide || dh > kMaxStretchSide || fullW > kMaxStretchSide || fullH > kMaxStretchSide)
        return 1;
    // The mirrored set-up doubles increments and divisors (half-pixel phase).
    const int64_t m = mirror ? 2 : 1;
    int64_t errX = -dw, errY = -dh;
    int64_t dl = x, dt = y;
    if (c.left > x) {
        const int64_t k = int64_t(c.left) - x;
        const int64_t e = -dw + m * fullW * k;
        errX = e;
        if (e > 0) {
            const int64_t n = e / (m * dw) + 1;
            if (mirror)
                sr -= n;
            else
                sl += n;
            errX = e - m * dw * n;
        }
        dl = c.left;
    }
    if (c.top > y) {
        const int64_t k = int64_t(c.top) - y;
        const int64_t e = -dh + m * fullH * k;
        errY = e;
        if (e > 0) {
            const int64_t n = e / (m * dh) + 1;
            st += n;
            errY = e - m * dh * n;
        }
        dt = c.top;
    }
    // The right and bottom cuts shorten only the destination rectangle; the source keeps its
    // requested far edges.
    const int64_t dr = std::min<int64_t>(int64_t(x) + dw, c.right);
    const int64_t db = std::min<int64_t>(int64_t(y) + dh, c.bottom);
    if (sl >= sr || st >= sb || dl >= dr || dt >= db)
        return 1;
    // Whole source pixels per destination pixel, plus a remainder over a divisor. Example:
    // fullW=30, dw=20 gives step 1, frac 10, div 20; mirrored, frac 20 and div 40.
    m_StepX = int32_t(fullW / dw);
    m_FracX = int32_t((m * fullW) % (m * dw));
    m_DivX = int32_t(m * dw);
    m_StepY = int32_t(fullH / dh);
    m_FracY = int32_t((m * fullH) % (m * dh));
    m_DivY = int32_t(m * dh);
    m_ErrX = int32_t(errX - 1);
    m_ErrY = int32_t(errY - 1);
    m_SrcRect = RECT{int32_t(sl), int32_t(st), int32_t(sr), int32_t(sb)};
    m_DstRect = RECT{int32_t(dl), int32_t(dt), int32_t(dr), int32_t(db)};
    return 0;
}
