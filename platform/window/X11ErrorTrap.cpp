#include "platform/window/X11ErrorTrap.h"

#include <SDL_syswm.h>

#include <cstring>

namespace {

CX11ErrorTrap* g_InnermostTrap = nullptr; // primary thread

int KeepXError(Display*, XErrorEvent* error)
{
    if (g_InnermostTrap && error)
        g_InnermostTrap->Note(error->serial);
    return 0; // Xlib ignores the value; the program goes on
}

using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);

} // namespace

_XDisplay* GetX11Display(SDL_Window* window)
{
    // Other drivers would only leave "unsupported" as SDL's last error.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::strcmp(driver, "x11") != 0)
        return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return info.info.x11.display;
}

CX11ErrorTrap::CX11ErrorTrap(_XDisplay* display)
{
    Begin(display);
}

CX11ErrorTrap::CX11ErrorTrap(SDL_Window* window)
{
    Begin(GetX11Display(window));
}

void CX11ErrorTrap::Begin(_XDisplay* display)
{
    if (!display)
        return;
    m_Display = display;
    m_FirstRequest = XNextRequest(display);
    m_Outer = g_InnermostTrap;
    g_InnermostTrap = this;
    m_Previous = reinterpret_cast<void (*)()>(XSetErrorHandler(&KeepXError));
}

CX11ErrorTrap::~CX11ErrorTrap()
{
    if (!m_Display)
        return;
    // The answers to this trap's requests are waited for, so that no error of theirs is left
    // for a later call without a trap. A trap that made none (the event pump of most frames),
    // or whose last request was answered already (a present, which SDL ends with a sync),
    // costs no round trip to the server.
    const unsigned long next = XNextRequest(m_Display);
    if (next != m_FirstRequest && LastKnownRequestProcessed(m_Display) != next - 1)
        XSync(m_Display, False);
    g_InnermostTrap = m_Outer;
    XSetErrorHandler(reinterpret_cast<XErrorHandlerFn>(m_Previous));
}

bool CX11ErrorTrap::Failed()
{
    if (m_Display)
        XSync(m_Display, False);
    return m_Failed;
}

void CX11ErrorTrap::Note(unsigned long serial)
{
    // A request made before this trap began belongs to an enclosing one; one made before any
    // trap is let go too (its window is gone by now: ending the program would not bring it back).
    if (serial >= m_FirstRequest)
        m_Failed = true;
    else if (m_Outer)
        m_Outer->Note(serial);
}
