/*
 * Does by hand, through Xlib, what SDL leaves to an X window manager: covering the display,
 * leaving the maximised state, showing or raising without taking the focus, handing over user
 * times, and catching X windows that other clients destroyed. Each public function first asks
 * GetX11 for the Display and Window behind the SDL window, and returns or falls back to SDL when
 * there is none. Several of them make their requests under a CX11ErrorTrap, so an error about a
 * window that is already gone is kept rather than reaching Xlib's default handler.
 */
#include "platform/window/X11Desktop.h"

#include "platform/window/X11ErrorTrap.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <cstdint>

namespace {

// Callers may use display and x11 only when this returns true. It is false for a null window, a
// failed query, a subsystem other than X11, or a null display. SDL_VERSION has to fill
// info.version first, because SDL_GetWindowWMInfo checks that field.
bool GetX11(SDL_Window* window, Display*& display, Window& x11)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    x11 = info.info.x11.window;
    return display != nullptr;
}

} // namespace

bool HasWindowManager(SDL_Window* window)
{
    Display* display = nullptr;
    Window x11 = 0;
    // A window that is not X11 counts as managed, so callers keep SDL's own behaviour on other
    // drivers.
    if (!GetX11(window, display, x11))
        return true;
    // With only_if_exists set to True, XInternAtom returns None when no client ever created the
    // atom, so no EWMH manager can have announced itself.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads one WINDOW from the root's check property. A manager counts as found only when exactly
    // one 32-bit item of that type comes back; data is freed whether or not it matched.
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    const bool found = status == Success && type == XA_WINDOW && format == 32 && count == 1;
    if (data)
        XFree(data);
    return found;
}

void CoverDisplay(SDL_Window* window)
{
    Display* display = nullptr;
    Window x11 = 0;
    SDL_Rect bounds;
    // Gives up on a non-X11 window, or when SDL_GetDisplayBounds returns nonzero for the window's
    // display.
    if (!GetX11(window, display, x11) || SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0)
        return;
    CX11ErrorTrap trap(display);
    // With bounds of x 1920, y 0, w 1280, h 1024, the window moves to 1920,0 and takes a size of
    // 1280 by 1024; Xlib wants the size unsigned.
    XMoveResizeWindow(display, x11, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                      static_cast<unsigned>(bounds.h));
    XRaiseWindow(display, x11);
}

void LeaveMaximized(SDL_Window* window)
{
    Display* display = nullptr;
    Window x11 = 0;
    if (!GetX11(window, display, x11))
        return;
    // Builds an EWMH _NET_WM_STATE client message that names both maximised atoms at once. It goes
    // to the root with the substructure masks so that the window manager receives it, and XFlush
    // sends it at once because nothing waits for a reply.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = x11;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 0; // remove
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = 1; // from an application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(display);
}

namespace {

// Format-32 property data comes from Xlib as an array of long, so it is read as an unsigned long.
// time is written only when exactly one CARDINAL came back.
bool ReadUserTime(Display* display, Window x11, Atom userTime, unsigned long& time)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, x11, userTime, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                                          &after, &data);
    const bool found = status == Success && type == XA_CARDINAL && format == 32 && count == 1 && data;
    if (found)
        time = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return found;
}

} // namespace

