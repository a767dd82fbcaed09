#pragma once
// One pixel of each blit operation, written channel by channel: the reference
// that the vector rows must match, and their tail for leftover pixels.
// Mmx selects the results of the MMX routine set (saturating alpha in Add / Sub,
// destination weight 256 - A in AlphaBlit).
#include <algorithm>
#include <cstdint>

#include "graphics/blit/BlitRows.h"

namespace blitpixel {
// Internal linkage: the vector files include this with other target options.
namespace {

inline uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }

// min(255, (s * sw >> 8) + (d * dw >> 8)); each product is shifted before the sum.
inline uint32_t Weigh(uint32_t s, uint32_t sw, uint32_t d, uint32_t dw)
{
    return std::min<uint32_t>(255, ((s * sw) >> 8) + ((d * dw) >> 8));
}

inline uint32_t WeighPixel(uint32_t s, uint32_t d, uint64_t sw, uint64_t dw)
{
    uint32_t r = 0;
    for (int c = 0; c < 3; ++c) {
        const uint32_t swc = uint32_t(sw >> (16 * c)) & 0xFFFF;
        const uint32_t dwc = uint32_t(dw >> (16 * c)) & 0xFFFF;
        r |= Weigh(Channel(s, 8 * c), swc, Channel(d, 8 * c), dwc) << (8 * c);
    }
    return r;  // alpha 0
}

// Rate bytes (blue, green, red) widened to 16-bit lanes, alpha lane 0.
inline uint64_t RateLanes(uint32_t rate)
{
    return uint64_t(rate & 0xFF) | (uint64_t((rate >> 8) & 0xFF) << 16) | (uint64_t((rate >> 16) & 0xFF) << 32);
}

inline uint64_t Splat3(uint32_t w) { return uint64_t(w) | (uint64_t(w) << 16) | (uint64_t(w) << 32); }

inline uint32_t AddPixel(uint32_t s, uint32_t d, bool mmx)
{
    uint32_t r = 0;
    for (int c = 0; c < 4; ++c) {
        const uint32_t sum = Channel(s, 8 * c) + Channel(d, 8 * c);
        r |= ((c < 3 || mmx) ? std::min<uint32_t>(255, sum) : (sum & 0xFF)) << (8 * c);
    }
    return r;
}

inline uint32_t SubPixel(uint32_t s, uint32_t d, bool mmx)
{
    uint32_t r = 0;
    for (int c = 0; c < 4; ++c) {
        const int diff = int(Channel(d, 8 * c)) - int(Channel(s, 8 * c));
        r |= uint32_t((c < 3 || mmx) ? std::max(0, diff) : (diff & 0xFF)) << (8 * c);
    }
    return r;
}

inline uint32_t AlphaBlitPixel(uint32_t s, uint32_t d, bool mmx)
{
    const uint32_t a = s >> 24;
    const uint32_t sw = a == 255 ? 256 : a;
    const uint32_t dw = mmx ? 256 - sw : (a == 0 ? 256 : a == 255 ? 0 : 255 - a);
    return WeighPixel(s, d, Splat3(sw), Splat3(dw));
}

// With a weight table (the reference path builds one per call) its entry; else
// the same weights computed for this pixel.
inline uint32_t AlphaRatesPixel(uint32_t s, uint32_t d, const SBlitParams& p)
{
    const uint32_t a = s >> 24;
    if (p.weights)
        return WeighPixel(s, d, p.weights->source[a], p.weights->dest[a]);
    const uint32_t a1 = a == 255 ? 256 : a;
    uint64_t sw = 0, dw = 0;
    for (int c = 0; c < 3; ++c) {
        sw |= uint64_t((a1 * Channel(p.sourceRate, 8 * c)) >> 8) << (16 * c);
        dw |= uint64_t(255 - ((a1 * (255 - Channel(p.destRate, 8 * c))) >> 8)) << (16 * c);
    }
    return WeighPixel(s, d, sw, dw);
}

template <EBlitOp Op, bool Mmx>
inline uint32_t Apply(uint32_t s, uint32_t d, const SBlitParams& p)
{
    switch (Op) {
    case EBlitOp::BlitKeyed: return s == p.key ? d : s;
    case EBlitOp::BlitOpaque: return s;
    case EBlitOp::BlendHalfKeyed:
        if (s == p.key)
            return d;
        [[fallthrough]];
    case EBlitOp::BlendHalf: return (s & d) + (((s ^ d) >> 1) & 0x7F7F7F);
    case EBlitOp::BlendKeyedRates:
        if (s == p.key)
            return d;
        [[fallthrough]];
    case EBlitOp::BlendOpaqueRates: return WeighPixel(s, d, RateLanes(p.sourceRate), RateLanes(p.destRate));
    case EBlitOp::AddKeyed:
        if (s == p.key)
            return d;
        [[fallthrough]];
    case EBlitOp::Add: return AddPixel(s, d, Mmx);
    case EBlitOp::SubKeyed:
        if (s == p.key)
            return d;
        [[fallthrough]];
    case EBlitOp::Sub: return SubPixel(s, d, Mmx);
    case EBlitOp::CopyRGBKeyed:
        if ((s & 0xFFFFFF) == p.key)
            return d;
        [[fallthrough]];
    case EBlitOp::CopyRGB: return s & 0xFFFFFF;
    case EBlitOp::AlphaBlendRates: return AlphaRatesPixel(s, d, p);
    case EBlitOp::AlphaBlit: return AlphaBlitPixel(s, d, Mmx);
    case EBlitOp::BlitKeyedKeepAlpha:
        if (s == p.key)
            return d;
        [[fallthrough]];
    case EBlitOp::BlitOpaqueKeepAlpha: return (s & 0xFFFFFF) | (d & 0xFF000000);
    }
    return d;
}

}  // namespace
}  // namespace blitpixel
