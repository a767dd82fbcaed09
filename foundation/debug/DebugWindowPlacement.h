#pragma once
#include "platform/window/PlatformWindow.h"

// Size and place of the debug window next to the main window: under it when more than 100
// pixels are free below, else over it when more than 100 are free above, else centred.
struct CDebugWindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool centred = true;
};

// hasMain false: 480 x 240 centred. Otherwise clientWidth/clientHeight are the main window's
// client size, mainRect its outer rectangle, workHeight the work area's height.
CDebugWindowPlacement PlaceDebugWindow(bool hasMain, int clientWidth, int clientHeight, const QWindowRect& mainRect,
                                       int workHeight);
