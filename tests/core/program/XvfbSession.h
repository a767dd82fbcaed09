#pragma once
// An X server of a test's own (Xvfb, on a display number it picks itself), with openbox when
// asked, and what a user does on it: move the pointer, click, press keys, look at the screen,
// and use the window manager's title-bar buttons (maximise, close) through their requests.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

struct _XDisplay;

class CXvfbSession {
public:
    CXvfbSession() = default;
    ~CXvfbSession();
    CXvfbSession(const CXvfbSession&) = delete;
    CXvfbSession& operator=(const CXvfbSession&) = delete;

    // Starts Xvfb with a 1024 x 768 screen; false with the reason when the server cannot start.
    bool Start(std::string& reason);
    // Starts openbox and waits until it manages the display; false with the reason otherwise.
    bool StartWindowManager(std::string& reason);
    // Ends openbox and the server now (the destructor does otherwise): a child process that
    // leaves with _Exit must not leave its server behind.
    void Stop();
    // ":N", for DISPLAY.
    const std::string& Name() const { return m_Name; }
    int Width() const { return 1024; }
    int Height() const { return 768; }

    // The shown client window with this title, 0 when there is none.
    unsigned long FindWindow(const std::string& title);
    // Where the window's inside is on the screen; false when it is gone.
    bool Geometry(unsigned long window, int& x, int& y, int& width, int& height);
    // The window manager's _NET_WM_ALLOWED_ACTIONS and _NET_WM_STATE of the window, by name.
    std::vector<std::string> AllowedActions(unsigned long window);
    std::vector<std::string> States(unsigned long window);
    void Focus(unsigned long window);
    // The window with the keyboard focus (0 for none or the root).
    unsigned long FocusedWindow();
    // True when the window manager stacks upper above lower (both shown client windows).
    bool IsAbove(unsigned long upper, unsigned long lower);
    // True while some client holds the pointer grabbed: clicks then reach only that client.
    bool IsPointerGrabbed();
    void MovePointer(int x, int y);
    void Click(int x, int y);
    // A click whose press and release arrive together, as a quick tap of a touchpad.
    void QuickClick(int x, int y);
    // A key by its keysym name ("Return", "y").
    void PressKey(const char* keysym);
    // A key with a modifier held ("Shift_L", "F12"), the modifier kept down until done holds
    // (looked at as WaitFor does, for at most seconds), as a hand keeps it down until the
    // program has answered: a program that looks at its keys once a frame may, on a loaded
    // machine, look only after a quick modifier's release. done's last result.
    bool PressKeyWith(const char* modifier, const char* keysym, const std::function<bool()>& done, int seconds);
    // The screen, 0x00RRGGBB, rows top-down.
    std::vector<std::uint32_t> Screenshot();
    // Of the screen rectangle, the share of pixels that are not black.
    double Lit(int left, int top, int width, int height);
    // What the title bar's buttons ask of the window manager.
    void RequestMaximize(unsigned long window);
    void RequestClose(unsigned long window);
    // What the minimise box asks (the window goes iconic), and what a click on the window's
    // task-bar entry asks (it comes back and gets the focus).
    void RequestMinimize(unsigned long window);
    void RequestActivate(unsigned long window);
    // Minimises the window and true once it has stayed minimised for a second (looked at for at
    // most seconds). A program asks for its own activation just after its window shows, and that
    // request undoes a minimise the window manager handled just before it: the window comes back
    // at once. The minimise is then asked again, as a hand clicks again.
    bool MinimizeUntilItStays(unsigned long window, int seconds);
    // What another program may do to a window: destroy it (with its subwindows).
    void DestroyWindow(unsigned long window);
    // What xkill and xdotool windowkill do: the X server drops the client that made the window.
    void KillClient(unsigned long window);
    // The X server ends (as at a logout) while its clients run; the session's own connection is
    // closed first, so the test goes on. Nothing but Stop may follow.
    void EndServer();
    // The frame a window manager put the client window in (its ancestor just below the root);
    // the window itself without one.
    unsigned long FrameOf(unsigned long window);

    // Waits until condition holds, looking every 50 ms for at most seconds; its last result.
    static bool WaitFor(const std::function<bool()>& condition, int seconds);

private:
    pid_t m_Server = -1;
    pid_t m_WindowManager = -1;
    std::string m_Name;
    _XDisplay* m_Display = nullptr;
};
