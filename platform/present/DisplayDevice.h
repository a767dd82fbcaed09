#pragma once
// The display as the screen object's mode switch sees it. A real mode switch is not
// available under every X server or Wayland, so "full screen" is desktop full screen with a
// logical size; the depth asked for is only checked and recorded.
#include <memory>

#include "platform/window/PlatformWindow.h"

class IDisplayDevice {
public:
    virtual ~IDisplayDevice() = default;
    // Exclusive (full screen) or normal (window) use of the display by window.
    virtual bool SetCooperativeLevel(IPlatformWindow* window, bool exclusive) = 0;
    // Accepts sides of 1 to 16384 pixels and 8, 15, 16, 24 or 32 bits per pixel.
    virtual bool SetDisplayMode(int width, int height, int bitsPerPixel) = 0;
    virtual bool RestoreDisplayMode() = 0;
    // Bits per pixel of the desktop; 0 while it cannot be read.
    virtual int GetScreenDepth() = 0;
    // True when window has the input focus; y is the cursor's row in the window, counted
    // from its top edge.
    virtual bool GetActivePointer(IPlatformWindow* window, int& y) = 0;
};

// The SDL display; null when the video system cannot start.
std::unique_ptr<IDisplayDevice> CreateDisplayDevice();
