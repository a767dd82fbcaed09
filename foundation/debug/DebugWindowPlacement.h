#pragma once
#include "platform/window/PlatformWindow.h"

// Size and place of the debug window next to the main window, as wide as its picture: on the side
// with more room (under it when the room is the same), at most half its picture's height; centred
// (two thirds of its width, half its height) when that side has no more than 100 pixels free.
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
