/*
 * Implements the display device over SDL. The mode and cooperative-level calls only check their
 * arguments and change nothing on screen. The two queries run their SDL calls on the primary
 * thread through RunOnPrimaryThread and hand the results back through captured locals.
 * CreateDisplayDevice starts the window system first, so the queries can rely on it.
 */
#include "platform/present/DisplayDevice.h"

#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"

namespace {

class CSdlDisplayDevice final : public IDisplayDevice {
public:
    bool SetCooperativeLevel(IPlatformWindow* window, bool) override { return GetSdlWindow(window) != nullptr; }

    // Only a check: 800 x 600 at 16 bits gives true and 800 x 600 at 12 bits gives false. No mode
    // is changed, so RestoreDisplayMode has nothing to undo.
    bool SetDisplayMode(int width, int height, int bitsPerPixel) override
    {
        if (width < 1 || height < 1 || width > 16384 || height > 16384)
            return false;
        switch (bitsPerPixel) {
        case 8: case 15: case 16: case 24: case 32: return true;
        default: return false;
        }
    }

    bool RestoreDisplayMode() override { return true; }

    int GetScreenDepth() override
    {
        int depth = 0;
        RunOnPrimaryThread([&] {
            SDL_DisplayMode mode;
            // Only display 0 is read; on failure depth stays 0.
            if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
                depth = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
        });
        return depth;
    }

    bool GetActivePointer(IPlatformWindow* window, int& y) override
    {
        bool active = false;
        RunOnPrimaryThread([&] {
            SDL_Window* sdl = GetSdlWindow(window);
            // Without focus, y is left as the caller passed it and the result is false.
            if (!sdl || SDL_GetKeyboardFocus() != sdl)
                return;
            int x = 0;
            // The column is read into x and dropped.
            SDL_GetMouseState(&x, &y);
            active = true;
        });
        return active;
    }
};

} // namespace

std::unique_ptr<IDisplayDevice> CreateDisplayDevice()
{
    if (!InitWindowSystem())
        return nullptr;
    return std::make_unique<CSdlDisplayDevice>();
}
