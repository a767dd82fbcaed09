#pragma once
// Small surfaces filled from pixel lists, for the effect tests.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/blit/CPULevel.h"
#include "graphics/surface/DIBSurface32.h"
#include "support/FilledSurface.h"

// Every pixel a different value: (x, y) -> 0x40000000 + y * 0x10000 + x * 0x101.
inline std::unique_ptr<CDIBSurface32> MakePattern(int w, int h)
{
    auto s = MakeSurface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s->GetImpl()->GetLine(y)[x] = 0x40000000u + static_cast<uint32_t>(y) * 0x10000u + static_cast<uint32_t>(x) * 0x101u;
    return s;
}

inline uint32_t& Pixel(CDIBSurface32& s, int x, int y) { return s.GetImpl()->GetLine(y)[x]; }

inline std::vector<uint32_t> Pixels(const CDIBSurface32& s)
{
    const CDIBSurfaceImpl* impl = s.GetImpl();
    std::vector<uint32_t> out;
    for (int y = 0; y < impl->GetHeight(); ++y)
        out.insert(out.end(), impl->GetLine(y), impl->GetLine(y) + impl->GetWidth());
    return out;
}

// Runs a test body with each routine set and each instruction path the processor has.
template <class Fn>
void ForEachRoutineSet(Fn&& fn)
{
    for (EBlitterSet set : {EBlitterSet::Plain, EBlitterSet::MMX})
        for (ESimdPath path : {ESimdPath::Scalar, ESimdPath::SSE2, ESimdPath::AVX2}) {
            if (!IsSimdPathSupported(path))
                continue;
            SetBlitterSetOverride(set);
            SetSimdPathOverride(path);
            SCOPED_TRACE(::testing::Message() << (set == EBlitterSet::Plain ? "plain " : "mmx ") << GetSimdPathName(path));
            fn();
        }
    SetBlitterSetOverride(EBlitterSet::Auto);
    SetSimdPathOverride(ESimdPath::Auto);
}