void InheritUserTime(SDL_Window* window, const std::vector<SDL_Window*>& others)
{
    Display* display = nullptr;
    Window x11 = 0;
    if (!GetX11(window, display, x11))
        return;
    // The others may be going away meanwhile: one that is gone has no time to give.
    CX11ErrorTrap trap(display);
    const Atom userTime = XInternAtom(display, "_NET_WM_USER_TIME", False);
    unsigned long newest = 0;
    bool found = false;
    // For example, with newest at 0xFFFFFFF0 and time at 0x10, the 32-bit difference is 32, which
    // is positive, so the smaller number counts as the newer time.
    for (SDL_Window* other : others) {
        Display* otherDisplay = nullptr;
        Window otherX11 = 0;
        unsigned long time = 0;
        // 0 is no user action: it marks a window shown without the focus.
        if (other == window || !GetX11(other, otherDisplay, otherX11) || otherDisplay != display ||
            !ReadUserTime(display, otherX11, userTime, time) || time == 0)
            continue;
        // Server times wrap around; the newer of two is the one less than half the range ahead.
        if (!found || static_cast<std::int32_t>(static_cast<std::uint32_t>(time) - static_cast<std::uint32_t>(newest)) > 0)
            newest = time;
        found = true;
    }
    // When no other window on this display has a nonzero time, the window's own property is left
    // untouched.
    if (!found)
        return;
    const long value = static_cast<long>(newest);
    XChangeProperty(display, x11, userTime, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
}

void ShowWithoutFocus(SDL_Window* window)
{
    Display* display = nullptr;
    Window x11 = 0;
    if (!GetX11(window, display, x11)) {
        SDL_ShowWindow(window);
        return;
    }
    // The window that had the focus may go before it gets it back: then it stays here.
    CX11ErrorTrap trap(display);
    // EWMH: a window mapped with a user time of 0 is not to be focused on mapping.
    const long never = 0;
    // The zero time is written before SDL_ShowWindow maps the window, so the window manager
    // already sees it when it decides about focus.
    XChangeProperty(display, x11, XInternAtom(display, "_NET_WM_USER_TIME", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&never), 1);
    Window focused = None;
    int revert = RevertToParent;
    // The current focus and its revert mode are saved before showing. They are handed back only
    // when there is no manager and the focus was a real window other than this one (not None or
    // PointerRoot).
    XGetInputFocus(display, &focused, &revert);
    const bool managed = HasWindowManager(window);
    SDL_ShowWindow(window);
    // Without a window manager SDL focuses every window it shows.
    if (!managed && focused != None && focused != PointerRoot && focused != x11)
        XSetInputFocus(display, focused, revert, CurrentTime);
}

void RaiseWithoutFocus(SDL_Window* window)
{
    Display* display = nullptr;
    Window x11 = 0;
    if (!GetX11(window, display, x11))
        return;
    // A window manager turns this into a restack of the frame; the focus stays.
    CX11ErrorTrap trap(display);
    XRaiseWindow(display, x11);
}

void StandInForGoneWindowNotice(SDL_Window* window, bool mapped)
{
    Display* display = nullptr;
    Window x11 = 0;
    if (!GetX11(window, display, x11))
        return;
    XWindowAttributes attributes{};
    {
        CX11ErrorTrap trap(display);
        // XGetWindowAttributes returns nonzero on success, and trap.Failed syncs first. If both
        // agree that the request succeeded, the X window exists and no notice is faked.
        if (XGetWindowAttributes(display, x11, &attributes) != 0 && !trap.Failed())
            return;
    }
    // The faked notice names this window both as the event window and as the subject.
    // XPutBackEvent puts it at the head of the display's queue, so SDL's wait reads it next.
    XEvent notice{};
    notice.type = mapped ? MapNotify : UnmapNotify;
    if (mapped) {
        notice.xmap.display = display;
        notice.xmap.event = x11;
        notice.xmap.window = x11;
    } else {
        notice.xunmap.display = display;
        notice.xunmap.event = x11;
        notice.xunmap.window = x11;
    }
    XPutBackEvent(display, &notice);
}

bool IsX11DestroyNotice(const SDL_SysWMmsg* message, SDL_Window* window)
{
    // Anything other than an X11 DestroyNotify is rejected, including a null message.
    if (!message || message->subsystem != SDL_SYSWM_X11 || message->msg.x11.event.type != DestroyNotify)
        return false;
    Display* display = nullptr;
    Window x11 = 0;
    // Compares the destroyed window's id with this SDL window's own X window; a window with no X11
    // info gives false.
    return GetX11(window, display, x11) && message->msg.x11.event.xdestroywindow.window == x11;
}
