#pragma once
// Shows the game's 32-bit memory back buffer in a platform window. The presenter keeps a copy
// of the frame it holds: of an area handed to it only the rows that differ are uploaded to
// the streaming texture (RGB888: the alpha byte is ignored), and the frame is shown only when
// the picture or the overlay changed, or a show is owed (a new mode, an expose). In a window
// the picture sits below the menu band; in full screen the window covers the desktop and the
// picture is scaled to it at a logical size of the game screen.
// Use on the primary thread (calls from others are marshalled there).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/present/PresentOverlay.h"
#include "platform/window/PlatformWindow.h"

struct QPresentArea {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class IScreenPresenter {
public:
    virtual ~IScreenPresenter() = default;
    // The game screen's size and mode; the frame texture follows it. A new texture starts
    // black and owes a show. False on failure.
    virtual bool SetMode(int width, int height, bool fullScreen) = 0;
    // Takes area (cut to the mode size) of pixels (0xAARRGGBB, rows top-down, pitch bytes
    // apart, at least the mode size) into the frame, uploading only the rows that differ from
    // it, and shows the whole frame when something changed or a show is owed. True when shown.
    virtual bool Present(const std::uint32_t* pixels, int pitch, const QPresentArea& area) = 0;
    // Once per frame: prepares the overlay and shows the frame again when it changed or a show
    // is owed. True when shown.
    virtual bool Refresh() = 0;
    // The window lost its picture (an expose): the next Present or Refresh shows the frame.
    virtual void Invalidate() = 0;
    // Drawn over the picture before each show (not owned; null removes it).
    virtual void SetOverlay(IPresentOverlay* overlay) = 0;
    // The frame last shown, 0x00RRGGBB words of the whole drawing area (band included).
    virtual bool ReadFrame(std::vector<std::uint32_t>& pixels, int& width, int& height) = 0;
};

// Null when the window has no SDL side or no renderer can be made. The window's existing
// renderer (an ImGui context's) is shared when there is one.
std::unique_ptr<IScreenPresenter> CreateScreenPresenter(IPlatformWindow* window);
