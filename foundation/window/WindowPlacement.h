#pragma once

// Where a new window goes on a work area of workWidth x workHeight, given its outer size and the
// option position (kWindowCentred in either coordinate centres both). Centring halves with an
// arithmetic shift; a given position is pulled into the work area, or to 0 when the window is
// larger than the work area: max(0, min(x, work - outer)).
struct CWindowPlacement {
    int x = 0;
    int y = 0;
    bool centred = false; // the option keeps kWindowCentred
};

CWindowPlacement PlaceWindow(int optionX, int optionY, int outerWidth, int outerHeight, int workWidth,
                             int workHeight);
