/*
 * Defines the 32 blit operations of TDIBBlitter through macros. Each one forwards to RunBlit with
 * its routine set, its operation and a mirror flag, so all of them share one walk. Each pair macro
 * makes a forward and a Mirror form from one name. The explicit instantiations at the end supply
 * the code that the header's extern template declarations point to.
 */
#include "graphics/surface/DIBBlitter.h"

#include "graphics/surface/BlitWalk.h"

// Plain form: both rates go to RunBlit as 0.
#define QLS_BLIT_DEF(name, op, mirror)                                                               \
    template <EBlitterSet Set>                                                                       \
    int TDIBBlitter<Set>::name(const CDIBSurface32* source, int x, int y, const RECT* sourceRect,    \
                               const int* size, RECT* clip)                                          \
    {                                                                                                \
        return RunBlit(*this, Set, EBlitOp::op, mirror, source, x, y, 0, 0, sourceRect, size, clip); \
    }
// Rate form: the caller's destination and source rates go through unchanged.
#define QLS_RATE_DEF(name, op, mirror)                                                                      \
    template <EBlitterSet Set>                                                                              \
    int TDIBBlitter<Set>::name(const CDIBSurface32* source, int x, int y, uint32_t destRate,                \
                               uint32_t sourceRate, const RECT* sourceRect, const int* size, RECT* clip)    \
    {                                                                                                       \
        return RunBlit(*this, Set, EBlitOp::op, mirror, source, x, y, destRate, sourceRate, sourceRect,     \
                       size, clip);                                                                         \
    }
// Token pasting names the mirrored twin, for example BlitKeyed becomes BlitKeyedMirror with mirror
// true.
#define QLS_BLIT_PAIR(name, op) QLS_BLIT_DEF(name, op, false) QLS_BLIT_DEF(name##Mirror, op, true)
#define QLS_RATE_PAIR(name, op) QLS_RATE_DEF(name, op, false) QLS_RATE_DEF(name##Mirror, op, true)

// There are 16 pairs, giving all 32 overrides declared in the header; leaving out a pair leaves
// those members undefined at link time.
QLS_BLIT_PAIR(BlitKeyed, BlitKeyed)
QLS_BLIT_PAIR(BlitOpaque, BlitOpaque)
QLS_BLIT_PAIR(BlendHalfKeyed, BlendHalfKeyed)
QLS_BLIT_PAIR(BlendHalf, BlendHalf)
QLS_RATE_PAIR(BlendKeyedRates, BlendKeyedRates)
QLS_RATE_PAIR(BlendOpaqueRates, BlendOpaqueRates)
QLS_BLIT_PAIR(AddKeyed, AddKeyed)
QLS_BLIT_PAIR(Add, Add)
QLS_BLIT_PAIR(SubKeyed, SubKeyed)
QLS_BLIT_PAIR(Sub, Sub)
QLS_BLIT_PAIR(CopyRGBKeyed, CopyRGBKeyed)
QLS_BLIT_PAIR(CopyRGB, CopyRGB)
QLS_RATE_PAIR(AlphaBlendRates, AlphaBlendRates)
QLS_BLIT_PAIR(AlphaBlit, AlphaBlit)
QLS_BLIT_PAIR(BlitKeyedKeepAlpha, BlitKeyedKeepAlpha)
QLS_BLIT_PAIR(BlitOpaqueKeepAlpha, BlitOpaqueKeepAlpha)

template class TDIBBlitter<EBlitterSet::Plain>;
// These two lines are the only place the Plain and MMX instantiations are emitted.
template class TDIBBlitter<EBlitterSet::MMX>;
