#include "platform/window/WindowSystem.h"

#include "platform/runtime/HangupSignal.h"
#include "platform/window/SdlWindowImpl.h"
#include "platform/window/WindowSystemState.h"
#include "platform/window/X11ErrorTrap.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct CPrimaryCall {
    const std::function<void()>* fn;
    bool done = false;
};

std::mutex g_StateLock; // guards everything below
std::thread::id g_Primary;
bool g_VideoStarted = false;
bool g_VideoFailed = false; // not tried again: each try probes every driver anew
Uint32 g_WakeEvent = 0;
std::string g_LastError;
std::deque<std::shared_ptr<CPrimaryCall>> g_Calls;
std::vector<CSdlWindow*> g_Windows;
bool g_QuitWaiting = false; // a quit signal no window of the primary thread heard

// Waiters of WaitServingPrimary (and of marshalled calls) sleep here.
std::mutex g_WaitLock;
std::condition_variable g_WaitSignal;

constexpr const char* kNoDisplay = "no display (DISPLAY and WAYLAND_DISPLAY name none that can be opened)";

// An environment variable that is set and not empty.
bool HasValue(const char* variable)
{
    const char* value = SDL_getenv(variable);
    return value != nullptr && value[0] != '\0';
}

std::thread::id ClaimPrimary()
{
    std::lock_guard guard(g_StateLock);
    if (g_Primary == std::thread::id())
        g_Primary = std::this_thread::get_id();
    return g_Primary;
}

} // namespace

namespace window_system {

std::thread::id PrimaryThread() { return ClaimPrimary(); }

bool IsHeadlessDriver(const char* driver)
{
    return driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

bool IsHeadless()
{
    bool headless = true;
    RunOnPrimaryThread([&] { headless = !VideoStarted() || IsHeadlessDriver(SDL_GetCurrentVideoDriver()); });
    return headless;
}

bool VideoStarted()
{
    std::lock_guard guard(g_StateLock);
    return g_VideoStarted;
}

void WakePrimary()
{
    WakeWaiters();
    Uint32 type = 0;
    {
        std::lock_guard guard(g_StateLock);
        if (g_VideoStarted)
            type = g_WakeEvent;
    }
    if (type != 0) {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event); // thread-safe; the pump ignores it
    }
}

void ServePrimaryCalls()
{
    for (;;) {
        std::shared_ptr<CPrimaryCall> call;
        {
            std::lock_guard guard(g_StateLock);
            if (g_Calls.empty())
                return;
            call = g_Calls.front();
            g_Calls.pop_front();
        }
        (*call->fn)();
        {
            std::lock_guard guard(g_WaitLock);
            call->done = true;
        }
        g_WaitSignal.notify_all();
    }
}

void IdleWait(int ms)
{
    if (VideoStarted()) {
        // Waiting drains X events as the pump does.
        CX11ErrorTrap trap(AnySdlWindow());
        SDL_WaitEventTimeout(nullptr, ms);
        return;
    }
    std::unique_lock lock(g_WaitLock);
    g_WaitSignal.wait_for(lock, std::chrono::milliseconds(ms));
}

void RegisterWindow(CSdlWindow* window)
{
    std::lock_guard guard(g_StateLock);
    g_Windows.push_back(window);
}

void UnregisterWindow(CSdlWindow* window)
{
    std::lock_guard guard(g_StateLock);
    std::erase(g_Windows, window);
}

bool IsLiveWindow(IPlatformWindow* window)
{
    std::lock_guard guard(g_StateLock);
    return std::find(g_Windows.begin(), g_Windows.end(), window) != g_Windows.end();
}

std::vector<CSdlWindow*> LiveWindows()
{
    std::lock_guard guard(g_StateLock);
    return g_Windows;
}

void NoteQuitForNoPrimaryWindow()
{
    std::lock_guard guard(g_StateLock);
    g_QuitWaiting = true;
}

SDL_Window* AnySdlWindow()
{
    std::lock_guard guard(g_StateLock);
    return g_Windows.empty() ? nullptr : g_Windows.front()->Sdl();
}

Uint32 WakeEventType()
{
    std::lock_guard guard(g_StateLock);
    return g_WakeEvent;
}

void SetError(std::string text)
{
    std::lock_guard guard(g_StateLock);
    g_LastError = std::move(text);
}

} // namespace window_system

