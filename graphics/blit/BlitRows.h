#pragma once
// The sixteen pixel operations of the blits as row routines, one table per
// routine set and instruction set. A row routine combines n source pixels into
// n destination pixels; the mirrored form reads src[0], src[-1], ... src[-(n-1)].
// Rows may start on any 4-byte boundary.
#include <cstdint>

#include "graphics/blit/CPULevel.h"

enum class EBlitOp : uint8_t {
    BlitKeyed,
    BlitOpaque,
    BlendHalfKeyed,
    BlendHalf,
    BlendKeyedRates,
    BlendOpaqueRates,
    AddKeyed,
    Add,
    SubKeyed,
    Sub,
    CopyRGBKeyed,
    CopyRGB,
    AlphaBlendRates,
    AlphaBlit,
    BlitKeyedKeepAlpha,
    BlitOpaqueKeepAlpha,
};
constexpr int kBlitOpCount = 16;

// Per source alpha: 16-bit weights (blue, green, red, 0) of the source and of the destination.
struct SAlphaWeights {
    uint64_t source[256];
    uint64_t dest[256];
};

struct SBlitParams {
    uint32_t key = 0;         // the source's colour key, 0x00RRGGBB
    uint32_t destRate = 0;    // rate words 0x00RRGGBB (top byte ignored)
    uint32_t sourceRate = 0;
    const SAlphaWeights* weights = nullptr;  // AlphaBlendRates: the reference path's table
};

using BlitRowFn = void (*)(uint32_t* dst, const uint32_t* src, int n, const SBlitParams& params);

struct SBlitRowTable {
    BlitRowFn rows[2][kBlitOpCount];  // [mirrored][operation]
};

// Both sets compute the same weights: A' = A (256 for A = 255),
// source (A' * S) >> 8, destination 255 - ((A' * (255 - D)) >> 8).
void BuildAlphaWeights(SAlphaWeights& weights, uint32_t destRate, uint32_t sourceRate);

const SBlitRowTable& GetBlitRowTable(EBlitterSet set, ESimdPath path);

// One table per instruction set (each in its own file).
const SBlitRowTable& GetScalarBlitRows(bool mmx);
const SBlitRowTable& GetSse2BlitRows(bool mmx);
const SBlitRowTable& GetAvx2BlitRows(bool mmx);
