#pragma once
// The area an in-place effect works on: its rectangle (null: the whole surface)
// cut to the surface; empty when nothing is left.
#include "graphics/surface/DIBSurfaceImpl.h"

struct EffectArea {
    RECT rect{0, 0, 0, 0};
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
    bool IsEmpty() const { return rect.left >= rect.right || rect.top >= rect.bottom; }
};

inline EffectArea GetEffectArea(const CDIBSurfaceImpl& surface, const RECT* rect)
{
    EffectArea area;
    if (!surface.GetPixels())
        return area;
    surface.ClipToSurface(&area.rect, rect);
    if (area.IsEmpty())
        area.rect = RECT{0, 0, 0, 0};
    return area;
}

// Calls fn(row pointer at the area's left edge, width) for every row of the area.
template <class Fn>
void ForEachAreaRow(const CDIBSurfaceImpl& surface, const EffectArea& area, Fn&& fn)
{
    if (area.IsEmpty())
        return;
    for (int y = area.rect.top; y < area.rect.bottom; ++y)
        fn(surface.GetLine(y) + area.rect.left, area.Width());
}
