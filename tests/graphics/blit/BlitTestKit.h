/*
 * Provides the shared pieces of the blit tests. These are the (routine set, instruction set) modes
 * to parameterise over, a guard that forces one mode through process-wide overrides and restores
 * Auto, a helper that fills a new CDIBSurface32 from a pixel function, and pixel readers. It also
 * supplies a table of the 32 blit routines as member pointers, callable by index. A test creates
 * its ScopedBlitMode before making surfaces or running blits. In the table, entry i + 16 is the
 * mirrored form of entry i.
 */
#pragma once
// Helpers of the blit tests: routine set and instruction set selection, surfaces
// from generator functions, pixel access.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/surface/DIBSurface32.h"

struct BlitMode {
    EBlitterSet set;
    ESimdPath path;
};

inline std::string ModeName(const BlitMode& m)
{
    // AllModes yields only explicit sets and paths, so Auto never appears in a name.
    return std::string(m.set == EBlitterSet::Plain ? "plain_" : "mmx_") + GetSimdPathName(m.path);
}

// Every (routine set, instruction set) pair this machine can run.
inline std::vector<BlitMode> AllModes()
{
    std::vector<BlitMode> modes;
    // Instruction sets this CPU cannot run are skipped, so the number of instances depends on the
    // machine.
    for (EBlitterSet set : {EBlitterSet::Plain, EBlitterSet::MMX})
        for (ESimdPath path : {ESimdPath::Scalar, ESimdPath::SSE2, ESimdPath::AVX2})
            if (IsSimdPathSupported(path))
                modes.push_back({set, path});
    return modes;
}

// Selects a mode for the surfaces made and blits run while it lives.
class ScopedBlitMode {
public:
    // The overrides are global, so they affect every surface and blit made while the guard lives.
    explicit ScopedBlitMode(const BlitMode& mode)
    {
        SetBlitterSetOverride(mode.set);
        SetSimdPathOverride(mode.path);
    }
    // The destructor resets both overrides to Auto, not to the earlier values, so an inner guard
    // nested inside another leaves Auto behind when it ends.
    ~ScopedBlitMode()
    {
        SetBlitterSetOverride(EBlitterSet::Auto);
        SetSimdPathOverride(ESimdPath::Auto);
    }
};

inline std::unique_ptr<CDIBSurface32> MakeSurface(int width, int height,
                                                  const std::function<uint32_t(int, int)>& pixel)
{
    auto surface = std::make_unique<CDIBSurface32>();
    // A non-zero result from CreateSurface means creation failed, and the helper then returns
    // nullptr without filling anything.
    if (surface->GetImpl()->CreateSurface(width, height) != 0)
        return nullptr;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            surface->GetImpl()->GetLine(y)[x] = pixel(x, y);
    return surface;
}

// Reads through GetLine, so the row order follows the surface's own line layout.
inline uint32_t At(const CDIBSurface32& s, int x, int y) { return s.GetImpl()->GetLine(y)[x]; }

inline std::vector<uint32_t> Pixels(const CDIBSurface32& s)
{
    const CDIBSurfaceImpl& impl = *s.GetImpl();
    // Copies width × height words from the start of the pixel block, in memory order.
    return std::vector<uint32_t>(impl.GetPixels(), impl.GetPixels() + size_t(impl.GetWidth()) * impl.GetHeight());
}

// The 32 routines of the implementation, in their order, callable by index.
using BlitMember = int (CDIBSurfaceImpl::*)(const CDIBSurface32*, int, int, const RECT*, const int*, RECT*);
using RateMember = int (CDIBSurfaceImpl::*)(const CDIBSurface32*, int, int, uint32_t, uint32_t, const RECT*,
                                            const int*, RECT*);

// Exactly one of the blit and rate members is set. Call dispatches on whichever is non-null.
struct Routine {
    const char* name;
    bool mirror;
    BlitMember blit;  // null for the rate forms
    RateMember rate;

    int Call(CDIBSurfaceImpl& dest, const CDIBSurface32* source, int x, int y, uint32_t destRate,
             uint32_t sourceRate, const RECT* sourceRect, const int* size, RECT* clip) const
    {
        // The plain forms take no rates, so destRate and sourceRate are dropped for them.
        return blit ? (dest.*blit)(source, x, y, sourceRect, size, clip)
                    : (dest.*rate)(source, x, y, destRate, sourceRate, sourceRect, size, clip);
    }
};

inline const std::vector<Routine>& Routines()
{
// B names a plain form and R a rate form. M appends "Mirror" to both the name and the member.
#define QLS_B(n) Routine{#n, false, &CDIBSurfaceImpl::n, nullptr}
#define QLS_R(n) Routine{#n, false, nullptr, &CDIBSurfaceImpl::n}
#define QLS_BM(n) Routine{#n "Mirror", true, &CDIBSurfaceImpl::n##Mirror, nullptr}
#define QLS_RM(n) Routine{#n "Mirror", true, nullptr, &CDIBSurfaceImpl::n##Mirror}
    // This order is the index order that the enum in BlitGoldenTest relies on. The second 16
    // entries repeat the first 16 in mirrored form.
    static const std::vector<Routine> routines = {
        QLS_B(BlitKeyed), QLS_B(BlitOpaque), QLS_B(BlendHalfKeyed), QLS_B(BlendHalf),
        QLS_R(BlendKeyedRates), QLS_R(BlendOpaqueRates), QLS_B(AddKeyed), QLS_B(Add),
        QLS_B(SubKeyed), QLS_B(Sub), QLS_B(CopyRGBKeyed), QLS_B(CopyRGB),
        QLS_R(AlphaBlendRates), QLS_B(AlphaBlit), QLS_B(BlitKeyedKeepAlpha), QLS_B(BlitOpaqueKeepAlpha),
        QLS_BM(BlitKeyed), QLS_BM(BlitOpaque), QLS_BM(BlendHalfKeyed), QLS_BM(BlendHalf),
        QLS_RM(BlendKeyedRates), QLS_RM(BlendOpaqueRates), QLS_BM(AddKeyed), QLS_BM(Add),
        QLS_BM(SubKeyed), QLS_BM(Sub), QLS_BM(CopyRGBKeyed), QLS_BM(CopyRGB),
        QLS_RM(AlphaBlendRates), QLS_BM(AlphaBlit), QLS_BM(BlitKeyedKeepAlpha), QLS_BM(BlitOpaqueKeepAlpha),
    };
#undef QLS_B
#undef QLS_R
#undef QLS_BM
#undef QLS_RM
    return routines;
}
