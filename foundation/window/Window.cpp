/*
 * Wraps one platform window. Create builds it from a CWindowOption, stores this object as its user
 * data and joins its hook list, so the static WindowProc routes each platform message back through
 * that list. SetClientSize only records a size; ApplyScreenMode applies it with any change of the
 * process-wide full-screen flag, centring the client area when windowed and switching text input
 * with the mode.
 */
#include "foundation/window/Window.h"

#include "foundation/log/ErrorLog.h"
#include "foundation/window/FullScreen.h"
#include "foundation/window/Ime.h"
#include "foundation/window/WindowPlacement.h"
#include "foundation/window/WorkArea.h"
#include "platform/window/MessageQueue.h"

#include <array>
#include <string_view>

CWindow::CWindow() = default;

CWindow::~CWindow()
{
    m_HookList.Remove(this);
    m_hWnd = nullptr;
    m_Platform.reset();
}

bool CWindow::IsSystemClass(const std::string& className)
{
    static constexpr std::array<std::string_view, 7> kSystemClasses = {
        "BUTTON", "COMBOBOX", "EDIT", "LISTBOX", "MDICLIENT", "SCROLLBAR", "STATIC"};
    for (std::string_view name : kSystemClasses)
        if (className == name)
            return true;
    return false;
}

std::intptr_t CWindow::WindowProc(const QWindowMessage& message)
{
    // A message for a window whose user data is not yet set gets 0; Create sets the user data
    // last.
    auto* window = message.window ? static_cast<CWindow*>(message.window->GetUserData()) : nullptr;
    if (!window)
        return 0;
    return window->m_HookList.Dispatch(message.window, message.message, message.wParam, message.lParam,
                                       window->m_OldWindowProc);
}

void CWindow::SetMenuBandHeight(int pixels)
{
    // A negative height counts as 0, and 0 means no band: Create and CalcWindowRect add the band
    // only with the system-menu style too.
    m_MenuBandHeight = pixels > 0 ? pixels : 0;
    m_HasMenuResource = m_MenuBandHeight > 0;
}

int CWindow::Create(const CWindowOption& option, WindowHandle parent)
{
    // Kept so that ApplyScreenMode compares against it, and so a full-screen window is not placed
    // in the work area.
    m_FullScreen = IsFullScreen();
    m_Option = option;
    if (parent)
        m_Option.m_Style |= kWindowStyleChild;
    SetWindowMessageDispatcher(&CWindow::WindowProc);

    CPlatformWindowDesc desc;
    desc.caption = m_Option.m_Caption;
    desc.clientWidth = m_Option.m_Width;
    desc.clientHeight = m_Option.m_Height;
    desc.topBand = (m_Option.m_Style & kWindowStyleSysMenu) && m_HasMenuResource ? m_MenuBandHeight : 0;
    desc.resizable = (m_Option.m_Style & kWindowStyleThickFrame) != 0;
    desc.maximizable = (m_Option.m_Style & kWindowStyleMaximizeBox) != 0;
    desc.fullScreen = m_FullScreen;
    desc.activate = !m_ShowWithoutFocus;
    m_Platform = CreatePlatformWindow(desc);
    if (!m_Platform) {
        g_ErrorLog.Printf("CWindow::CreateでCreateWindowに失敗。");
        return 1;
    }
    m_hWnd = m_Platform.get();

    // A window with zero width or height is neither placed nor shown here.
    const bool sized = m_Option.m_Width != 0 && m_Option.m_Height != 0;
    if (!m_FullScreen && sized)
        PlaceInWorkArea();
    if (sized)
        m_Platform->Show();
    if (!m_ShowWithoutFocus)
        m_Platform->Focus();
    m_Platform->SetUserData(this);
    m_HookList.Add(this);
    return 0;
}

std::int32_t CWindow::OnMessage(WindowHandle, std::uint32_t message, std::uintptr_t wParam, std::intptr_t)
{
    switch (message) {
    case kMessageDestroy:
        if (m_Platform)
            m_Platform->Hide();
        break;
    case kMessageSize:
        if (wParam == kSizeRestored)
            EndMinimizedUnlessStillMinimized();
        else if (wParam == kSizeMinimized)
            m_Minimized.store(true);
        break;
    case kMessageActivateApp:
        if (wParam != 0)
            EndMinimizedUnlessStillMinimized();
        break;
    case kMessageNcDestroy:
        // Once the handle is cleared, Place and SetPosition do nothing more.
        m_hWnd = nullptr;
        break;
    default:
        break;
    }
    return 0;
}

