#pragma once
// Platform-internal: what SDL leaves to an X window manager. Primary thread.
#include <SDL.h>

#include <vector>

// True when a window manager runs on the window's display (X: one that announces itself on the
// root window), and for every video driver other than X11.
bool HasWindowManager(SDL_Window* window);
// Moves and sizes the window over its whole display and raises it: SDL asks the window manager
// for full screen, and without one nothing else would cover the display.
void CoverDisplay(SDL_Window* window);
// Asks the window manager to take the window out of its maximised state, whatever SDL believes
// that state to be (SDL forgets it while the window is in full screen).
void LeaveMaximized(SDL_Window* window);
// Gives a window about to be shown the newest user time (_NET_WM_USER_TIME) of the others: it
// answers the user's last key or click in them, so a window manager that keeps new windows from
// taking the focus (openbox puts them below the focused one) shows it in front. X11 only.
void InheritUserTime(SDL_Window* window, const std::vector<SDL_Window*>& others);
// Shows the window without taking the focus: the window manager is asked not to focus it
// (a user time of 0), and without one the focus SDL gives a shown window goes back where it was.
// Other drivers show it as SDL does.
void ShowWithoutFocus(SDL_Window* window);
// Raises the window over the others and leaves the focus where it is. X11 only.
void RaiseWithoutFocus(SDL_Window* window);
// SDL waits, with no time limit, for the map notice of a window it shows and the unmap notice of
// one it hides or destroys. A window whose X window another client has destroyed sends neither,
// so where the X window is gone the notice SDL is about to wait for (mapped: the map notice) is
// put at the head of the queue. Nothing for a window whose X window is there. X11 only.
void StandInForGoneWindowNotice(SDL_Window* window, bool mapped);
// True when the window system's event is the X server's notice that the window's X window was
// destroyed (by another client, or with the frame a window manager had put it in). X11 only.
bool IsX11DestroyNotice(const SDL_SysWMmsg* message, SDL_Window* window);
