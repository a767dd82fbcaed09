#pragma once
// The walk shared by all 32 blit routines: clip set-up, then row by row through
// the destination area, unstretched or stepped by the error terms.
#include <cstdint>

#include "graphics/blit/BlitRows.h"
#include "graphics/surface/Rect.h"

class CDIBSurfaceImpl;
class CDIBSurface32;

// Always 0 (nothing drawn is not an error).
int RunBlit(CDIBSurfaceImpl& dest, EBlitterSet set, EBlitOp op, bool mirror, const CDIBSurface32* source,
            int x, int y, uint32_t destRate, uint32_t sourceRate, const RECT* sourceRect, const int* size,
            RECT* clip);