void CWindow::EndMinimizedUnlessStillMinimized()
{
    // A window manager may hand the focus to a new window after it was minimised at once, and a
    // minimised window may be resized: neither ends the minimised state while the host still
    // reports the window minimised (its restore comes as a message of its own).
    if (m_Platform && m_Platform->IsMinimized())
        return;
    m_Minimized.store(false);
}

void CWindow::SetClientSize(int width, int height)
{
    // An unchanged size leaves nothing pending; otherwise the size waits for ApplyScreenMode.
    if (width == m_Option.m_Width && height == m_Option.m_Height)
        return;
    m_Option.m_Width = width;
    m_Option.m_Height = height;
    m_ResizePending = true;
}

void CWindow::ApplyScreenMode()
{
    const bool fullScreen = IsFullScreen();
    // Acts only on a mode change or a pending size; the flags update even when there is no
    // platform window.
    if (fullScreen == m_FullScreen && !m_ResizePending)
        return;
    m_FullScreen = fullScreen;
    m_ResizePending = false;
    if (!m_Platform)
        return;
    // In full screen the stored size waits for the next windowed switch, and text input is turned
    // off.
    if (fullScreen) {
        m_Platform->SetFullScreen(true);
        m_Platform->Show();
        DisableIME();
        return;
    }
    // Centres the client area: a 1920 x 1040 work area with a 640 x 480 client gives x = 640 and y
    // = 280.
    int workWidth = 0, workHeight = 0;
    GetWorkAreaSize(workWidth, workHeight);
    // The client size, not the outer size, is centred.
    const int x = (workWidth - m_Option.m_Width) >> 1;
    const int y = (workHeight - m_Option.m_Height) >> 1;
    m_Platform->SetFullScreen(false);
    m_Platform->SetClientSize(m_Option.m_Width, m_Option.m_Height);
    m_Platform->SetPosition(x, y);
    m_Platform->Show();
    EnableIME();
}

void CWindow::PlaceInWorkArea()
{
    const QWindowRect outer = m_Platform->GetOuterRect();
    int workWidth = 0, workHeight = 0;
    GetWorkAreaSize(workWidth, workHeight);
    const CWindowPlacement place =
        PlaceWindow(m_Option.m_X, m_Option.m_Y, outer.Width(), outer.Height(), workWidth, workHeight);
    // A centred result moves only the platform window and keeps the requested position. Any other
    // result becomes the new requested position and goes through SetPosition.
    if (place.centred) {
        m_Platform->SetPosition(place.x, place.y);
    } else {
        m_Option.m_X = place.x;
        m_Option.m_Y = place.y;
        SetPosition(place.x, place.y);
    }
}

void CWindow::Place(int x, int y, int clientWidth, int clientHeight)
{
    // This returns before storing anything, so a size given while in full screen or after
    // destruction is lost.
    if (!m_hWnd || m_FullScreen)
        return;
    m_Option.m_X = x;
    m_Option.m_Y = y;
    m_Option.m_Width = clientWidth;
    m_Option.m_Height = clientHeight;
    m_Platform->SetClientSize(clientWidth, clientHeight);
    PlaceInWorkArea();
}

bool CWindow::SetPosition(int x, int y)
{
    if (!m_hWnd || m_FullScreen)
        return false;
    m_Platform->SetPosition(x, y);
    // Returns false even when the window moved.
    return false;
}

void CWindow::CalcWindowRect(QWindowRect& rect, const CWindowOption& option)
{
    const QWindowRect frame = m_Platform ? m_Platform->GetFrameExtents() : QWindowRect{};
    const int band = (option.m_Style & kWindowStyleSysMenu) && m_HasMenuResource ? m_MenuBandHeight : 0;
    // With a frame of 4, 24, 4, 4, no band and a 640 x 480 client, the result is { -4, -24, 644,
    // 484 }, and the client's corner stays at 0,0.
    rect = {-frame.left, -frame.top - band, option.m_Width + frame.right, option.m_Height + frame.bottom};
}

void CWindow::Raise()
{
    if (m_Platform)
        m_Platform->Raise();
}

void CWindow::SetCursorVisible(bool visible)
{
    // The flag is kept even without a platform window; the platform call skipped then is not made
    // later.
    if (visible == m_CursorShown)
        return;
    m_CursorShown = visible;
    if (m_Platform)
        m_Platform->SetCursorVisible(visible);
}
