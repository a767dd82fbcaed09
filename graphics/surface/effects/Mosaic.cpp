// Mosaic: the area cut into n x n blocks from its top-left corner (cut at its right
// and bottom), every pixel of a block taking its top-left pixel's whole value.
#include <algorithm>

#include "graphics/surface/effects/EffectRect.h"

int CDIBSurfaceImpl::Mosaic(int blockSize, const RECT* rect)
{
    // A size of 0 or less (game data can give one) is refused, not looped over.
    if (blockSize <= 0)
        return -2;
    const EffectArea area = GetEffectArea(*this, rect);
    if (area.IsEmpty() || blockSize == 1)
        return 0;  // blocks of one pixel already hold their top-left value
    const RECT& a = area.rect;
    for (int by = a.top; by < a.bottom; by += blockSize) {
        const int rows = std::min(blockSize, a.bottom - by);
        uint32_t* first = GetLine(by);
        // The block row's first line, then copies of it.
        for (int bx = a.left; bx < a.right; bx += blockSize)
            std::fill_n(first + bx, std::min(blockSize, a.right - bx), first[bx]);
        for (int y = by + 1; y < by + rows; ++y)
            std::copy(first + a.left, first + a.right, GetLine(y) + a.left);
    }
    return 0;
}
