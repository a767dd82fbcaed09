/*
 * Copies a rectangle of one image into a rectangle of another at a different size, and turns an
 * image into uniform blocks. ScaledCopy normalises both rectangles and clips the source to its
 * image, then the target to its own. Each cut moves the partner side in proportion to the
 * unclipped sizes. It hands the clipped pair to Bilinear or BoxAverage, which handle each of the
 * four bytes of a pixel on its own.
 */
#include "layers/cells/ScaledCopy.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "graphics/surface/DIBSurfaceImpl.h"

namespace {

// Turns a flipped rectangle the right way round, so the clipping can take a0 <= a1 and a copy
// never mirrors.
void Normalise(RECT& r)
{
    if (r.right < r.left)
        std::swap(r.left, r.right);
    if (r.bottom < r.top)
        std::swap(r.top, r.bottom);
}

// True when the rectangle has no area or lies wholly beyond the width x height image; a partial
// overlap is left to the clipping.
bool OutsideOrEmpty(const RECT& r, int width, int height)
{
    return r.right <= 0 || r.left >= width || r.bottom <= 0 || r.top >= height || r.right <= r.left ||
           r.bottom <= r.top;
}

// One side of a rectangle pair clipped: a cut of the first rectangle at a limit moves the
// matching side of the second by the cut scaled by other / own (whole sizes before clipping).
struct Span {
    std::int64_t a0, a1;   // the side being cut to [0, limit]
    std::int64_t b0, b1;   // its partner
};

// The moved amount is truncated by the integer division. Example: source [-10, 90) of own 100
// paired with target [0, 200) of other 200, limit 50: the start cut of 10 moves b0 by 20 and the
// end cut of 40 moves b1 by 80, giving source [0, 50) on target [20, 120).
void ClipSpan(Span& s, std::int64_t limit, std::int64_t own, std::int64_t other)
{
    if (s.a0 < 0) {
        s.b0 += (-s.a0) * other / own;
        s.a0 = 0;
    }
    if (s.a1 > limit) {
        s.b1 -= (s.a1 - limit) * other / own;
        s.a1 = limit;
    }
}

// Moves each byte of a toward b by f/256, with f in 0..255. Example: bytes 200 and 100 with f 64
// give 200 - (100 x 64 >> 8) = 175.
std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::int32_t f)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::int32_t ca = static_cast<std::int32_t>(a >> shift & 0xFF);
        const std::int32_t cb = static_cast<std::int32_t>(b >> shift & 0xFF);
        const std::int32_t c = ca - ((ca - cb) * f >> 8);
        out |= static_cast<std::uint32_t>(c & 0xFF) << shift;
    }
    return out;
}

