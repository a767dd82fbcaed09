// Affine quad mapping: a quadrilateral of the source drawn onto a quadrilateral of
// the destination scan line by scan line. Positions and source coordinates are
// 12.20 fixed point held in 64 bits (the stated corner ranges do not fit 32).
#include <algorithm>
#include <array>

#include "graphics/surface/DIBSurface32.h"

namespace {

constexpr int kFrac = 20;
constexpr int64_t kOne = int64_t{1} << kFrac;

// Corner k's neighbours (in table order) and its opposite corner.
constexpr int kNeighbourA[4] = {1, 0, 0, 1};
constexpr int kNeighbourB[4] = {2, 3, 3, 2};
constexpr int kOpposite[4] = {3, 2, 1, 0};

// One side of the scan: it walks four corners, one edge at a time.
struct QuadSide {
    std::array<int, 4> walk{};
    int edge = 0;  // the current edge runs from walk[edge] to walk[edge + 1]
    int64_t x = 0, u = 0, v = 0;
    int64_t dx = 0, du = 0, dv = 0;

    void StartEdge(int e, const POINT* d, const POINT* s)
    {
        edge = e;
        const int p = walk[static_cast<size_t>(e)], q = walk[static_cast<size_t>(e) + 1];
        u = int64_t{s[p].x} * kOne;
        v = int64_t{s[p].y} * kOne;
        const int64_t dy = int64_t{d[q].y} - d[p].y;
        dx = du = dv = 0;
        if (dy > 0) {
            dx = (int64_t{d[p].x} - d[q].x) * kOne / dy;
            du = (int64_t{s[p].x} - s[q].x) * kOne / dy;
            dv = (int64_t{s[p].y} - s[q].y) * kOne / dy;
        }
    }
    // Moves on past every edge whose end row the scan has reached (the last edge stays).
    void Advance(int y, const POINT* d, const POINT* s)
    {
        while (edge < 2 && y >= d[walk[static_cast<size_t>(edge) + 1]].y)
            StartEdge(edge + 1, d, s);
    }
    void Step()
    {
        x -= dx;
        u -= du;
        v -= dv;
    }
};

}  // namespace

// Shared by the keyed and the opaque form: keyed leaves pixels whose texel equals the key.
static int QuadMapScan(CDIBSurfaceImpl& dest, const CDIBSurface32* source, const POINT* s, const POINT* d,
                       const RECT* clipArg, int mode, bool keyed)
{
    if (!source || !s || !d || !dest.GetPixels())
        return 0;
    const CDIBSurfaceImpl* src = source->GetImpl();
    if (!src->GetPixels())
        return 0;
    // The clip, cut to the destination so that no write leaves it.
    RECT clip;
    dest.ClipToSurface(&clip, clipArg);
    if (clip.left >= clip.right || clip.top >= clip.bottom)
        return 0;

    // Corners sorted by y, then x.
    std::array<int, 4> order{0, 1, 2, 3};
    std::stable_sort(order.begin(), order.end(), [d](int a, int b) {
        return d[a].y != d[b].y ? d[a].y < d[b].y : d[a].x < d[b].x;
    });
    const int t = order[0];
    const int a = kNeighbourA[t], b = kNeighbourB[t], o = kOpposite[t];
    const int64_t cross = (int64_t{d[a].y} - d[t].y) * (int64_t{d[b].x} - d[t].x) -
                          (int64_t{d[b].y} - d[t].y) * (int64_t{d[a].x} - d[t].x);
    const int right = cross < 0 ? a : b;
    const int left = cross < 0 ? b : a;
    if (order[1] != a && order[1] != b)
        return 0;  // bent or crossed: the second-highest corner is the opposite one

    QuadSide l, r;
    l.walk = {t, left, o, right};
    r.walk = {t, right, o, left};
    l.x = r.x = int64_t{d[t].x} * kOne;
    if (d[order[1]].y == d[t].y)
        r.x = int64_t{d[right].x} * kOne;
    l.StartEdge(0, d, s);
    r.StartEdge(0, d, s);

    const int64_t keyValue = src->GetColorKey();
    const int sw = src->GetWidth(), sh = src->GetHeight();
    const int yEnd = d[order[3]].y;
    for (int y = d[t].y; y < yEnd; ++y) {
        l.Advance(y, d, s);
        r.Advance(y, d, s);
        l.Step();
        r.Step();
        if (y < clip.top || y >= clip.bottom)
            continue;
        const int64_t xl = l.x >> kFrac, xr = r.x >> kFrac;
        int64_t n = xr - xl;
        if (n <= 0)
            continue;
        int64_t du = 0, dv = 0;
        if (n >= 2) {
            // The source distance times 2^20 can pass 64 bits for far-off source corners.
            const __int128 span = static_cast<__int128>(n) * kOne - (mode == 0 ? kOne : 0);
            du = static_cast<int64_t>(static_cast<__int128>(l.u - r.u) * kOne / span);
            dv = static_cast<int64_t>(static_cast<__int128>(l.v - r.v) * kOne / span);
        }
        if (xl + n > clip.right)
            n -= xl + n - clip.right;
        if (n <= 0)
            continue;
        int64_t u = l.u, v = l.v, column = xl;
        // Columns left of the clip are stepped over without reading the source.
        if (column < clip.left) {
            const int64_t skip = std::min<int64_t>(clip.left - column, n);
            u -= du * skip;
            v -= dv * skip;
            column += skip;
        }
        uint32_t* row = dest.GetLine(y);
        for (; column < xl + n; ++column, u -= du, v -= dv) {
            const int64_t tu = u >> kFrac, tv = v >> kFrac;
            if (tu < 0 || tv < 0 || tu >= sw || tv >= sh)
                continue;  // outside the source: the pixel stays
            const uint32_t texel = src->GetLine(static_cast<int>(tv))[tu];
            if (keyed && texel == keyValue)
                continue;
            row[column] = texel;
        }
    }
    return 0;
}

