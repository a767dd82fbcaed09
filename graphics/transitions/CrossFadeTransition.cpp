// Cross-fade (46): the whole picture blended with the phase as the level.
#include "graphics/surface/DIBSurface32.h"
#include "graphics/transitions/TransitionEffect.h"
#include "graphics/transitions/TransitionFrame.h"

int TransitionEffect46(QLS_TRANSITION_ARGS)
{
    const TransitionCall call = QLS_TRANSITION_CALL;
    // Phase 0 or below draws nothing and returns 0, before the kind is even checked.
    if (phase <= 0)
        return 0;
    if (!call.HasValidKind())
        return -1;
    // At phase 256 or more the picture is drawn whole by the plain blit instead of blended.
    if (phase >= 256)
        return DrawTransitionBlit(call, x, y, nullptr, nullptr);
    const auto* source = static_cast<const CDIBSurface32*>(picture);
    // Kind 0 blends opaque, 1 keyed, 2 by alpha, and any other valid kind automatically, each at
    // level 1 to 255.
    switch (kind) {
    case 0: return target->BlendOpaque(source, x, y, phase, nullptr, nullptr, clip);
    case 1: return target->BlendKeyed(source, x, y, phase, nullptr, nullptr, clip);
    case 2: return target->AlphaBlend(source, x, y, phase, nullptr, nullptr, clip);
    default: return target->BlendAuto(source, x, y, phase, nullptr, nullptr, clip);
    }
}