// Samples the source at i x sw / tw for each column, and the same for rows, and mixes that pixel
// with its right and lower neighbours by the remainder scaled to 0..255. On the last source column
// or row the neighbour is the pixel itself, so no read passes the rectangle.
void Bilinear(const CDIBSurfaceImpl& src, const RECT& s, CDIBSurfaceImpl& dst, const RECT& t)
{
    const std::int64_t sw = s.right - s.left;
    const std::int64_t sh = s.bottom - s.top;
    const std::int64_t tw = t.right - t.left;
    const std::int64_t th = t.bottom - t.top;
    // Per target column: the source column and its weight, computed once.
    std::vector<std::int32_t> column(static_cast<std::size_t>(tw));
    std::vector<std::int32_t> right(static_cast<std::size_t>(tw));
    std::vector<std::int32_t> weight(static_cast<std::size_t>(tw));
    for (std::int64_t i = 0; i < tw; ++i) {
        const std::int64_t sx = i * sw / tw;
        column[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(s.left + sx);
        right[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(s.left + (sx < sw - 1 ? sx + 1 : sx));
        // Example: sw 3, tw 4, column 1: sx 0, remainder 3, weight 3 x 256 / 4 = 192, three
        // quarters of the way to the next column.
        weight[static_cast<std::size_t>(i)] = static_cast<std::int32_t>((i * sw % tw) * 256 / tw);
    }
    // Stepping by sh gives j x sh without a multiplication per row; sy and fy are its quotient and
    // scaled remainder by th.
    std::int64_t accumulator = 0;   // j x sh
    for (std::int64_t j = 0; j < th; ++j, accumulator += sh) {
        const std::int64_t sy = accumulator / th;
        const auto fy = static_cast<std::int32_t>((accumulator % th) * 256 / th);
        const std::uint32_t* upper = src.GetLine(static_cast<int>(s.top + sy));
        const std::uint32_t* lower = src.GetLine(static_cast<int>(s.top + (sy < sh - 1 ? sy + 1 : sy)));
        std::uint32_t* out = dst.GetLine(static_cast<int>(t.top + j)) + t.left;
        for (std::int64_t i = 0; i < tw; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const std::uint32_t top = Lerp(upper[column[k]], upper[right[k]], weight[k]);
            const std::uint32_t bottom = Lerp(lower[column[k]], lower[right[k]], weight[k]);
            out[i] = Lerp(top, bottom, fy);
        }
    }
}

// Averages, for each target pixel, the source box from its start edge up to the next one, so the
// boxes tile the source. Example: sw 5, tw 2: edges 0, 2, 5 give boxes of 2 and 3 columns.
void BoxAverage(const CDIBSurfaceImpl& src, const RECT& s, CDIBSurfaceImpl& dst, const RECT& t)
{
    const std::int64_t sw = s.right - s.left;
    const std::int64_t sh = s.bottom - s.top;
    const std::int64_t tw = t.right - t.left;
    const std::int64_t th = t.bottom - t.top;
    std::vector<std::int32_t> columnStart(static_cast<std::size_t>(tw + 1));
    for (std::int64_t i = 0; i <= tw; ++i)
        columnStart[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(s.left + i * sw / tw);
    // Four byte sums per target column, zeroed again for each target row.
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(tw) * 4);
    for (std::int64_t j = 0; j < th; ++j) {
        const std::int64_t y0 = s.top + j * sh / th;
        const std::int64_t y1 = s.top + (j + 1) * sh / th;
        std::fill(sums.begin(), sums.end(), 0);
        for (std::int64_t y = y0; y < y1; ++y) {
            const std::uint32_t* row = src.GetLine(static_cast<int>(y));
            for (std::int64_t i = 0; i < tw; ++i) {
                std::uint64_t* sum = &sums[static_cast<std::size_t>(i) * 4];
                for (std::int32_t x = columnStart[static_cast<std::size_t>(i)];
                     x < columnStart[static_cast<std::size_t>(i) + 1]; ++x) {
                    const std::uint32_t p = row[x];
                    sum[0] += p & 0xFF;
                    sum[1] += p >> 8 & 0xFF;
                    sum[2] += p >> 16 & 0xFF;
                    sum[3] += p >> 24;
                }
            }
        }
        std::uint32_t* out = dst.GetLine(static_cast<int>(t.top + j)) + t.left;
        for (std::int64_t i = 0; i < tw; ++i) {
            const std::uint64_t count = static_cast<std::uint64_t>(y1 - y0) *
                                        static_cast<std::uint64_t>(columnStart[static_cast<std::size_t>(i) + 1] -
                                                                   columnStart[static_cast<std::size_t>(i)]);
            const std::uint64_t* sum = &sums[static_cast<std::size_t>(i) * 4];
            std::uint32_t p = 0;
            // A box with no pixels writes 0 instead of dividing by zero.
            if (count > 0) {
                for (int c = 0; c < 4; ++c)
                    p |= static_cast<std::uint32_t>(sum[c] / count) << (8 * c);
            }
            out[i] = p;
        }
    }
}

} // namespace

bool ScaledCopy(const CDIBSurfaceImpl& source, RECT s, CDIBSurfaceImpl& target, RECT t, RECT& copied)
{
    if (!source.GetPixels() || !target.GetPixels())
        return false;
    Normalise(s);
    Normalise(t);
    const int sW = source.GetWidth();
    const int sH = source.GetHeight();
    const int tW = target.GetWidth();
    const int tH = target.GetHeight();
    if (OutsideOrEmpty(s, sW, sH) || OutsideOrEmpty(t, tW, tH))
        return false;
    // The proportion is that of the rectangles as given.
    const std::int64_t sw0 = std::int64_t{s.right} - s.left;
    const std::int64_t sh0 = std::int64_t{s.bottom} - s.top;
    const std::int64_t tw0 = std::int64_t{t.right} - t.left;
    const std::int64_t th0 = std::int64_t{t.bottom} - t.top;
    // The source is clipped first and the target follows it; then the roles swap, and the target
    // is clipped to its image while the source follows. Both passes scale by the unclipped sizes,
    // so the requested proportion is kept.
    Span x{s.left, s.right, t.left, t.right};
    Span y{s.top, s.bottom, t.top, t.bottom};
    ClipSpan(x, sW, sw0, tw0);
    ClipSpan(y, sH, sh0, th0);
    Span tx{x.b0, x.b1, x.a0, x.a1};
    Span ty{y.b0, y.b1, y.a0, y.a1};
    ClipSpan(tx, tW, tw0, sw0);
    ClipSpan(ty, tH, th0, sh0);
    s = RECT{static_cast<std::int32_t>(tx.b0), static_cast<std::int32_t>(ty.b0), static_cast<std::int32_t>(tx.b1),
             static_cast<std::int32_t>(ty.b1)};
    t = RECT{static_cast<std::int32_t>(tx.a0), static_cast<std::int32_t>(ty.a0), static_cast<std::int32_t>(tx.a1),
             static_cast<std::int32_t>(ty.a1)};
    // A cut can leave a side beyond its image again when the proportion rounds: test again.
    if (OutsideOrEmpty(s, sW, sH) || OutsideOrEmpty(t, tW, tH) || s.left < 0 || s.top < 0 || s.right > sW ||
        s.bottom > sH || t.left < 0 || t.top < 0 || t.right > tW || t.bottom > tH)
        return false;
    const std::int64_t sw = s.right - s.left;
    const std::int64_t sh = s.bottom - s.top;
    const std::int64_t tw = t.right - t.left;
    const std::int64_t th = t.bottom - t.top;
    // Box averaging is used only when both axes shrink to half or less, so each box spans at least
    // two source pixels per axis; any other scale uses bilinear sampling.
    if (sw < 2 * tw || sh < 2 * th)
        Bilinear(source, s, target, t);
    else
        BoxAverage(source, s, target, t);
    // Receives the target after clipping, which can be smaller than the one asked for.
    copied = t;
    return true;
}

// Blocks are tiled from the top-left corner, and those on the right and bottom edges are cut to
// what remains. Example: width 10, block 4 gives columns 0-3, 4-7 and 8-9.
void MosaicAverage(CDIBSurfaceImpl& image, int block)
{
    if (block < 2 || !image.GetPixels())
        return;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    for (int top = 0; top < height; top += block) {
        const int bottom = std::min(height, top + block);
        for (int left = 0; left < width; left += block) {
            const int right = std::min(width, left + block);
            std::uint64_t sum[4] = {};
            for (int y = top; y < bottom; ++y) {
                const std::uint32_t* row = image.GetLine(y);
                for (int x = left; x < right; ++x)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += row[x] >> (8 * c) & 0xFF;
            }
            // Never zero, since each block holds at least one pixel.
            const auto count = static_cast<std::uint64_t>(bottom - top) * static_cast<std::uint64_t>(right - left);
            std::uint32_t average = 0;
            for (int c = 0; c < 4; ++c)
                average |= static_cast<std::uint32_t>(sum[c] / count) << (8 * c);
            for (int y = top; y < bottom; ++y)
                std::fill(image.GetLine(y) + left, image.GetLine(y) + right, average);
        }
    }
}