namespace {

// (l, t), (r - 1, t), (l, b - 1), (r - 1, b - 1) when inset, else (l, t), (r, t), (l, b), (r, b).
std::array<POINT, 4> QuadOfRect(const RECT& rc, bool inset)
{
    const int32_t r = inset ? rc.right - 1 : rc.right, b = inset ? rc.bottom - 1 : rc.bottom;
    return {POINT{rc.left, rc.top}, POINT{r, rc.top}, POINT{rc.left, b}, POINT{r, b}};
}

}  // namespace

int CDIBSurfaceImpl::QuadMapKeyed(const CDIBSurface32* source, const POINT* sourceQuad, const POINT* destQuad,
                                  const RECT* clip, int mode)
{
    return QuadMapScan(*this, source, sourceQuad, destQuad, clip, mode, true);
}

int CDIBSurfaceImpl::QuadMapOpaque(const CDIBSurface32* source, const POINT* sourceQuad, const POINT* destQuad,
                                   const RECT* clip, int mode)
{
    return QuadMapScan(*this, source, sourceQuad, destQuad, clip, mode, false);
}

int CDIBSurfaceImpl::QuadMapKeyedFromRect(const CDIBSurface32* source, const RECT* sourceRect, const POINT* destQuad,
                                          const RECT* clip)
{
    if (!source)
        return 0;
    const auto quad = QuadOfRect(sourceRect ? *sourceRect : *source->GetImpl()->GetRect(), true);
    return QuadMapKeyed(source, quad.data(), destQuad, clip, 0);
}

int CDIBSurfaceImpl::QuadMapKeyedToRect(const CDIBSurface32* source, const POINT* sourceQuad, const RECT* destRect,
                                        const RECT* clip)
{
    const auto quad = QuadOfRect(destRect ? *destRect : m_Rect, true);
    return QuadMapKeyed(source, sourceQuad, quad.data(), clip, 1);
}

int CDIBSurfaceImpl::QuadMapOpaqueFromRect(const CDIBSurface32* source, const RECT* sourceRect, const POINT* destQuad,
                                           const RECT* clip)
{
    if (!source)
        return 0;
    const auto quad = QuadOfRect(sourceRect ? *sourceRect : *source->GetImpl()->GetRect(), false);
    return QuadMapOpaque(source, quad.data(), destQuad, clip, 0);
}

int CDIBSurfaceImpl::QuadMapOpaqueToRect(const CDIBSurface32* source, const POINT* sourceQuad, const RECT* destRect,
                                         const RECT* clip)
{
    const auto quad = QuadOfRect(destRect ? *destRect : m_Rect, false);
    return QuadMapOpaque(source, sourceQuad, quad.data(), clip, 1);
}
