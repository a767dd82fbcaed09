// Mosaic (72): the old picture coarsens into blocks up to phase 127, then the new
// picture sharpens out of them; the one routine that changes the old picture.
#include <algorithm>

#include "graphics/transitions/TransitionEffect.h"
#include "graphics/transitions/TransitionFrame.h"

int TransitionEffect72(QLS_TRANSITION_ARGS)
{
    const TransitionCall call = QLS_TRANSITION_CALL;
    if (phase <= 0)
        return 0;
    if (phase >= 256)
        return call.HasValidKind() ? DrawTransitionBlit(call, x, y, nullptr, nullptr) : 0;
    int w = 0, h = 0;
    picture->GetSize(&w, &h);
    if (w <= 0 || h <= 0)
        return 0;
    // The picture's area in the target, cut to the clip.
    RECT area{x, y, x + w, y + h};
    if (clip) {
        area.left = std::max(area.left, clip->left);
        area.top = std::max(area.top, clip->top);
        area.right = std::min(area.right, clip->right);
        area.bottom = std::min(area.bottom, clip->bottom);
        if (area.left >= area.right || area.top >= area.bottom)
            area = RECT{0, 0, 0, 0};
    }
    if (phase >= 128) {
        DrawTransitionBlit(call, x, y, nullptr, nullptr);
        return target->Mosaic(((255 - phase) >> 1) + 1, &area);
    }
    return target->Mosaic((phase >> 1) + 1, &area);
}
