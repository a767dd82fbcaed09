#pragma once
// Shows the game's 32-bit memory back buffer in a platform window: the dirty area is
// uploaded to a streaming texture (RGB888: the alpha byte is ignored) and the whole frame is
// presented. In a window the picture sits below the menu band; in full screen the window
// covers the desktop and the picture is scaled to it at a logical size of the game screen.
// Use on the primary thread (calls from others are marshalled there).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/window/PlatformWindow.h"

struct QPresentArea {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class IScreenPresenter {
public:
    virtual ~IScreenPresenter() = default;
    // The game screen's size and mode; the frame texture follows it. False on failure.
    virtual bool SetMode(int width, int height, bool fullScreen) = 0;
    // Uploads area (cut to the mode size) of pixels (0xAARRGGBB, rows top-down, pitch bytes
    // apart, at least the mode size) and presents the whole frame. False when nothing was shown.
    virtual bool Present(const std::uint32_t* pixels, int pitch, const QPresentArea& area) = 0;
    // Runs after the picture is drawn and before the frame is shown (the ImGui menu band);
    // an empty function removes it.
    virtual void SetOverlay(std::function<void()> draw) = 0;
    // The frame last shown, 0x00RRGGBB words of the whole drawing area (band included).
    virtual bool ReadFrame(std::vector<std::uint32_t>& pixels, int& width, int& height) = 0;
};

// Null when the window has no SDL side or no renderer can be made. The window's existing
// renderer (an ImGui context's) is shared when there is one.
std::unique_ptr<IScreenPresenter> CreateScreenPresenter(IPlatformWindow* window);
