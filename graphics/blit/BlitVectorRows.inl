// Vector row routines, written once over an instruction-set trait V and
// included by one file per instruction set (each compiled for that set).
// V gives: T, N (pixels per vector), load/store (unaligned), reverse, set1,
// set1_64, zero, and_, or_, andnot (~a & b), xor_, add32, srl32_1, cmpeq32,
// adds8, subs8, add8, sub8, lo16/hi16 (bytes widened), pack16 (saturating),
// mul16, srl16_8, add16, sub16, cmpeq16 and alpha16 (alpha lane broadcast per pixel).
// Everything has internal linkage: the same names exist once per instruction set.
//
// Requires before inclusion: <cstring>, "graphics/blit/BlitPixel.h" and the trait.

namespace {

template <class V>
struct TBlitConsts {
    using T = typename V::T;
    explicit TBlitConsts(const SBlitParams& p)
        : key(V::set1(p.key)),
          rgb(V::set1(0x00FFFFFFu)),
          alpha(V::set1(0xFF000000u)),
          half(V::set1(0x007F7F7Fu)),
          sourceRate(V::set1_64(blitpixel::RateLanes(p.sourceRate))),
          destRate(V::set1_64(blitpixel::RateLanes(p.destRate))),
          colorLanes(V::set1_64(0x0000FFFFFFFFFFFFull)),
          w255(V::set1_64(0x00FF00FF00FF00FFull)),
          w256(V::set1_64(0x0100010001000100ull)),
          destRest(V::set1_64(blitpixel::RateLanes(~p.destRate & 0xFFFFFF)))
    {
    }
    T key, rgb, alpha, half, sourceRate, destRate, colorLanes, w255, w256;
    T destRest;  // 255 - D per channel, 0 in the alpha lane
};

// Per channel min(255, (s * sw >> 8) + (d * dw >> 8)), shifting each product before the sum.
template <class V>
inline typename V::T Weigh(typename V::T s, typename V::T d, typename V::T swLo, typename V::T swHi,
                           typename V::T dwLo, typename V::T dwHi)
{
    const auto lo = V::add16(V::srl16_8(V::mul16(V::lo16(s), swLo)), V::srl16_8(V::mul16(V::lo16(d), dwLo)));
    const auto hi = V::add16(V::srl16_8(V::mul16(V::hi16(s), swHi)), V::srl16_8(V::mul16(V::hi16(d), dwHi)));
    return V::pack16(lo, hi);
}

// Source weight A (256 for A = 255); destination 256 - that (MMX set) or
// 255 - A with 256 for A = 0 (plain set). Alpha lanes weigh 0.
template <class V, bool Mmx>
inline void AlphaBlitWeights(typename V::T wide, const TBlitConsts<V>& c, typename V::T& sw, typename V::T& dw)
{
    const auto a = V::alpha16(wide);
    sw = V::and_(V::sub16(a, V::cmpeq16(a, c.w255)), c.colorLanes);
    if constexpr (Mmx)
        dw = V::and_(V::sub16(c.w256, sw), c.colorLanes);
    else
        dw = V::and_(V::sub16(V::sub16(c.w255, a), V::cmpeq16(a, V::zero())), c.colorLanes);
}

template <class V>
inline typename V::T Keep(typename V::T mask, typename V::T d, typename V::T r)
{
    return V::or_(V::and_(mask, d), V::andnot(mask, r));
}

template <class V, EBlitOp Op, bool Mmx>
inline typename V::T VectorOp(typename V::T s, typename V::T d, const TBlitConsts<V>& c)
{
    using T = typename V::T;
    constexpr bool keyed = Op == EBlitOp::BlitKeyed || Op == EBlitOp::BlendHalfKeyed ||
                           Op == EBlitOp::BlendKeyedRates || Op == EBlitOp::AddKeyed || Op == EBlitOp::SubKeyed ||
                           Op == EBlitOp::BlitKeyedKeepAlpha;
    T r;
    switch (Op) {
    case EBlitOp::BlitKeyed:
    case EBlitOp::BlitOpaque: r = s; break;
    case EBlitOp::BlendHalfKeyed:
    case EBlitOp::BlendHalf: r = V::add32(V::and_(s, d), V::and_(V::srl32_1(V::xor_(s, d)), c.half)); break;
    case EBlitOp::BlendKeyedRates:
    case EBlitOp::BlendOpaqueRates: r = Weigh<V>(s, d, c.sourceRate, c.sourceRate, c.destRate, c.destRate); break;
    case EBlitOp::AddKeyed:
    case EBlitOp::Add:
        r = V::adds8(s, d);
        if constexpr (!Mmx)
            r = V::or_(V::and_(r, c.rgb), V::and_(V::add8(s, d), c.alpha));
        break;
    case EBlitOp::SubKeyed:
    case EBlitOp::Sub:
        r = V::subs8(d, s);
        if constexpr (!Mmx)
            r = V::or_(V::and_(r, c.rgb), V::and_(V::sub8(d, s), c.alpha));
        break;
    case EBlitOp::CopyRGBKeyed: {
        const T rgb = V::and_(s, c.rgb);
        return Keep<V>(V::cmpeq32(rgb, c.key), d, rgb);
    }
    case EBlitOp::CopyRGB: r = V::and_(s, c.rgb); break;
    case EBlitOp::AlphaBlendRates: {
        // The weight table's formula, computed per pixel: source (A' * S) >> 8,
        // destination 255 - ((A' * (255 - D)) >> 8), A' = A or 256 for A = 255.
        auto weights = [&](T wide, T& sw, T& dw) {
            const T a = V::alpha16(wide);
            const T a1 = V::sub16(a, V::cmpeq16(a, c.w255));
            sw = V::srl16_8(V::mul16(a1, c.sourceRate));
            dw = V::and_(V::sub16(c.w255, V::srl16_8(V::mul16(a1, c.destRest))), c.colorLanes);
        };
        T swLo, dwLo, swHi, dwHi;
        weights(V::lo16(s), swLo, dwLo);
        weights(V::hi16(s), swHi, dwHi);
        r = Weigh<V>(s, d, swLo, swHi, dwLo, dwHi);
        break;
    }
    case EBlitOp::AlphaBlit: {
        T swLo, dwLo, swHi, dwHi;
        AlphaBlitWeights<V, Mmx>(V::lo16(s), c, swLo, dwLo);
        AlphaBlitWeights<V, Mmx>(V::hi16(s), c, swHi, dwHi);
        r = Weigh<V>(s, d, swLo, swHi, dwLo, dwHi);
        break;
    }
    case EBlitOp::BlitKeyedKeepAlpha:
    case EBlitOp::BlitOpaqueKeepAlpha: r = V::or_(V::and_(s, c.rgb), V::and_(d, c.alpha)); break;
    }
    if constexpr (keyed)
        r = Keep<V>(V::cmpeq32(s, c.key), d, r);
    return r;
}

template <class V, EBlitOp Op, bool Mmx, bool Mirror>
void VectorRow(uint32_t* dst, const uint32_t* src, int n, const SBlitParams& p)
{
    if constexpr (Op == EBlitOp::BlitOpaque && !Mirror) {
        std::memmove(dst, src, static_cast<size_t>(n) * 4);
    } else {
        int i = 0;
        if (n >= V::N) {  // short rows (small blits) skip the constants
            const TBlitConsts<V> c(p);
            for (; i + V::N <= n; i += V::N) {
                const auto s = Mirror ? V::reverse(V::load(src - i - (V::N - 1))) : V::load(src + i);
                V::store(dst + i, VectorOp<V, Op, Mmx>(s, V::load(dst + i), c));
            }
        }
        for (; i < n; ++i)
            dst[i] = blitpixel::Apply<Op, Mmx>(Mirror ? src[-i] : src[i], dst[i], p);
    }
}

template <class V, bool Mmx, bool Mirror, size_t... I>
constexpr void FillVectorRows(BlitRowFn* rows, std::index_sequence<I...>)
{
    ((rows[I] = &VectorRow<V, EBlitOp(I), Mmx, Mirror>), ...);
}

template <class V, bool Mmx>
constexpr SBlitRowTable MakeVectorTable()
{
    SBlitRowTable table{};
    FillVectorRows<V, Mmx, false>(table.rows[0], std::make_index_sequence<kBlitOpCount>());
    FillVectorRows<V, Mmx, true>(table.rows[1], std::make_index_sequence<kBlitOpCount>());
    return table;
}

}  // namespace
