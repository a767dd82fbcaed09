// Rotation and scaling of a source rectangle about one of five origins, drawn through
// the quad mapper. Angles: 512 units per turn, positive counter-clockwise on screen.
#include <array>

#include "foundation/runtime/CosTable.h"
#include "foundation/runtime/MulDiv.h"
#include "graphics/surface/DIBSurface32.h"

namespace {

// The destination quad (top-left, top-right, bottom-left, bottom-right); false for an
// origin other than 0 (top-left), 1 (top-right), 2 (bottom-left), 3 (bottom-right), 4 (centre).
bool RotatedQuad(const CDIBSurface32* source, const RECT* sourceRect, int x, int y, int angle, int scale,
                 int origin, std::array<POINT, 4>& quad)
{
    int w = 0, h = 0;
    if (sourceRect) {
        w = sourceRect->right - sourceRect->left;
        h = sourceRect->bottom - sourceRect->top;
    } else {
        source->GetSize(&w, &h);
    }
    const int64_t sw = MulDiv(w, scale, 65536), sh = MulDiv(h, scale, 65536);
    static constexpr int kPivotX[5] = {0, 1, 0, 1, 2};  // 0 none, 1 whole, 2 half
    static constexpr int kPivotY[5] = {0, 0, 1, 1, 2};
    if (origin < 0 || origin > 4)
        return false;
    auto part = [](int64_t size, int which) { return which == 0 ? 0 : which == 1 ? size : size >> 1; };
    const int64_t px = x + part(sw, kPivotX[origin]), py = y + part(sh, kPivotY[origin]);

    BuildCosTable();
    // (-angle) mod 512 as a mask: never % of a negative number.
    const int64_t c = CosTable[(-angle) & 511], m = CosTable[(-angle - 128) & 511];
    const int64_t corners[4][2] = {{x, y}, {x + sw, y}, {x, y + sh}, {x + sw, y + sh}};
    for (int k = 0; k < 4; ++k) {
        const int64_t dx = corners[k][0] - px, dy = corners[k][1] - py;
        quad[static_cast<size_t>(k)] = POINT{static_cast<int32_t>(px + ((c * dx - m * dy) >> 16)),
                                             static_cast<int32_t>(py + ((c * dy + m * dx) >> 16))};
    }
    return true;
}

}  // namespace

int CDIBSurfaceImpl::RotateScaleKeyed(const CDIBSurface32* source, const RECT* sourceRect, int x, int y, int angle,
                                      int scale, int origin, const RECT* clip)
{
    std::array<POINT, 4> quad{};
    if (!source || !RotatedQuad(source, sourceRect, x, y, angle, scale, origin, quad))
        return 0;
    return QuadMapKeyedFromRect(source, sourceRect, quad.data(), clip);
}

int CDIBSurfaceImpl::RotateScaleOpaque(const CDIBSurface32* source, const RECT* sourceRect, int x, int y, int angle,
                                       int scale, int origin, const RECT* clip)
{
    std::array<POINT, 4> quad{};
    if (!source || !RotatedQuad(source, sourceRect, x, y, angle, scale, origin, quad))
        return 0;
    return QuadMapOpaqueFromRect(source, sourceRect, quad.data(), clip);
}
