#pragma once
// A tool's window and its frame loop: an SDL window of fixed size whose content is drawn with
// Dear ImGui (light look, the IPA P Gothic face with the Japanese ranges) through CToolUi.
// Frames are drawn after input and on request; the loop sleeps in between. The close box,
// Ctrl-C (SIGINT) and SIGTERM end Run and make Pump return false (a signal for good:
// ToolInterrupt.h). While another window's loop runs (a
// dialog's tool window, a message box, a picker) the window is blocked like a desktop owner
// window: it shows its last frame again whenever it is exposed, and refuses presses and its
// close box (Ctrl-C still counts). Primary thread (the thread of main).
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CToolUi;

struct CToolWindowDesc {
    std::string caption; // code page 932
    int width = 640;     // client area in pixels
    int height = 480;
    // Texts the window may show beyond ImGui's Japanese ranges (rare kanji in names): the font
    // then holds their glyphs too. Code page 932.
    std::vector<std::string> extraTexts;
};

class CToolWindow {
public:
    explicit CToolWindow(const CToolWindowDesc& desc);
    ~CToolWindow();
    CToolWindow(const CToolWindow&) = delete;
    CToolWindow& operator=(const CToolWindow&) = delete;

    // False when no window or renderer could be had (no video at all); Run and Pump then do
    // nothing. SDL's dummy driver gives a window (tests draw frames headless).
    bool IsOpen() const;
    // Runs frames until body returns false or the window is asked to close.
    void Run(const std::function<bool(CToolUi&)>& body);
    // Serves pending input and draws a frame when one is due (after input, after RequestFrame,
    // and at least every 100 ms while called), then returns. False once the window was asked
    // to close (the close box, Ctrl-C).
    bool Pump(const std::function<void(CToolUi&)>& body);
    // The next Pump or turn of Run draws a frame (the content changed without input).
    void RequestFrame();
    bool IsCloseRequested() const;
    // True once another program destroyed the window: it then counts as asked to close, for
    // good. The tool may say why it stopped (nobody clicked its close box).
    bool IsGone() const;
    // Clears the close request (a tool that asked "really close?" and was told no).
    void ClearCloseRequest();
    void SetCaption(const std::string& cp932);
    // Why the window is not open: the window system's reason (as the player gives it: no
    // display, naming DISPLAY and WAYLAND_DISPLAY), code page 932; empty when it is open or
    // no reason is known.
    std::string GetOpenFailure() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_Impl;
};

// Tests: runs after every frame of a tool window, with its ImGui context current; it may push
// SDL events for the next frames. An empty function removes it.
void SetToolFrameHook(std::function<void()> hook);
// Tests: tool windows made while reason (UTF-8) is set get no renderer and do not open, as when
// the display refuses one (X's BadAlloc); GetOpenFailure gives the reason. Empty lets them open.
void SetToolWindowOpenFault(std::string reason);
// Tests: asks the tool windows to close, as a quit signal does (from a frame hook: the next
// turn of Run ends).
void RequestToolWindowsClose();
