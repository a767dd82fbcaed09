#pragma once
// Platform-internal: the SDL side of a window, for the other platform folders (ImGui contexts,
// presentation). Engine code never includes this.
#include "platform/window/PlatformWindow.h"

#include <SDL.h>

#include <functional>

// The SDL window behind a platform window (null for null). Use on the primary thread.
SDL_Window* GetSdlWindow(IPlatformWindow* window);
// True once the pumped events told that another program destroyed the window's host window
// (kMessageWindowGone): it shows nothing any more, and a loop over it ends as on its close box.
bool IsSdlWindowGone(IPlatformWindow* window);
// Makes an SDL renderer for the window (the driver InitWindowSystem chose, else software) and
// keeps the window where it was: a renderer may recreate the X11 window, which loses a
// position and size limits set before. Null on failure. Primary thread.
SDL_Renderer* CreateSdlRenderer(IPlatformWindow* window);
// The renderer the window already has (owns = false), else a new one from CreateSdlRenderer
// (owns = true; the caller destroys it). Null when there is no SDL window or no renderer.
SDL_Renderer* GetOrCreateSdlRenderer(IPlatformWindow* window, bool& owns);
// Sees every SDL event addressed to the window, on the primary thread, before it is turned into
// a message (an ImGui context feeds itself from it). The observer returns true when a press or
// pointer move is its own (the menu band's, as a menu bar's clicks are not the client's): that
// event is not turned into a message (a release still is, so nothing stays held). An empty
// function removes the observer.
void SetSdlEventObserver(IPlatformWindow* window, std::function<bool(const SDL_Event&)> observer);

// The picture the window shows, drawn into its renderer without clearing or presenting: the
// screen presenter sets it, and a modal window over the game draws it under itself. An empty
// function removes it. Primary thread.
void SetSdlPicturePainter(IPlatformWindow* window, std::function<void()> painter);
// Draws the picture; false when the window has none.
bool PaintSdlPicture(IPlatformWindow* window);
// Rows of the window above the game picture: the menu band in a window, none in full screen.
int GetSdlPictureTop(IPlatformWindow* window);

// A modal loop over the window takes its input while it runs (nested loops stack): the window's
// SDL events go to the loop's observer; presses, moves and close requests are not turned into
// messages (releases still are, so no key stays held for the game) and paint requests wait
// for the loop's end. Primary thread.
void PushSdlModal(IPlatformWindow* window, std::function<void(const SDL_Event&)> observer);
void PopSdlModal(IPlatformWindow* window);
bool IsSdlModal(IPlatformWindow* window);
