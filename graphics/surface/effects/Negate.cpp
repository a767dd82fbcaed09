// Negate and InvertAlpha: XOR of the colour channels or of the alpha byte.
#include <emmintrin.h>

#include "graphics/surface/effects/EffectRect.h"

namespace {

// Both effects XOR each pixel of the area with a mask, so applying the same one twice restores the
// pixels.
void XorArea(const CDIBSurfaceImpl& surface, const RECT* rect, uint32_t mask)
{
    const bool vector = GetSimdPath() != ESimdPath::Scalar;
    // The mask fills all four lanes, so each 128-bit step XORs four pixels. The scalar loop
    // finishes the rest.
    const __m128i m = _mm_set1_epi32(static_cast<int>(mask));
    ForEachAreaRow(surface, GetEffectArea(surface, rect), [&](uint32_t* row, int n) {
        int i = 0;
        if (vector) {
            for (; i + 4 <= n; i += 4) {
                auto* p = reinterpret_cast<__m128i*>(row + i);
                _mm_storeu_si128(p, _mm_xor_si128(_mm_loadu_si128(p), m));
            }
        }
        for (; i < n; ++i)
            row[i] ^= mask;
    });
}

}  // namespace

int CDIBSurfaceImpl::Negate(const RECT* rect)
{
    // The mask's alpha bits are 0, so alpha stays: 0x80102030 becomes 0x80EFDFCF.
    XorArea(*this, rect, 0x00FFFFFFu);
    return 0;
}

int CDIBSurfaceImpl::InvertAlpha(const RECT* rect)
{
    XorArea(*this, rect, 0xFF000000u);
    return 0;
}
