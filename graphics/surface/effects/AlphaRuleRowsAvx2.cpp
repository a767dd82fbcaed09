// The per-pixel step of AlphaFromRule with AVX2: eight ramp lookups per gather.
#pragma GCC target("avx2")
#include <immintrin.h>

#include "graphics/surface/effects/AlphaRuleRows.h"

// Each lane's index is the rule pixel's low byte, so the gather reads only alpha[0..255]. A scale
// of 4 steps over whole uint32_t entries.
void AlphaRuleRowAvx2(uint32_t* row, const uint32_t* rule, int n, const uint32_t* alpha)
{
    int i = 0;
    const __m256i low = _mm256_set1_epi32(0xFF);
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    for (; i + 8 <= n; i += 8) {
        const __m256i index = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rule + i)), low);
        const __m256i a = _mm256_i32gather_epi32(reinterpret_cast<const int*>(alpha), index, 4);
        auto* p = reinterpret_cast<__m256i*>(row + i);
        _mm256_storeu_si256(p, _mm256_or_si256(_mm256_and_si256(_mm256_loadu_si256(p), colour), a));
    }
    // The last n % 8 pixels go through the scalar step, which gives the same results. That is
    // every pixel when n < 8.
    AlphaRuleRowScalar(row + i, rule + i, n - i, alpha);
}
