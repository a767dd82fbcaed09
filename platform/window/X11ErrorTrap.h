#pragma once
// Platform-internal: X errors kept instead of ending the program. A window manager makes and
// destroys the frames of windows as they are shown and hidden, and other clients' windows come
// and go: a request about one that has just gone fails (BadWindow), and Xlib's default handler,
// which SDL's own calls on, ends the process. While a trap lives, the errors of the requests made
// on its display are its own; when it ends, it waits for the answers to them and puts the
// earlier handler back. Primary thread; traps nest (the innermost one keeps the errors).
#include <SDL.h>

struct _XDisplay;

class CX11ErrorTrap {
public:
    // Does nothing for a null display (a driver other than X11).
    explicit CX11ErrorTrap(_XDisplay* display);
    // The display of the window, when it is an X11 one.
    explicit CX11ErrorTrap(SDL_Window* window);
    ~CX11ErrorTrap();
    CX11ErrorTrap(const CX11ErrorTrap&) = delete;
    CX11ErrorTrap& operator=(const CX11ErrorTrap&) = delete;

    // Waits for the answers to the requests made so far; true when one of them failed.
    bool Failed();
    // The X handler's entry: notes an error of the request with this serial number.
    void Note(unsigned long serial);

private:
    void Begin(_XDisplay* display);

    _XDisplay* m_Display = nullptr;
    void (*m_Previous)() = nullptr; // Xlib's handler type, kept without Xlib's header
    CX11ErrorTrap* m_Outer = nullptr;
    unsigned long m_FirstRequest = 0;
    bool m_Failed = false;
};

// The X11 display of the window, or null (no window, or another video driver).
_XDisplay* GetX11Display(SDL_Window* window);
