// AddColor and SubColor (both routine sets): every colour channel of the area plus or
// minus the colour word's channel, saturated at 255 and 0; alpha bytes stay. The
// colour's top byte is masked off, so both sets give the same results.
#include <emmintrin.h>

#include "graphics/surface/effects/EffectRect.h"
#include "graphics/surface/DIBBlitter.h"

namespace {

// Per-channel saturating add or subtract of a 0x00RRGGBB colour.
inline uint32_t AddSubPixel(uint32_t p, uint32_t color, bool subtract)
{
    uint32_t out = p & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((p >> shift) & 0xFF);
        const int b = static_cast<int>((color >> shift) & 0xFF);
        const int v = subtract ? (a > b ? a - b : 0) : (a + b > 255 ? 255 : a + b);
        out |= static_cast<uint32_t>(v) << shift;
    }
    return out;
}

void AddSubRow(uint32_t* row, int n, uint32_t color, bool subtract)
{
    int i = 0;
    if (GetSimdPath() != ESimdPath::Scalar) {
        // Four pixels per step; the alpha lane of the colour is 0, so alpha stays.
        const __m128i c = _mm_set1_epi32(static_cast<int>(color));
        for (; i + 4 <= n; i += 4) {
            auto* p = reinterpret_cast<__m128i*>(row + i);
            const __m128i v = _mm_loadu_si128(p);
            _mm_storeu_si128(p, subtract ? _mm_subs_epu8(v, c) : _mm_adds_epu8(v, c));
        }
    }
    for (; i < n; ++i)
        row[i] = AddSubPixel(row[i], color, subtract);
}

int AddSubColor(CDIBSurfaceImpl& surface, uint32_t color, const RECT* rect, bool subtract)
{
    if (rect && rect->right < rect->left)
        return 1;
    const EffectArea area = GetEffectArea(surface, rect);
    if (area.IsEmpty())
        return 1;
    color &= 0xFFFFFFu;
    ForEachAreaRow(surface, area, [&](uint32_t* row, int n) { AddSubRow(row, n, color, subtract); });
    return 0;
}

}  // namespace

int CDIBBlitterPlain::AddColor(uint32_t color, const RECT* rect) { return AddSubColor(*this, color, rect, false); }
int CDIBBlitterPlain::SubColor(uint32_t color, const RECT* rect) { return AddSubColor(*this, color, rect, true); }
int CDIBBlitterMMX::AddColor(uint32_t color, const RECT* rect) { return AddSubColor(*this, color, rect, false); }
int CDIBBlitterMMX::SubColor(uint32_t color, const RECT* rect) { return AddSubColor(*this, color, rect, true); }
