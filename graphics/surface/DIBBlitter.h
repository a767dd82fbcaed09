/*
 * TDIBBlitter is a CDIBSurfaceImpl whose 32 blit overrides are declared by two macros, one for
 * each argument shape; the template argument chooses the routine set handed down to the walk. The
 * extern template declarations keep the code of both instantiations in DIBBlitter.cpp. Two final
 * classes, one per set, add AddColor and SubColor, the last pure virtuals, so only these two
 * classes can be created.
 */
#pragma once
// The two concrete surface implementations: they differ only in the results of
// their blit routines (see CPULevel.h) and in AddColor / SubColor.
#include "graphics/surface/DIBSurfaceImpl.h"

// Operations 1-32 for one routine set; the walk is BlitWalk beside it, the pixel rows live
// in graphics/blit/.
template <EBlitterSet Set>
class TDIBBlitter : public CDIBSurfaceImpl {
public:
    // Gives code that holds the type the set it was built for.
    static constexpr EBlitterSet kSet = Set;

// Declared override, so any drift from the base signature fails to compile.
#define QLS_BLIT_DECL(name) \
    int name(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size, RECT* clip) override;
#define QLS_RATE_DECL(name) \
    int name(const CDIBSurface32* source, int x, int y, uint32_t destRate, uint32_t sourceRate, \
             const RECT* sourceRect, const int* size, RECT* clip) override;
    QLS_BLIT_DECL(BlitKeyed)
    QLS_BLIT_DECL(BlitOpaque)
    QLS_BLIT_DECL(BlendHalfKeyed)
    QLS_BLIT_DECL(BlendHalf)
    QLS_RATE_DECL(BlendKeyedRates)
    QLS_RATE_DECL(BlendOpaqueRates)
    QLS_BLIT_DECL(AddKeyed)
    QLS_BLIT_DECL(Add)
    QLS_BLIT_DECL(SubKeyed)
    QLS_BLIT_DECL(Sub)
    QLS_BLIT_DECL(CopyRGBKeyed)
    QLS_BLIT_DECL(CopyRGB)
    QLS_RATE_DECL(AlphaBlendRates)
    QLS_BLIT_DECL(AlphaBlit)
    QLS_BLIT_DECL(BlitKeyedKeepAlpha)
    QLS_BLIT_DECL(BlitOpaqueKeepAlpha)
    QLS_BLIT_DECL(BlitKeyedMirror)
    QLS_BLIT_DECL(BlitOpaqueMirror)
    QLS_BLIT_DECL(BlendHalfKeyedMirror)
    QLS_BLIT_DECL(BlendHalfMirror)
    QLS_RATE_DECL(BlendKeyedRatesMirror)
    QLS_RATE_DECL(BlendOpaqueRatesMirror)
    QLS_BLIT_DECL(AddKeyedMirror)
    QLS_BLIT_DECL(AddMirror)
    QLS_BLIT_DECL(SubKeyedMirror)
    QLS_BLIT_DECL(SubMirror)
    QLS_BLIT_DECL(CopyRGBKeyedMirror)
    QLS_BLIT_DECL(CopyRGBMirror)
    QLS_RATE_DECL(AlphaBlendRatesMirror)
    QLS_BLIT_DECL(AlphaBlitMirror)
    QLS_BLIT_DECL(BlitKeyedKeepAlphaMirror)
    QLS_BLIT_DECL(BlitOpaqueKeepAlphaMirror)
#undef QLS_BLIT_DECL
#undef QLS_RATE_DECL
};

// Stops every file that includes this header from instantiating the templates itself.
extern template class TDIBBlitter<EBlitterSet::Plain>;
extern template class TDIBBlitter<EBlitterSet::MMX>;

// The concrete surface implementation that NewImpl in DIBSurface32.cpp picks for the plain set.
class CDIBBlitterPlain final : public TDIBBlitter<EBlitterSet::Plain> {
public:
    // 49-50, plain set (graphics/surface/effects/).
    int AddColor(uint32_t color, const RECT* rect) override;
    int SubColor(uint32_t color, const RECT* rect) override;
};

// Picked for any set other than Plain.
class CDIBBlitterMMX final : public TDIBBlitter<EBlitterSet::MMX> {
public:
    // 49-50, MMX set (graphics/surface/effects/).
    int AddColor(uint32_t color, const RECT* rect) override;
    int SubColor(uint32_t color, const RECT* rect) override;
};
