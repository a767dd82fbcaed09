#pragma once
// A top-level window of the host. Every call may come from any thread: the SDL window lives on
// the primary thread (the one that initialised the window system) and calls from other threads
// run there (RunOnPrimaryThread). Messages for the window go to the queue of the thread that
// created it (its owner).
#include "platform/window/WindowMessage.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

struct QWindowRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct CPlatformWindowDesc {
    std::string caption;   // code page 932
    int clientWidth = 640; // the game picture, menu band excluded
    int clientHeight = 480;
    int topBand = 0;       // pixels of the menu band above the picture
    bool resizable = false;
    // A window of fixed size that still offers the maximise box (kSizeMaximized tells the
    // owner, which switches to full screen): window managers offer the box only to a window
    // whose size may change, so it may grow by one pixel in width, no more.
    bool maximizable = false;
    bool fullScreen = false; // desktop full screen
    bool visible = false;    // shown at once
    // False: shown without taking the focus from the window that has it (the debug window
    // beside the game); a click on it still gives it the focus.
    bool activate = true;
};

class IPlatformWindow {
public:
    virtual ~IPlatformWindow() = default;

    virtual void SetTitle(std::string_view cp932) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() = 0;
    // The outer top-left corner, frame included.
    virtual void SetPosition(int x, int y) = 0;
    // The outer rectangle in screen pixels, frame included.
    virtual QWindowRect GetOuterRect() = 0;
    // Frame widths around the client area (0 where the host does not tell).
    virtual QWindowRect GetFrameExtents() = 0;
    // The picture size, menu band excluded.
    virtual void SetClientSize(int width, int height) = 0;
    virtual void GetClientSize(int& width, int& height) = 0;
    virtual int GetTopBand() = 0;
    virtual void SetTopBand(int pixels) = 0;
    // Desktop full screen, also where no window manager does it (the window then covers the
    // display by itself); leaving it restores a maximised window to its normal state.
    virtual void SetFullScreen(bool fullScreen) = 0;
    virtual void SetCursorVisible(bool visible) = 0;
    // In front and focused.
    virtual void Focus() = 0;
    // In front of the other windows, the focus left where it is (X11; elsewhere nothing, since
    // raising would take the focus).
    virtual void Raise() = 0;
    virtual void Minimize() = 0;
    virtual void Restore() = 0;
    // Minimised as the host's events pumped so far tell it: the owner's queue may still hold
    // messages of an earlier state.
    virtual bool IsMinimized() = 0;

    // The owner's pointer, read when its messages are dispatched.
    virtual void SetUserData(void* data) = 0;
    virtual void* GetUserData() = 0;
    // The thread whose queue receives this window's messages.
    virtual std::thread::id GetOwnerThread() = 0;

    // Runs on the primary thread after events were pumped, when a paint was requested.
    virtual void SetPaintHandler(std::function<void()> handler) = 0;
    // Asks for the paint handler to run at the next pump of the primary thread (any thread).
    virtual void RequestPaint() = 0;
};

// Moves asked of the host's windows so far (SetPosition calls), for tests: hosts ignore a
// move of a full-screen window, so only the asking shows.
int GetWindowMoveRequestCount();

// Makes a window owned by the calling thread; null on failure (the reason in
// GetWindowSystemError). Initialises the window system when needed.
std::unique_ptr<IPlatformWindow> CreatePlatformWindow(const CPlatformWindowDesc& desc);
