/*
 * Holds the engine's cursor position under a mutex and moves the system cursor for warps. Warp
 * stores the position first, so GetPos sees it before SDL reports the move. It then converts
 * picture pixels to window pixels by adding the menu band and applying SDL's logical scaling when
 * one is set.
 */
#include "platform/input/MouseDevice.h"

#include "platform/window/SdlWindow.h"
#include "platform/window/X11ErrorTrap.h"

void CMouseDevice::GetPos(int& x, int& y)
{
    std::lock_guard lock(m_Lock);
    x = m_X;
    y = m_Y;
}

void CMouseDevice::OnMove(int x, int y)
{
    std::lock_guard lock(m_Lock);
    m_X = x;
    m_Y = y;
}

void CMouseDevice::Warp(WindowHandle window, int x, int y)
{
    OnMove(x, y);
    SDL_Window* sdl = window != nullptr ? GetSdlWindow(window) : nullptr;
    if (sdl == nullptr)
        return;
    const int band = GetSdlPictureTop(window);
    // Example: with a 20-pixel band and no scaling, a warp to (100, 50) targets window point (100,
    // 70).
    int wx = x, wy = y + band;
    // With a logical presentation size SDL scales the picture; undo that for the warp.
    if (SDL_Renderer* renderer = SDL_GetRenderer(sdl)) {
        int lw = 0, lh = 0;
        SDL_RenderGetLogicalSize(renderer, &lw, &lh);
        if (lw > 0 && lh > 0)
            SDL_RenderLogicalToWindow(renderer, static_cast<float>(x), static_cast<float>(y + band), &wx, &wy);
    }
    CX11ErrorTrap trap(sdl); // another program may have destroyed the window
    SDL_WarpMouseInWindow(sdl, wx, wy);
}

void CMouseDevice::Reset()
{
    std::lock_guard lock(m_Lock);
    m_X = m_Y = 0;
}

CMouseDevice& GetMouseDevice()
{
    static CMouseDevice device;
    return device;
}
