/*
 * Turns a test's HostWindowEvent into an SDL window event for that window's SDL id and pushes it
 * onto SDL's queue, behind the events already waiting.
 */
#include "platform/window/HostWindowEvent.h"

#include "platform/window/SdlWindow.h"

#include <SDL.h>

void PushHostWindowEvent(IPlatformWindow* window, HostWindowEvent event)
{
    SDL_Window* sdl = GetSdlWindow(window);
    // A window with no SDL window behind it gets nothing pushed.
    if (!sdl)
        return;
    SDL_Event pushed{};
    pushed.type = SDL_WINDOWEVENT;
    pushed.window.windowID = SDL_GetWindowID(sdl);
    switch (event) {
    case HostWindowEvent::Minimized: pushed.window.event = SDL_WINDOWEVENT_MINIMIZED; break;
    case HostWindowEvent::Restored: pushed.window.event = SDL_WINDOWEVENT_RESTORED; break;
    case HostWindowEvent::Maximized: pushed.window.event = SDL_WINDOWEVENT_MAXIMIZED; break;
    case HostWindowEvent::FocusGained: pushed.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
    case HostWindowEvent::FocusLost: pushed.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
    }
    SDL_PushEvent(&pushed);
}
