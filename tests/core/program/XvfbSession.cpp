/*
 * Starts a private Xvfb server, and optionally openbox, for tests, holds one connection to it, and
 * lets a test inspect and drive windows on that display. Start spawns Xvfb with -displayfd, reads
 * the display number it writes into a pipe, and opens that display. Every other member uses
 * m_Display, so Start must succeed first. Window queries read EWMH properties, input is faked
 * through the XTest extension, and window-manager requests go as client messages to the root
 * window. WaitFor polls a condition every 50 ms and is the shared way to wait for the server or
 * window manager to catch up.
 */
#include "core/program/XvfbSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Declared by hand because Spawn copies the test's whole environment into each child before
// appending its extra variables.
extern char** environ;

namespace {

// Windows come and go under a window manager while the test looks at them: a request on one
// that is gone fails quietly instead of ending the test program.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Starts argv[0] from PATH with extra variables and stdout/stderr to /dev/null; -1 on failure.
// The child gets passedFd as descriptor 3 (Xvfb's -displayfd pipe) and no other descriptor of
// the test: a server left behind by a test process that died must not hold its pipes open (a
// death test's parent would wait for their end for ever).
pid_t Spawn(std::vector<std::string> argv, const std::vector<std::string>& extraEnvironment, int passedFd = -1)
{
    // The strings live in this vector because envp and args hold their data() pointers. Nothing
    // may be added to variables or argv once those pointers are taken, or the pointers could
    // dangle.
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry)
        variables.emplace_back(*entry);
    variables.insert(variables.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> envp, args;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    for (std::string& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (passedFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, passedFd, 3);
    // Closes every descriptor from 4 up (from 3 when none is passed), so the child keeps only
    // stdin, the two /dev/null outputs and, as 3, the pipe's write end.
    posix_spawn_file_actions_addclosefrom_np(&actions, passedFd >= 0 ? 4 : 3);
    pid_t pid = -1;
    // A nonzero return is turned into -1, which Start and StartWindowManager report as the program
    // not being installed.
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The waitpid reaps the child so no zombie is left, and resetting pid to -1 makes a second call a
// no-op. That matters because EndServer, Stop and the destructor can all reach the same process.
void StopProcess(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// A shown window with the title.
Window FindByTitle(Display* display, Window window, const std::string& title)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        const bool match = title == name;
        XFree(name);
        XWindowAttributes attributes;
        if (match && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
            return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
        found = FindByTitle(display, children[i], title);
    if (children)
        XFree(children);
    return found;
}

// Returns the names of at most 64 atoms of an ATOM-typed property. The list is empty when the
// property is missing or has another type or format.
std::vector<std::string> AtomList(Display* display, Window window, const char* property)
{
    std::vector<std::string> names;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 64, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i)
            if (char* name = XGetAtomName(display, atoms[i])) {
                names.emplace_back(name);
                XFree(name);
            }
    }
    if (data)
        XFree(data);
    return names;
}

// EWMH requests about a client window go to the root with the substructure masks, which is where
// the window manager listens. The window named in the message is the one the request is about.
void SendRootMessage(Display* display, Window window, const char* type, long a, long b, long c)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = a;
    event.xclient.data.l[1] = b;
    event.xclient.data.l[2] = c;
    event.xclient.data.l[3] = 1; // from an application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(display);
}

} // namespace

CXvfbSession::~CXvfbSession()
{
    Stop();
}

void CXvfbSession::Stop()
{
    if (m_Display)
        XCloseDisplay(m_Display);
    m_Display = nullptr;
    StopProcess(m_WindowManager);
    StopProcess(m_Server);
}

