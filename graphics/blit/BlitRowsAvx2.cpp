// Blit rows with AVX2 (eight pixels per step), used only where the processor has it.
#include <cstring>
#include <utility>

#include "graphics/blit/BlitPixel.h"

#if defined(__x86_64__) || defined(__i386__)
#pragma GCC push_options
#pragma GCC target("avx2")
#include <immintrin.h>

namespace {

// 256-bit unpack and pack work within 128-bit halves; widening then packing
// keeps pixel order.
struct VAvx2 {
    using T = __m256i;
    // Eight 32-bit pixels fill one 256-bit register.
    static constexpr int N = 8;
    // Unaligned load and store, because rows may start on any 4-byte boundary.
    static T load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void store(uint32_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    // A lane-crossing permute: the index list 7..0 reverses all eight pixels across both 128-bit
    // halves, which an in-half shuffle could not do.
    static T reverse(T v) { return _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0)); }
    static T set1(uint32_t v) { return _mm256_set1_epi32(int(v)); }
    static T set1_64(uint64_t v) { return _mm256_set1_epi64x(int64_t(v)); }
    static T zero() { return _mm256_setzero_si256(); }
    static T and_(T a, T b) { return _mm256_and_si256(a, b); }
    static T or_(T a, T b) { return _mm256_or_si256(a, b); }
    static T andnot(T a, T b) { return _mm256_andnot_si256(a, b); }
    static T xor_(T a, T b) { return _mm256_xor_si256(a, b); }
    static T add32(T a, T b) { return _mm256_add_epi32(a, b); }
    static T srl32_1(T a) { return _mm256_srli_epi32(a, 1); }
    static T cmpeq32(T a, T b) { return _mm256_cmpeq_epi32(a, b); }
    // Saturating unsigned byte add and subtract clamp each channel to 0..255.
    static T adds8(T a, T b) { return _mm256_adds_epu8(a, b); }
    static T subs8(T a, T b) { return _mm256_subs_epu8(a, b); }
    static T add8(T a, T b) { return _mm256_add_epi8(a, b); }
    static T sub8(T a, T b) { return _mm256_sub_epi8(a, b); }
    // Interleaving with zero widens bytes to 16-bit lanes; lo takes the low eight bytes of each
    // 128-bit half, and hi takes the high eight.
    static T lo16(T a) { return _mm256_unpacklo_epi8(a, _mm256_setzero_si256()); }
    static T hi16(T a) { return _mm256_unpackhi_epi8(a, _mm256_setzero_si256()); }
    // Unsigned saturating pack, so 16-bit lanes above 255 become 255.
    static T pack16(T lo, T hi) { return _mm256_packus_epi16(lo, hi); }
    // Keeps the low 16 bits of each product; a channel of at most 255 times a weight of at most
    // 256 is at most 65280, which fits.
    static T mul16(T a, T b) { return _mm256_mullo_epi16(a, b); }
    static T srl16_8(T a) { return _mm256_srli_epi16(a, 8); }
    static T add16(T a, T b) { return _mm256_add_epi16(a, b); }
    static T sub16(T a, T b) { return _mm256_sub_epi16(a, b); }
    static T cmpeq16(T a, T b) { return _mm256_cmpeq_epi16(a, b); }
    // Shuffle 0xFF copies word 3 of each group of four 16-bit lanes, the alpha of a widened pixel,
    // into all four lanes.
    static T alpha16(T a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xFF), 0xFF); }
};

}  // namespace

#include "graphics/blit/BlitVectorRows.inl"

namespace {
// Constant-initialised: no code of this instruction set runs before it is chosen.
constexpr SBlitRowTable g_Plain = MakeVectorTable<VAvx2, false>();
constexpr SBlitRowTable g_Mmx = MakeVectorTable<VAvx2, true>();
}  // namespace

#pragma GCC pop_options

const SBlitRowTable& GetAvx2BlitRows(bool mmx) { return mmx ? g_Mmx : g_Plain; }
#else
// Off x86 an AVX2 request gets the scalar tables.
const SBlitRowTable& GetAvx2BlitRows(bool mmx) { return GetScalarBlitRows(mmx); }
#endif
