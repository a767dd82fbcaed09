#include "graphics/transitions/TransitionFrame.h"

#include "graphics/surface/DIBSurface32.h"

int DrawTransitionBlit(const TransitionCall& call, int X, int Y, const RECT* sourceRect, const int* size)
{
    const auto* picture = static_cast<const CDIBSurface32*>(call.picture);
    switch (call.kind) {
    case 0: return call.target->BlitOpaque(picture, X, Y, sourceRect, size, call.clip);
    case 1: return call.target->BlitKeyed(picture, X, Y, sourceRect, size, call.clip);
    case 2: return call.target->AlphaBlend(picture, X, Y, call.alpha, sourceRect, size, call.clip);
    case 3: return call.target->BlitAuto(picture, X, Y, sourceRect, size, call.clip);
    default: return 0;
    }
}
