/*
 * Builds a w x h 32-bit test surface with every pixel set to fill.
 */
#pragma once
// A 32-bit test surface of one colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "graphics/surface/DIBSurface32.h"

inline std::unique_ptr<CDIBSurface32> MakeSurface(int w, int h, uint32_t fill = 0)
{
    auto s = std::make_unique<CDIBSurface32>();
    // EXPECT_EQ marks the test failed without stopping it.
    EXPECT_EQ(0, s->Create(w, h, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s->GetImpl()->GetLine(y)[x] = fill;
    return s;
}