bool IsQuitWaitingForAWindow()
{
    std::lock_guard guard(g_StateLock);
    return g_QuitWaiting;
}

bool TakeQuitWaitingForAWindow()
{
    std::lock_guard guard(g_StateLock);
    return std::exchange(g_QuitWaiting, false);
}

bool IsPrimaryThread() { return window_system::PrimaryThread() == std::this_thread::get_id(); }

bool InitWindowSystem()
{
    // SDL turns SIGINT and SIGTERM into a quit as it starts; a closed terminal's SIGHUP joins them.
    EndOnHangupAsOnTerminate();
    bool ok = true;
    RunOnPrimaryThread([&] {
        std::lock_guard guard(g_StateLock);
        if (g_VideoStarted)
            return;
        if (g_VideoFailed) {
            ok = false;
            return;
        }
        // Closing the last window is an ordinary close request; only signals quit.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // The game picture is one streamed texture drawn 1:1 (scaled in full screen): SDL's
        // software renderer over a shared-memory window surface shows it at a fraction of the
        // cost of OpenGL, which without a GPU (Xvfb, virtual machines) renders on the CPU and
        // loads a compiler; it also keeps 80 MB of drivers out of the process. The environment
        // variables SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION still choose otherwise.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Without a display named, SDL would still probe Wayland's default one, and the Wayland
        // library prints a line of its own about XDG_RUNTIME_DIR before the program says why
        // it has no window. Tests and headless runs ask for a driver by name.
        const bool driverAsked = HasValue("SDL_VIDEODRIVER");
        if (!driverAsked && !HasValue("DISPLAY") && !HasValue("WAYLAND_DISPLAY")) {
            g_LastError = kNoDisplay;
            g_VideoFailed = true;
            ok = false;
            return;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            g_LastError = SDL_GetError();
            g_VideoFailed = true;
            ok = false;
            return;
        }
        // Without a display SDL falls back to a driver that shows nothing: a window nobody
        // sees is no window.
        if (window_system::IsHeadlessDriver(SDL_GetCurrentVideoDriver()) && !driverAsked) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            g_LastError = kNoDisplay;
            g_VideoFailed = true;
            ok = false;
            return;
        }
        // The X server's notice of a window destroyed by another program comes only this way.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        g_WakeEvent = SDL_RegisterEvents(1);
        if (g_WakeEvent == static_cast<Uint32>(-1))
            g_WakeEvent = 0;
        g_VideoStarted = true;
    });
    return ok;
}

std::string GetWindowSystemError()
{
    std::lock_guard guard(g_StateLock);
    return g_LastError;
}

QWindowRect GetWorkArea()
{
    QWindowRect area{0, 0, 640, 480};
    if (!InitWindowSystem())
        return area;
    RunOnPrimaryThread([&] {
        SDL_Rect bounds;
        if (SDL_GetDisplayUsableBounds(0, &bounds) == 0 || SDL_GetDisplayBounds(0, &bounds) == 0)
            area = {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    });
    return area;
}

void RunOnPrimaryThread(const std::function<void()>& fn)
{
    if (IsPrimaryThread()) {
        fn();
        return;
    }
    auto call = std::make_shared<CPrimaryCall>();
    call->fn = &fn;
    {
        std::lock_guard guard(g_StateLock);
        g_Calls.push_back(call);
    }
    window_system::WakePrimary();
    std::unique_lock lock(g_WaitLock);
    g_WaitSignal.wait(lock, [&] { return call->done; });
}

void WaitServingPrimary(const std::function<bool()>& done)
{
    if (!IsPrimaryThread()) {
        std::unique_lock lock(g_WaitLock);
        while (!done())
            g_WaitSignal.wait_for(lock, std::chrono::milliseconds(20));
        return;
    }
    for (;;) {
        window_system::ServePrimaryCalls();
        window_system::ServeSentMessages();
        if (done())
            return;
        // Events and posted messages are kept for the pump; calls and sent messages are served
        // here, so a thread waited for never waits on the primary thread in turn.
        std::unique_lock lock(g_WaitLock);
        g_WaitSignal.wait_for(lock, std::chrono::milliseconds(5));
    }
}

void WakeWaiters()
{
    { std::lock_guard guard(g_WaitLock); }
    g_WaitSignal.notify_all();
}
