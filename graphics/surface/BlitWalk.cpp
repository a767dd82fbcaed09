#include "graphics/surface/BlitWalk.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/surface/DIBSurface32.h"

namespace {

// The reference path proves that no read leaves the source rectangle or the source
// (reads into the alignment padding would pass unnoticed by the address checker).
void CheckRead(bool inside, const char* what)
{
    if (!inside) {
        std::fprintf(stderr, "blit read outside the source: %s\n", what);
        std::abort();
    }
}

bool Overlaps(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void SameSizeRows(CDIBSurfaceImpl& dest, const RECT& s, const RECT& d, BlitRowFn row, bool mirror,
                  const SBlitParams& params, const uint32_t* const* lines, int rowOffset, int columnOffset)
{
    const int width = d.right - d.left;
    for (int r = 0, height = d.bottom - d.top; r < height; ++r) {
        const uint32_t* line = lines[s.top + r - rowOffset];
        const uint32_t* first = mirror ? line + (s.right - 1 - columnOffset) : line + (s.left - columnOffset);
        row(dest.GetLine(d.top + r) + d.left, first, width, params);
    }
}

// Same surface with overlapping areas: read from a copy, as memmove would.
[[gnu::noinline]] void SameSizeFromCopy(CDIBSurfaceImpl& dest, const RECT& s, const RECT& d, BlitRowFn row,
                                        bool mirror, const SBlitParams& params)
{
    const int width = s.right - s.left;
    const int height = s.bottom - s.top;
    thread_local std::vector<uint32_t> scratch;
    thread_local std::vector<const uint32_t*> lines;
    scratch.resize(size_t(width) * size_t(height));
    lines.resize(size_t(height));
    for (int r = 0; r < height; ++r) {
        uint32_t* copy = &scratch[size_t(r) * size_t(width)];
        std::memcpy(copy, dest.GetLine(s.top + r) + s.left, size_t(width) * 4);
        lines[size_t(r)] = copy;
    }
    SameSizeRows(dest, s, d, row, mirror, params, lines.data(), s.top, s.left);
}

void WalkSameSize(CDIBSurfaceImpl& dest, const CDIBSurfaceImpl& src, BlitRowFn row, bool mirror,
                  const SBlitParams& params, bool check)
{
    const RECT& s = dest.m_SrcRect;
    const RECT& d = dest.m_DstRect;
    if (check) {
        CheckRead(s.right - s.left == d.right - d.left && s.bottom - s.top == d.bottom - d.top, "size");
        CheckRead(s.left >= 0 && s.top >= 0 && s.right <= src.GetWidth() && s.bottom <= src.GetHeight(), "area");
    }
    if (&src == &dest && Overlaps(s, d))
        SameSizeFromCopy(dest, s, d, row, mirror, params);
    else
        SameSizeRows(dest, s, d, row, mirror, params, src.m_Lines.Get(), 0, 0);
}

// Unsigned 32-bit error step: a carry out of 32 bits moves one more pixel.
inline bool Step(uint32_t& err, uint32_t frac, uint32_t div)
{
    const uint32_t sum = err + frac;
    const bool carry = sum < err;
    err = carry ? sum - div : sum;
    return carry;
}

void WalkStretched(CDIBSurfaceImpl& dest, const CDIBSurfaceImpl& src, BlitRowFn row, bool mirror, bool direct,
                   const SBlitParams& params, bool check)
{
    const RECT s = dest.m_SrcRect;
    const RECT d = dest.m_DstRect;
    const int width = d.right - d.left;
    const int64_t srcW = src.GetWidth();
    const int64_t srcH = src.GetHeight();
    // Pixels whose source lies outside the source (or the rectangle) stay untouched.
    const int64_t colLo = std::max<int64_t>(s.left, 0);
    const int64_t colHi = std::min<int64_t>(s.right, srcW);
    const int64_t rowLo = std::max<int64_t>(s.top, 0);
    const int64_t rowHi = std::min<int64_t>(s.bottom, srcH);

    // The column walk restarts identically in every row: do it once. Columns are
    // monotonic, so the readable ones form one run [first, last).
    thread_local std::vector<int32_t> columns;  // grows to the widest blit, then stays
    columns.resize(size_t(width));
    int first = width, last = 0;
    {
        int64_t col = mirror ? s.right : s.left;
        uint32_t errX = uint32_t(dest.m_ErrX);
        for (int i = 0; i < width; ++i) {
            // Mirrored, the pixel left of the position; clamped to the rectangle's first column.
            const int64_t c = mirror ? std::max<int64_t>(col - 1, s.left) : col;
            if (c >= colLo && c < colHi) {
                first = std::min(first, i);
                last = i + 1;
            }
            columns[size_t(i)] = int32_t(std::clamp<int64_t>(c, colLo, std::max(colLo, colHi - 1)));
            const bool carry = Step(errX, uint32_t(dest.m_FracX), uint32_t(dest.m_DivX));
            const int64_t move = int64_t(dest.m_StepX) + (carry ? 1 : 0);
            col += mirror ? -move : move;
        }
    }
    if (check)
        for (int i = first; i < last; ++i)
            CheckRead(columns[size_t(i)] >= s.left && columns[size_t(i)] < s.right && columns[size_t(i)] >= 0 &&
                          columns[size_t(i)] < srcW,
                      "stretched column");
    if (first >= last)
        return;
    const int32_t* cols = columns.data();

    constexpr int kChunk = 256;
    uint32_t gathered[kChunk];
    int64_t srcRow = s.top;
    uint32_t errY = uint32_t(dest.m_ErrY);
    for (int y = d.top; y < d.bottom; ++y) {
        // The mirrored set-up's half-pixel phase can step one row below the rectangle.
        const int64_t rowIndex = mirror ? std::min<int64_t>(srcRow, s.bottom - 1) : srcRow;
        if (rowIndex >= rowLo && rowIndex < rowHi) {
            const uint32_t* line = src.GetLine(int(rowIndex));
            uint32_t* out = dest.GetLine(y) + d.left;
            if (direct) {  // a plain copy writes the gathered pixels straight
                for (int i = first; i < last; ++i)
                    out[i] = line[cols[i]];
            } else {
                for (int i = first; i < last; i += kChunk) {
                    const int n = std::min(kChunk, last - i);
                    for (int k = 0; k < n; ++k)
                        gathered[k] = line[cols[i + k]];
                    row(out + i, gathered, n, params);
                }
            }
        }
        const bool carry = Step(errY, uint32_t(dest.m_FracY), uint32_t(dest.m_DivY));
        srcRow += int64_t(dest.m_StepY) + (carry ? 1 : 0);
    }
}

void Walk(CDIBSurfaceImpl& dest, const CDIBSurfaceImpl& src, const SBlitRowTable& table, EBlitOp op, bool mirror,
          const SBlitParams& params, bool check)
{
    const int index = static_cast<int>(op);
    if (dest.m_SameSize)
        WalkSameSize(dest, src, table.rows[mirror ? 1 : 0][index], mirror, params, check);
    else  // gathered pixels are already in destination order
        WalkStretched(dest, src, table.rows[0][index], mirror, op == EBlitOp::BlitOpaque, params, check);
}

// The reference AlphaBlendRates looks its weights up in a table built for the call.
[[gnu::noinline]] int RunWithWeightTable(CDIBSurfaceImpl& dest, const CDIBSurfaceImpl& src,
                                         const SBlitRowTable& table, bool mirror, SBlitParams params, bool check)
{
    SAlphaWeights weights;
    BuildAlphaWeights(weights, params.destRate, params.sourceRate);
    params.weights = &weights;
    Walk(dest, src, table, EBlitOp::AlphaBlendRates, mirror, params, check);
    return 0;
}

}  // namespace

int RunBlit(CDIBSurfaceImpl& dest, EBlitterSet set, EBlitOp op, bool mirror, const CDIBSurface32* source,
            int x, int y, uint32_t destRate, uint32_t sourceRate, const RECT* sourceRect, const int* size,
            RECT* clip)
{
    const int nothing = mirror ? dest.ClipBlitMirror(source, x, y, sourceRect, size, clip)
                               : dest.ClipBlit(source, x, y, sourceRect, size, clip);
    if (nothing)
        return 0;
    const CDIBSurfaceImpl& src = *source->GetImpl();
    const ESimdPath path = GetSimdPath();
    const SBlitRowTable& table = GetBlitRowTable(set, path);

    SBlitParams params;
    params.key = src.GetColorKey();
    params.destRate = destRate;
    params.sourceRate = sourceRate;
    const bool check = path == ESimdPath::Scalar;
    if (check && op == EBlitOp::AlphaBlendRates)
        return RunWithWeightTable(dest, src, table, mirror, params, check);
    Walk(dest, src, table, op, mirror, params, check);
    return 0;
}