bool CXvfbSession::Start(std::string& reason)
{
    // Xvfb writes its chosen display number and a newline to descriptor 3, which Spawn maps to the
    // write end of this pipe.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        reason = "no pipe";
        return false;
    }
    m_Server = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-br", "-noreset"},
                     {}, pipeFds[1]);
    // With the parent's write end closed, read returns end-of-file if Xvfb exits instead of
    // blocking.
    close(pipeFds[1]);
    std::string number;
    pollfd wait{pipeFds[0], POLLIN, 0};
    // Reads one byte at a time until a newline, end-of-file, or 10 s without data. For example,
    // "1\n" gives number "1" and so m_Name ":1".
    while (m_Server > 0 && poll(&wait, 1, 10000) > 0) {
        char c = 0;
        if (read(pipeFds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(pipeFds[0]);
    if (m_Server <= 0 || number.empty()) {
        reason = m_Server <= 0 ? "Xvfb is not installed" : "Xvfb did not start";
        StopProcess(m_Server);
        return false;
    }
    m_Name = ":" + number;
    // Set before the display is opened, so that requests on windows that are already gone return
    // quietly rather than ending the test.
    XSetErrorHandler(&IgnoreXError);
    m_Display = XOpenDisplay(m_Name.c_str());
    // The server is left running here, and Stop or the destructor ends it.
    if (!m_Display) {
        reason = "cannot open the display of Xvfb";
        return false;
    }
    return true;
}

bool CXvfbSession::StartWindowManager(std::string& reason)
{
    m_WindowManager = Spawn({"openbox"}, {"DISPLAY=" + m_Name});
    const Atom check = XInternAtom(m_Display, "_NET_SUPPORTING_WM_CHECK", False);
    // openbox counts as running once the root's _NET_SUPPORTING_WM_CHECK holds exactly one window,
    // checked for up to 20 s.
    const bool managed = m_WindowManager > 0 && WaitFor([&] {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool found = XGetWindowProperty(m_Display, DefaultRootWindow(m_Display), check, 0, 1, False, XA_WINDOW,
                                              &type, &format, &count, &after, &data) == Success &&
                           count == 1;
        if (data)
            XFree(data);
        return found;
    }, 20);
    if (!managed)
        reason = m_WindowManager > 0 ? "openbox did not take the display" : "openbox is not installed";
    return managed;
}

unsigned long CXvfbSession::FindWindow(const std::string& title)
{
    return FindByTitle(m_Display, DefaultRootWindow(m_Display), title);
}

// x and y are the window's own origin in root coordinates, not its frame's. The outputs are filled
// even when the result is false because the window is not viewable.
bool CXvfbSession::Geometry(unsigned long window, int& x, int& y, int& width, int& height)
{
    XWindowAttributes attributes;
    Window child = 0;
    if (!XGetWindowAttributes(m_Display, window, &attributes) ||
        !XTranslateCoordinates(m_Display, window, DefaultRootWindow(m_Display), 0, 0, &x, &y, &child))
        return false;
    width = attributes.width;
    height = attributes.height;
    return attributes.map_state == IsViewable;
}

std::vector<std::string> CXvfbSession::AllowedActions(unsigned long window)
{
    return AtomList(m_Display, window, "_NET_WM_ALLOWED_ACTIONS");
}

std::vector<std::string> CXvfbSession::States(unsigned long window)
{
    return AtomList(m_Display, window, "_NET_WM_STATE");
}

void CXvfbSession::Focus(unsigned long window)
{
    XSetInputFocus(m_Display, window, RevertToPointerRoot, CurrentTime);
    XFlush(m_Display);
}

unsigned long CXvfbSession::FocusedWindow()
{
    Window focused = None;
    int revert = 0;
    XGetInputFocus(m_Display, &focused, &revert);
    // Focus on PointerRoot or on the root reads as 0, the same value as None, so callers test
    // against 0 for no focused window.
    return focused == PointerRoot || focused == DefaultRootWindow(m_Display) ? 0 : focused;
}

// Both windows must appear in the list; if either is missing the answer is false. Only the first
// 1024 entries are read.
bool CXvfbSession::IsAbove(unsigned long upper, unsigned long lower)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int upperAt = -1, lowerAt = -1;
    // The window manager's list runs from the bottom of the stack to the top.
    if (XGetWindowProperty(m_Display, DefaultRootWindow(m_Display),
                           XInternAtom(m_Display, "_NET_CLIENT_LIST_STACKING", False), 0, 1024, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* windows = reinterpret_cast<const Window*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            if (windows[i] == upper)
                upperAt = static_cast<int>(i);
            if (windows[i] == lower)
                lowerAt = static_cast<int>(i);
        }
    }
    if (data)
        XFree(data);
    return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
}

bool CXvfbSession::IsPointerGrabbed()
{
    // Probes with a grab of its own: AlreadyGrabbed means another client holds the pointer. A
    // successful probe is released at once so the check itself holds nothing, and any other result
    // counts as not grabbed.
    const int result = XGrabPointer(m_Display, DefaultRootWindow(m_Display), False, ButtonPressMask, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
    if (result == GrabSuccess)
        XUngrabPointer(m_Display, CurrentTime);
    XFlush(m_Display);
    return result == AlreadyGrabbed;
}

void CXvfbSession::MovePointer(int x, int y)
{
    // Screen -1 tells XTest to use the screen the pointer is on.
    XTestFakeMotionEvent(m_Display, -1, x, y, CurrentTime);
    XFlush(m_Display);
}

void CXvfbSession::Click(int x, int y)
{
    MovePointer(x, y);
    // The 100 ms gaps let the client see the move, press and release as separate events.
    // QuickClick sends press and release in a single flush with no gap.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XTestFakeButtonEvent(m_Display, 1, True, CurrentTime);
    XFlush(m_Display);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XTestFakeButtonEvent(m_Display, 1, False, CurrentTime);
    XFlush(m_Display);
}

void CXvfbSession::QuickClick(int x, int y)
{
    MovePointer(x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XTestFakeButtonEvent(m_Display, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_Display, 1, False, CurrentTime);
    XFlush(m_Display);
}

bool CXvfbSession::PressKeyWith(const char* modifier, const char* keysym, const std::function<bool()>& done,
                                int seconds)
{
    // The modifier stays down through the whole wait and is released after done answers or the
    // time runs out. The return value says whether done answered.
    const KeyCode held = XKeysymToKeycode(m_Display, XStringToKeysym(modifier));
    XTestFakeKeyEvent(m_Display, held, True, CurrentTime);
    XFlush(m_Display);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PressKey(keysym);
    const bool answered = WaitFor(done, seconds);
    XTestFakeKeyEvent(m_Display, held, False, CurrentTime);
    XFlush(m_Display);
    return answered;
}

void CXvfbSession::PressKey(const char* keysym)
{
    const KeyCode code = XKeysymToKeycode(m_Display, XStringToKeysym(keysym));
    XTestFakeKeyEvent(m_Display, code, True, CurrentTime);
    XFlush(m_Display);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XTestFakeKeyEvent(m_Display, code, False, CurrentTime);
    XFlush(m_Display);
}

std::vector<std::uint32_t> CXvfbSession::Screenshot()
{
    // Row-major, so pixel (x, y) is at y*Width()+x. Values are masked to the low 24 bits of the
    // 24-bit screen, and the buffer stays all zero if XGetImage fails.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(Width() * Height()), 0);
    XImage* image = XGetImage(m_Display, DefaultRootWindow(m_Display), 0, 0, static_cast<unsigned>(Width()),
                              static_cast<unsigned>(Height()), AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x)
            pixels[static_cast<std::size_t>(y * Width() + x)] = XGetPixel(image, x, y) & 0xFFFFFFu;
    XDestroyImage(image);
    return pixels;
}

// Gives the fraction of non-black pixels in the rectangle, which must lie within the screen. For
// example, 25 lit pixels in a 10x10 rectangle give 0.25.
double CXvfbSession::Lit(int left, int top, int width, int height)
{
    const std::vector<std::uint32_t> screen = Screenshot();
    int lit = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            lit += screen[static_cast<std::size_t>(y * Width() + x)] != 0;
    return static_cast<double>(lit) / (width * height);
}

void CXvfbSession::RequestMaximize(unsigned long window)
{
    // Action 1 adds both maximized states in one request.
    SendRootMessage(m_Display, window, "_NET_WM_STATE", 1, XInternAtom(m_Display, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                    XInternAtom(m_Display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
}

void CXvfbSession::RequestClose(unsigned long window)
{
    // Source 2 marks a direct user request, and the same value is used for _NET_ACTIVE_WINDOW
    // below.
    SendRootMessage(m_Display, window, "_NET_CLOSE_WINDOW", CurrentTime, 2, 0);
}

void CXvfbSession::RequestMinimize(unsigned long window)
{
    XIconifyWindow(m_Display, window, DefaultScreen(m_Display));
    XFlush(m_Display);
}

bool CXvfbSession::MinimizeUntilItStays(unsigned long window, int seconds)
{
    constexpr int kLooksInASecond = 20; // WaitFor looks every 50 ms
    int minimisedLooks = 0;
    return WaitFor([&] {
        const std::vector<std::string> states = States(window);
        if (std::count(states.begin(), states.end(), "_NET_WM_STATE_HIDDEN") == 0) {
            minimisedLooks = 0;
            RequestMinimize(window); // the window manager ignores it if the last one made it iconic
            return false;
        }
        return ++minimisedLooks > kLooksInASecond;
    }, seconds);
}

void CXvfbSession::RequestActivate(unsigned long window)
{
    SendRootMessage(m_Display, window, "_NET_ACTIVE_WINDOW", 2, CurrentTime, 0);
}

void CXvfbSession::DestroyWindow(unsigned long window)
{
    // XSync waits until the server has handled the request, so the window is gone before the test
    // looks again.
    XDestroyWindow(m_Display, window);
    XSync(m_Display, False);
}

void CXvfbSession::KillClient(unsigned long window)
{
    XKillClient(m_Display, window);
    XSync(m_Display, False);
}

// Unlike Stop, this leaves the window manager process running.
void CXvfbSession::EndServer()
{
    if (m_Display)
        XCloseDisplay(m_Display);
    m_Display = nullptr;
    StopProcess(m_Server);
}

// Climbs parents until reaching the one whose parent is the root. That is the frame under a
// reparenting window manager, or the window itself without one. If a query fails, it returns the
// last window reached.
unsigned long CXvfbSession::FrameOf(unsigned long window)
{
    Window top = window;
    for (;;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_Display, top, &root, &parent, &children, &count))
            return top;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return top;
        top = parent;
    }
}

// Makes 20 tries a second, then one final check, so a condition met during the last sleep still
// counts. With seconds set to 0 it checks just once.
bool CXvfbSession::WaitFor(const std::function<bool()>& condition, int seconds)
{
    for (int tries = seconds * 20; tries > 0; --tries) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}
