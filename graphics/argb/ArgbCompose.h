#pragma once
// Small routines on pictures with per-pixel alpha (0xAARRGGBB, not premultiplied): placing
// one over another, masking one by another's alpha, and the clipping they share.
#include "graphics/surface/Rect.h"

class CDIBSurface32;

// Clips a source rectangle (null: the whole source) placed with its top-left at (x, y):
// first to the source, then to the target. False when nothing is left.
bool ClipBlitRects(int x, int y, const RECT* sourceRect, int sourceWidth, int sourceHeight, int targetWidth,
                   int targetHeight, RECT& clippedSource, RECT& clippedTarget);

// The source rectangle placed at (dx, dy) over the target: "over" composition of the two
// alphas; source pixels of alpha 0 leave the target as it is.
void DrawArgbOver(CDIBSurface32& target, const CDIBSurface32& source, int dx, int dy, const RECT* sourceRect);

// The mask rectangle (null: all of it) placed at (x, y) scales the alpha of the target
// pixels it covers by its own alpha (0 clears, 255 keeps); the target outside it is cleared
// with its fill colour.
void MaskArgbSurface(CDIBSurface32& target, const CDIBSurface32& mask, int x, int y, const RECT* maskRect);
