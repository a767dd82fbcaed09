/*
 * Implements the SDL-backed platform window and the platform-internal helpers that reach it. Most
 * members hop to the primary thread through RunOnPrimaryThread, and calls that touch the host
 * window run under a CX11ErrorTrap. Client sizes exclude the top band, while SDL sizes include it;
 * the atomic band and full-screen flag let any thread read that state. Paint requests are an
 * atomic flag that any thread sets and PaintIfRequested consumes at a pump, held back while the
 * modal observer stack is non-empty. The free helpers find the CSdlWindow by dynamic_cast and
 * return null, false or 0, or do nothing, for any other window.
 */
#include "platform/window/SdlWindow.h"

#include <atomic>

#include "platform/text/Cp932Text.h"
#include "platform/window/DisplayLoss.h"
#include "platform/window/SdlWindowImpl.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/WindowSystemState.h"
#include "platform/window/X11Desktop.h"
#include "platform/window/X11ErrorTrap.h"

namespace {

// No limit on a side that the display could reach.
constexpr int kUnlimitedSide = 16384;

std::string TitleFromCp932(std::string_view cp932)
{
    std::string utf8;
    if (Cp932ToUtf8(cp932, utf8))
        return utf8;
    // Keep what is plain ASCII rather than showing nothing.
    utf8.clear();
    for (char c : cp932)
        utf8.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
    return utf8;
}

// Null for a null window or one that is not a CSdlWindow, which the helpers below treat as no SDL
// window.
CSdlWindow* SdlWindowOf(IPlatformWindow* window)
{
    return dynamic_cast<CSdlWindow*>(window);
}

} // namespace

