/*
 * Computes the outer corner of a new window: outer width 640 on work width 1920 centres at
 * (1920-640)>>1 = 640; x 1500 is pulled to 1280.
 */
#include "foundation/window/WindowPlacement.h"

#include "foundation/window/WindowOption.h"

#include <algorithm>

CWindowPlacement PlaceWindow(int optionX, int optionY, int outerWidth, int outerHeight, int workWidth,
                             int workHeight)
{
    if (optionX == kWindowCentred || optionY == kWindowCentred)
        return {(workWidth - outerWidth) >> 1, (workHeight - outerHeight) >> 1, true};
    return {std::max(0, std::min(optionX, workWidth - outerWidth)),
            std::max(0, std::min(optionY, workHeight - outerHeight)), false};
}
