// Blit rows with SSE2 (four pixels per step); present on every x86-64 processor.
#include <cstring>
#include <utility>

#include "graphics/blit/BlitPixel.h"

#if defined(__x86_64__) || defined(__i386__)
#pragma GCC push_options
#pragma GCC target("sse2")
#include <emmintrin.h>

namespace {

struct VSse2 {
    using T = __m128i;
    // Four 32-bit pixels fill one 128-bit register.
    static constexpr int N = 4;
    // Unaligned forms, since rows are only 4-byte aligned, not 16.
    static T load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void store(uint32_t* p, T v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    // Shuffle 0x1B picks elements 3, 2, 1, 0, reversing the four pixels.
    static T reverse(T v) { return _mm_shuffle_epi32(v, 0x1B); }
    static T set1(uint32_t v) { return _mm_set1_epi32(int(v)); }
    static T set1_64(uint64_t v) { return _mm_set1_epi64x(int64_t(v)); }
    static T zero() { return _mm_setzero_si128(); }
    static T and_(T a, T b) { return _mm_and_si128(a, b); }
    static T or_(T a, T b) { return _mm_or_si128(a, b); }
    static T andnot(T a, T b) { return _mm_andnot_si128(a, b); }
    static T xor_(T a, T b) { return _mm_xor_si128(a, b); }
    static T add32(T a, T b) { return _mm_add_epi32(a, b); }
    static T srl32_1(T a) { return _mm_srli_epi32(a, 1); }
    static T cmpeq32(T a, T b) { return _mm_cmpeq_epi32(a, b); }
    // Saturating unsigned byte add and subtract keep each channel within 0..255.
    static T adds8(T a, T b) { return _mm_adds_epu8(a, b); }
    static T subs8(T a, T b) { return _mm_subs_epu8(a, b); }
    static T add8(T a, T b) { return _mm_add_epi8(a, b); }
    static T sub8(T a, T b) { return _mm_sub_epi8(a, b); }
    // Interleaving with zero widens the low two or the high two pixels to 16 bits per channel.
    static T lo16(T a) { return _mm_unpacklo_epi8(a, _mm_setzero_si128()); }
    static T hi16(T a) { return _mm_unpackhi_epi8(a, _mm_setzero_si128()); }
    // Unsigned saturating pack back to bytes, with the lo pixels first so pixel order is kept.
    static T pack16(T lo, T hi) { return _mm_packus_epi16(lo, hi); }
    static T mul16(T a, T b) { return _mm_mullo_epi16(a, b); }
    static T srl16_8(T a) { return _mm_srli_epi16(a, 8); }
    static T add16(T a, T b) { return _mm_add_epi16(a, b); }
    // 16-bit lanes wrap on overflow without saturating.
    static T sub16(T a, T b) { return _mm_sub_epi16(a, b); }
    static T cmpeq16(T a, T b) { return _mm_cmpeq_epi16(a, b); }
    // Shuffle 0xFF copies each widened pixel's alpha word into all four of its lanes.
    static T alpha16(T a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
};

}  // namespace

#include "graphics/blit/BlitVectorRows.inl"

namespace {
// Constant-initialised: no code of this instruction set runs before it is chosen.
constexpr SBlitRowTable g_Plain = MakeVectorTable<VSse2, false>();
constexpr SBlitRowTable g_Mmx = MakeVectorTable<VSse2, true>();
}  // namespace

#pragma GCC pop_options

const SBlitRowTable& GetSse2BlitRows(bool mmx) { return mmx ? g_Mmx : g_Plain; }
#else
// Off x86 an SSE2 request gets the scalar tables.
const SBlitRowTable& GetSse2BlitRows(bool mmx) { return GetScalarBlitRows(mmx); }
#endif