// The window is made hidden and shown only at the end, so a maximisable window is mapped with its
// size limits already set. A resizable window never counts as maximisable.
CSdlWindow::CSdlWindow(const CPlatformWindowDesc& desc, std::thread::id owner)
    : m_Owner(owner), m_TopBand(desc.topBand), m_FullScreen(desc.fullScreen),
      m_Maximizable(desc.maximizable && !desc.resizable), m_Activate(desc.activate)
{
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (desc.resizable || m_Maximizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (desc.fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Non-positive sizes become 1, and the band is added to the height: client 640x480 with a
    // 20-pixel band makes a 640x500 SDL window.
    const int width = desc.clientWidth > 0 ? desc.clientWidth : 1;
    const int height = (desc.clientHeight > 0 ? desc.clientHeight : 1) + desc.topBand;
    m_Window = SDL_CreateWindow(TitleFromCp932(desc.caption).c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, width, height, flags);
    // m_Window stays null, which CreatePlatformWindow checks before it destroys the object.
    if (!m_Window) {
        window_system::SetError(SDL_GetError());
        return;
    }
    // The data slot leads SDL events back to this object.
    SDL_SetWindowData(m_Window, kWindowDataKey, this);
    window_system::RegisterWindow(this);
    // m_ClientWidth is still 0 here, so ApplySizeLimits reads the created size back.
    ApplySizeLimits();
    if (desc.visible)
        Show();
}

CSdlWindow::~CSdlWindow()
{
    // The window data is cleared before SDL_DestroyWindow, so events of the dying window lead back
    // to no CSdlWindow.
    RunOnPrimaryThread([this] {
        window_system::UnregisterWindow(this);
        window_system::PurgeMessagesOf(this);
        if (m_Window) {
            SDL_SetWindowData(m_Window, kWindowDataKey, nullptr);
            CX11ErrorTrap trap(m_Window); // its X window may be gone already
            StandInForGoneWindowNotice(m_Window, false);
            SDL_DestroyWindow(m_Window);
            m_Window = nullptr;
        }
    });
}

void CSdlWindow::SetTitle(std::string_view cp932)
{
    const std::string title = TitleFromCp932(cp932);
    // Each lambda captures locals by reference, so it relies on RunOnPrimaryThread returning only
    // after the lambda ran.
    RunOnPrimaryThread([&] {
        CX11ErrorTrap trap(m_Window);
        SDL_SetWindowTitle(m_Window, title.c_str());
    });
}

void CSdlWindow::Show()
{
    RunOnPrimaryThread([&] {
        CX11ErrorTrap trap(m_Window);
        StandInForGoneWindowNotice(m_Window, true);
        // SDL clears the shown flag on hide, so a Show after Hide counts as a first show again.
        const bool first = !(SDL_GetWindowFlags(m_Window) & SDL_WINDOW_SHOWN);
        if (first && !m_Activate) {
            ShowWithoutFocus(m_Window);
        } else {
            if (first) {
                std::vector<SDL_Window*> others;
                for (CSdlWindow* window : window_system::LiveWindows())
                    others.push_back(window->Sdl());
                InheritUserTime(m_Window, others);
            }
            SDL_ShowWindow(m_Window);
        }
        // The window manager's frame and its place of the new window are in the events that
        // came with its mapping: read now, GetOuterRect tells the real rectangle at once (the
        // events stay queued for the pump).
        if (first)
            SDL_PumpEvents();
        // Without a window manager nothing applies desktop full screen, so the window covers the
        // display itself.
        if (m_FullScreen.load() && !HasWindowManager(m_Window))
            CoverDisplay(m_Window);
    });
}

void CSdlWindow::Hide()
{
    RunOnPrimaryThread([&] {
        CX11ErrorTrap trap(m_Window);
        StandInForGoneWindowNotice(m_Window, false);
        SDL_HideWindow(m_Window);
    });
}

bool CSdlWindow::IsVisible()
{
    bool visible = false;
    RunOnPrimaryThread([&] { visible = (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_SHOWN) != 0; });
    return visible;
}

namespace {
std::atomic<int> g_MoveRequests{0};
} // namespace

int GetWindowMoveRequestCount() { return g_MoveRequests.load(); }

// The frame is read before the hop, and SDL gets the client corner: outer (100,50) with a frame of
// left 4 and top 24 puts the client at (104,74).
void CSdlWindow::SetPosition(int x, int y)
{
    // Counted before anything else, even when the host later ignores the move.
    g_MoveRequests.fetch_add(1);
    const QWindowRect frame = GetFrameExtents();
    // SDL places the client area; the caller gives the outer corner. On X11 SDL asks where the
    // window manager's frame is, which the manager may have just destroyed.
    RunOnPrimaryThread([&] {
        CX11ErrorTrap trap(m_Window);
        SDL_SetWindowPosition(m_Window, x + frame.left, y + frame.top);
    });
}

QWindowRect CSdlWindow::GetFrameExtents()
{
    QWindowRect frame;
    // A lost display gives zero extents without asking SDL; an SDL failure or a trapped X error
    // leaves them zero as well.
    if (IsDisplayLost())
        return frame;
    RunOnPrimaryThread([&] {
        int top = 0, left = 0, bottom = 0, right = 0;
        CX11ErrorTrap trap(m_Window);
        if (SDL_GetWindowBordersSize(m_Window, &top, &left, &bottom, &right) == 0 && !trap.Failed())
            frame = {left, top, right, bottom};
    });
    return frame;
}

QWindowRect CSdlWindow::GetOuterRect()
{
    const QWindowRect frame = GetFrameExtents();
    QWindowRect rect;
    RunOnPrimaryThread([&] {
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(m_Window, &x, &y);
        SDL_GetWindowSize(m_Window, &w, &h);
        // SDL's size includes the band: a client at (104,74) sized 640x500 with frames 4, 24, 4
        // and 4 gives (100,50)-(748,578).
        rect = {x - frame.left, y - frame.top, x + w + frame.right, y + h + frame.bottom};
    });
    return rect;
}

void CSdlWindow::SetClientSize(int width, int height)
{
    RunOnPrimaryThread([&] {
        // Stored before ApplySizeLimits so the limits move to the new size first; otherwise the
        // old maximum would clamp the resize. 800x600 with a 20-pixel band gives SDL 800x620.
        m_ClientWidth = width;
        m_ClientHeight = height;
        CX11ErrorTrap trap(m_Window);
        ApplySizeLimits();
        SDL_SetWindowSize(m_Window, width, height + m_TopBand.load());
    });
}

void CSdlWindow::ApplySizeLimits()
{
    // Only a maximisable window outside full screen gets fixed limits.
    if (!m_Maximizable || m_FullScreen.load())
        return;
    if (m_ClientWidth <= 0) // not set yet: the size the window was made with
        GetClientSize(m_ClientWidth, m_ClientHeight);
    const int height = m_ClientHeight + m_TopBand.load();
    // In this order, so the minimum never exceeds the maximum on the way.
    SDL_SetWindowMaximumSize(m_Window, kUnlimitedSide, kUnlimitedSide);
    SDL_SetWindowMinimumSize(m_Window, m_ClientWidth, height);
    SDL_SetWindowMaximumSize(m_Window, m_ClientWidth + 1, height);
}

void CSdlWindow::GetClientSize(int& width, int& height)
{
    RunOnPrimaryThread([&] {
        SDL_GetWindowSize(m_Window, &width, &height);
        // Clamped at zero: an SDL height of 10 with a 20-pixel band reports 0.
        height -= m_TopBand.load();
        if (height < 0)
            height = 0;
    });
}

int CSdlWindow::GetTopBand() { return m_TopBand.load(); }

// The picture size is read under the old band and set again under the new one, so only the SDL
// height changes: 640x480 with the band going from 0 to 20 makes the window 640x500.
void CSdlWindow::SetTopBand(int pixels)
{
    int width = 0, height = 0;
    GetClientSize(width, height);
    m_TopBand.store(pixels);
    SetClientSize(width, height);
}

void CSdlWindow::SetFullScreen(bool fullScreen)
{
    RunOnPrimaryThread([&] {
        CX11ErrorTrap trap(m_Window);
        // Stored first, so ApplySizeLimits and PictureTopNow see the new state.
        m_FullScreen.store(fullScreen);
        if (fullScreen) {
            // The size limits would keep a window manager from covering the display.
            if (m_Maximizable)
                SDL_SetWindowMaximumSize(m_Window, kUnlimitedSide, kUnlimitedSide);
            SDL_SetWindowFullscreen(m_Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
            if (!HasWindowManager(m_Window))
                CoverDisplay(m_Window);
            return;
        }
        SDL_SetWindowFullscreen(m_Window, 0);
        // Full screen chosen with the maximise box leaves a maximised window behind.
        if (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_MAXIMIZED)
            SDL_RestoreWindow(m_Window);
        else if (m_Maximizable && HasWindowManager(m_Window))
            LeaveMaximized(m_Window);
        ApplySizeLimits();
    });
}

void CSdlWindow::SetCursorVisible(bool visible)
{
    if (IsDisplayLost())
        return; // a box shown at the end of a play whose display was lost shows the cursor
    RunOnPrimaryThread([&] {
        // SDL sets the cursor of every window, one another program destroyed too.
        CX11ErrorTrap trap(m_Window);
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    });
}

void CSdlWindow::Focus()
{
    RunOnPrimaryThread([&] {
        CX11ErrorTrap trap(m_Window);
        SDL_RaiseWindow(m_Window);
    });
}

void CSdlWindow::Raise()
{
    RunOnPrimaryThread([&] { RaiseWithoutFocus(m_Window); });
}

void CSdlWindow::Minimize()
{
    RunOnPrimaryThread([&] {
        CX11ErrorTrap trap(m_Window);
        SDL_MinimizeWindow(m_Window);
    });
}

void CSdlWindow::Restore()
{
    RunOnPrimaryThread([&] {
        CX11ErrorTrap trap(m_Window);
        SDL_RestoreWindow(m_Window);
    });
}

// The state that pumped events noted, without asking SDL, so no primary-thread hop is needed.
bool CSdlWindow::IsMinimized() { return m_Minimized.load(); }

void CSdlWindow::SetPaintHandler(std::function<void()> handler)
{
    // Stored on the primary thread, where PaintIfRequested reads it; the request that follows
    // makes the new handler run at the next pump.
    RunOnPrimaryThread([&] { m_Paint = std::move(handler); });
    RequestPaint();
}

void CSdlWindow::RequestPaint()
{
    // Any thread: the flag is atomic, and the primary thread is woken so that a pump takes the
    // request.
    m_PaintRequested.store(true);
    window_system::WakePrimary();
}

void CSdlWindow::PaintIfRequested()
{
    // A modal loop draws the window itself; the request waits for its end.
    if (IsModal())
        return;
    // The exchange clears the flag even when no handler is set; SetPaintHandler requests a paint
    // again, so a new handler still runs once.
    if (m_PaintRequested.exchange(false) && m_Paint)
        m_Paint();
}

bool CSdlWindow::Observe(const SDL_Event& event)
{
    // While a modal loop runs, only its innermost observer sees the event, and the window's own
    // observer is never asked.
    if (!m_ModalObservers.empty()) {
        m_ModalObservers.back()(event);
        return false;
    }
    return m_Observer && m_Observer(event);
}

bool CSdlWindow::PaintPicture()
{
    if (!m_PicturePainter)
        return false;
    m_PicturePainter();
    return true;
}

void CSdlWindow::PushModal(std::function<void(const SDL_Event&)> observer)
{
    m_ModalObservers.push_back(std::move(observer));
}

// Popping an empty stack does nothing. When the last loop ends, a paint is requested, because
// PaintIfRequested returned early during the loop.
void CSdlWindow::PopModal()
{
    if (!m_ModalObservers.empty())
        m_ModalObservers.pop_back();
    if (m_ModalObservers.empty())
        RequestPaint(); // the picture again, without the modal window
}

std::unique_ptr<IPlatformWindow> CreatePlatformWindow(const CPlatformWindowDesc& desc)
{
    if (!InitWindowSystem())
        return nullptr;
    // Taken before the hop, because inside the lambda the current thread is the primary one.
    const std::thread::id owner = std::this_thread::get_id();
    std::unique_ptr<CSdlWindow> window;
    RunOnPrimaryThread([&] { window = std::make_unique<CSdlWindow>(desc, owner); });
    // A window whose SDL creation failed is destroyed on the primary thread, like any other.
    if (!window->Sdl()) {
        RunOnPrimaryThread([&] { window.reset(); });
        return nullptr;
    }
    return window;
}

SDL_Window* GetSdlWindow(IPlatformWindow* window)
{
    CSdlWindow* sdl = SdlWindowOf(window);
    return sdl ? sdl->Sdl() : nullptr;
}

bool IsSdlWindowGone(IPlatformWindow* window)
{
    CSdlWindow* sdl = SdlWindowOf(window);
    return sdl && sdl->IsGone();
}

void SetSdlEventObserver(IPlatformWindow* window, std::function<bool(const SDL_Event&)> observer)
{
    if (CSdlWindow* sdl = SdlWindowOf(window))
        RunOnPrimaryThread([&] { sdl->SetObserver(std::move(observer)); });
}

void SetSdlPicturePainter(IPlatformWindow* window, std::function<void()> painter)
{
    if (CSdlWindow* sdl = SdlWindowOf(window))
        RunOnPrimaryThread([&] { sdl->SetPicturePainter(std::move(painter)); });
}

bool PaintSdlPicture(IPlatformWindow* window)
{
    CSdlWindow* sdl = SdlWindowOf(window);
    return sdl && sdl->PaintPicture();
}

int GetSdlPictureTop(IPlatformWindow* window)
{
    CSdlWindow* sdl = SdlWindowOf(window);
    return sdl ? sdl->PictureTopNow() : 0;
}

void PushSdlModal(IPlatformWindow* window, std::function<void(const SDL_Event&)> observer)
{
    if (CSdlWindow* sdl = SdlWindowOf(window))
        sdl->PushModal(std::move(observer));
}

void PopSdlModal(IPlatformWindow* window)
{
    if (CSdlWindow* sdl = SdlWindowOf(window))
        sdl->PopModal();
}

bool IsSdlModal(IPlatformWindow* window)
{
    CSdlWindow* sdl = SdlWindowOf(window);
    return sdl && sdl->IsModal();
}

SDL_Renderer* CreateSdlRenderer(IPlatformWindow* window)
{
    SDL_Window* sdl = GetSdlWindow(window);
    if (!sdl)
        return nullptr;
    // The position is saved and put back, and the limits are applied again, because making a
    // renderer may recreate the X window without them.
    int x = 0, y = 0;
    CX11ErrorTrap trap(sdl);
    SDL_GetWindowPosition(sdl, &x, &y);
    // The default driver is tried first, then a software renderer.
    SDL_Renderer* renderer = SDL_CreateRenderer(sdl, -1, 0);
    if (!renderer)
        renderer = SDL_CreateRenderer(sdl, -1, SDL_RENDERER_SOFTWARE);
    SDL_SetWindowPosition(sdl, x, y);
    // Not null here, since GetSdlWindow found an SDL window.
    SdlWindowOf(window)->ApplySizeLimits();
    return renderer;
}

SDL_Renderer* GetOrCreateSdlRenderer(IPlatformWindow* window, bool& owns)
{
    owns = false;
    SDL_Window* sdl = GetSdlWindow(window);
    if (!sdl)
        return nullptr;
    if (SDL_Renderer* renderer = SDL_GetRenderer(sdl))
        return renderer;
    // owns is true even when creation fails and null is returned.
    owns = true;
    return CreateSdlRenderer(window);
}
