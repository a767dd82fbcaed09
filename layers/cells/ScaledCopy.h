#pragma once
// The scaled copy between two images that picture composition and screen capture share:
// rectangles clipped to their images keeping the proportion, then bilinear sampling when
// enlarging (or shrinking less than half), else box averaging. All four bytes of a pixel are
// computed on their own; the colour key and the alpha flag take no part.
#include "foundation/types/Rect.h"

class CDIBSurfaceImpl;

// Copies the source rectangle of source (image coordinates) scaled into the target rectangle
// of target. Rectangles may be turned over (they are normalised). Returns the target
// rectangle after clipping, or false when nothing was copied.
bool ScaledCopy(const CDIBSurfaceImpl& source, RECT sourceRect, CDIBSurfaceImpl& target, RECT targetRect,
                RECT& copied);

// Fills each block x block square of the image (cut at the edges) with the average of its
// pixels, each byte on its own. Blocks below 2 change nothing.
void MosaicAverage(CDIBSurfaceImpl& image, int block);
