/*
 * Implements the screen object. The constructor registers it as the application's screen and as a
 * window hook, and turns the window's expose into the paint message that OnMessage handles. A
 * display change runs BeginChangeDisplay, then one or more TestDisplayMode calls, of which only
 * the first success takes effect, then EndChangeDisplay, which waits for the mode and sizes the
 * window and the back buffer. Showing goes through a presenter that is made lazily and set again
 * whenever the back buffer's size or the full-screen flag differ from its mode. RefreshWindow
 * decides each frame between a whole upload and a plain refresh.
 */
#include "graphics/screen/DirectDraw.h"

#include "foundation/app/AppManager.h"
#include "foundation/app/AppObject.h"
#include "foundation/app/WinMain.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/threads/TimerResolution.h"
#include "foundation/window/FullScreen.h"
#include "foundation/window/Window.h"
#include "platform/clock/Clock.h"

#include <algorithm>

namespace {

// Gives the application window, or null when no application object is registered. The minimized
// check and the screen-mode updates go through it.
CWindow* MyAppWindow()
{
    CAppObject* app = CAppManager::GetMyApp();
    return app ? &app->GetWindow() : nullptr;
}

} // namespace

CDirectDraw::CDirectDraw() : m_Base(false)
{
    m_Wnd = GetMainWindowHandle();
    // The menu band height takes the window's own top band when that is above 0; otherwise
    // kDefaultMenuBarHeight stays.
    if (m_Wnd && m_Wnd->GetTopBand() > 0)
        m_MenuBarHeight = m_Wnd->GetTopBand();
    CAppManager::SetMyScreen(this);
    // The hook is added before the paint handler is set, so the first expose already reaches
    // OnMessage.
    AddWindowHook(this);
    // Paired with ReleaseTimerResolution in the destructor.
    AcquireTimerResolution();
    // Expose events stand in for the paint message: they reach every hook of the window.
    if (WindowHandle window = m_Wnd)
        window->SetPaintHandler([window] { CWindow::WindowProc(QWindowMessage{window, kMessageScreenPaint, 0, 0}); });
}

CDirectDraw::~CDirectDraw()
{
    ReleaseTimerResolution();
    // Unhooking runs in the reverse order of the constructor: the paint handler goes before the
    // hook and the screen registration.
    if (m_Wnd && GetMainWindowHandle() == m_Wnd)
        m_Wnd->SetPaintHandler({});
    RemoveWindowHook(this);
    CAppManager::ClearMyScreen(this);
    // The presenter is dropped before the back buffer whose pixels it was given.
    m_Presenter.reset();
    m_Secondary = nullptr;
}

int CDirectDraw::SetDisplay(bool fullScreen, int width, int height, int bpp)
{
    if (width != 0)
        m_Width = width;
    if (height != 0)
        m_Height = height;
    m_Bpp = bpp != 0 ? bpp : 16;
    // ChangeDisplay's result is dropped, so a failed change still returns 0; GetDisplayMode shows
    // what mode was actually set.
    ChangeDisplay(fullScreen);
    return 0;
}

int CDirectDraw::ChangeDisplay(bool fullScreen)
{
    if (!CDirectDrawBase::GetDirectDraw())
        return 1;
    BeginChangeDisplay();
    // For example, ChangeDisplay(true) tries full screen first. If that succeeds, m_Pending is
    // false and the windowed call below returns at once; if it fails, the windowed mode is the
    // fallback.
    if (fullScreen)
        TestDisplayMode(m_Width, m_Height, true, m_Bpp);
    TestDisplayMode(m_Width, m_Height, false, 0);
    return EndChangeDisplay() != 0 ? 2 : 0;
}

void CDirectDraw::BeginChangeDisplay()
{
    // m_Pending stays true until a TestDisplayMode call succeeds, and EndChangeDisplay reports 1
    // if none did. Only a screen that is leaving full screen needs work here: the exclusive level
    // is dropped and the desktop mode restored, and failures are only logged.
    m_ModeChanged = false;
    m_Pending = true;
    IDisplayDevice* display = CDirectDrawBase::GetDirectDraw();
    if (!display || !m_FullScreen)
        return;
    if (!display->SetCooperativeLevel(m_Wnd, false))
        g_ErrorLog.Printf("CDirectDraw::BeginChangeDisplayでSetCooperativeLevelに失敗..");
    if (!display->RestoreDisplayMode())
        g_ErrorLog.Printf("CDirectDraw::BeginChangeDisplayでRestoreDisplayModeに失敗..");
}

void CDirectDraw::TestDisplayMode(int width, int height, bool fullScreen, int bpp)
{
    IDisplayDevice* display = CDirectDrawBase::GetDirectDraw();
    // Before BeginChangeDisplay, or after one call of the same change has succeeded, m_Pending is
    // false and the call does nothing.
    if (!m_Pending || !display)
        return;
    if (fullScreen) {
        if (!display->SetCooperativeLevel(m_Wnd, true)) {
            g_ErrorLog.Printf("CDirectDraw::TestDisplayModeのSetCooperativeLevelにDDSC_EXCLUSIVEで失敗");
            return;
        }
        if (!display->SetDisplayMode(width, height, bpp)) {
            g_ErrorLog.Printf("CDirectDraw::TestDisplayModeのSetDisplayModeに失敗");
            return;
        }
    } else if (!display->SetCooperativeLevel(m_Wnd, false)) {
        g_ErrorLog.Printf("CDirectDraw::TestDisplayModeのSetCooperativeLevelにDDSC_NORMALで失敗");
        return;
    }
    // This reads the old m_FullScreen, so it must come before the next line. Window to window
    // leaves the flag false; a change into, out of or within full screen sets it, and
    // EndChangeDisplay then waits 500 ms.
    m_ModeChanged |= fullScreen != m_FullScreen || m_FullScreen;
    m_FullScreen = fullScreen;
    // The new back buffer is made before the old one goes, so a failure keeps the old one.
    auto secondary = std::make_unique<CDIBSurface32>();
    secondary->GetImpl()->SetUseDIBSection(true);
    if (secondary->Create(width, height, 0) != 0) {
        g_ErrorLog.Printf("CDIBDraw::TestDisplayModeでCreateSecondaryに失敗");
        return;
    }
    m_Secondary = secondary.release();
    m_WholeFrameOwed = true;
    SetFullScreenFlag(fullScreen);
    if (CWindow* window = MyAppWindow())
        window->ApplyScreenMode();
    // m_Pending is cleared only once the new back buffer is in place. The stored mode follows the
    // call that succeeded, so after a windowed change (bpp 0 from ChangeDisplay) m_Bpp is 0.
    m_Pending = false;
    m_Bpp = bpp;
    m_Width = width;
    m_Height = height;
}

int CDirectDraw::EndChangeDisplay()
{
    IDisplayDevice* display = CDirectDrawBase::GetDirectDraw();
    if (!display)
        return 1;
    // No TestDisplayMode call succeeded, so the change is reported as failed and the window is not
    // touched.
    if (m_Pending) {
        g_ErrorLog.Printf("CDirectDraw::BeginChangeDisplay～EndChangeDisplayに失敗");
        return 1;
    }
    if (m_ModeChanged)
        ClockSleepMs(500);
    // A depth of 0 is taken as a display that is still settling: the code waits one more second
    // and asks again, and that second answer is not used.
    if (display->GetScreenDepth() == 0) {
        ClockSleepMs(1000);
        display->GetScreenDepth();
    }
    if (CWindow* window = MyAppWindow()) {
        window->SetClientSize(m_Width, m_Height);
        SetFullScreenFlag(m_FullScreen);
        window->ApplyScreenMode();
    } else {
        SetFullScreenFlag(m_FullScreen);
    }
    if (m_Secondary)
        m_Secondary->GetImpl()->Resize(m_Width, m_Height);
    m_WholeFrameOwed = true;
    return 0;
}

void CDirectDraw::GetDisplayMode(bool* fullScreen, int* width, int* height, int* bpp) const
{
    if (fullScreen)
        *fullScreen = m_FullScreen;
    if (width)
        *width = m_Width;
    if (height)
        *height = m_Height;
    if (bpp)
        *bpp = m_Bpp;
}

// CNullPalette::Realize returns 0, so this returns 0.
int CDirectDraw::RealizePalette() { return m_Palette.Realize(nullptr) != 0 ? 2 : 0; }

bool CDirectDraw::IsWindowMinimized() const
{
    const CWindow* window = MyAppWindow();
    return window && window->IsMinimized();
}

bool CDirectDraw::IsMenuBandShown() const
{
    IDisplayDevice* display = CDirectDrawBase::GetDirectDraw();
    if (!m_FullScreen || !display || !m_Wnd || m_Wnd->GetTopBand() <= 0)
        return false;
    int cursorY = 0;
    // The band counts as shown only when the display reports the pointer for this window and its y
    // lies above m_MenuBarHeight: with the default 20, y 19 shows the band and y 20 does not.
    return display->GetActivePointer(m_Wnd, cursorY) && cursorY < m_MenuBarHeight;
}

bool CDirectDraw::CheckMenuBar()
{
    // Here m_MenuShown is left untouched, so a change of the band is reported by the next call
    // that gets past this check.
    if (!m_Secondary || !m_Secondary->GetImpl()->GetDC() || IsWindowMinimized())
        return false;
    const bool shown = IsMenuBandShown();
    // Hidden to shown, shown to shown, and shown to hidden give true; hidden to hidden gives
    // false.
    const bool result = shown != m_MenuShown || shown;
    m_MenuShown = shown;
    return result;
}

IScreenPresenter* CDirectDraw::EnsurePresenter(bool& newMode)
{
    newMode = false;
    if (!m_Wnd)
        return nullptr;
    // The presenter is made by the first call that has a window; when creation gives null, each
    // later call tries again.
    if (!m_Presenter)
        m_Presenter = CreateScreenPresenter(m_Wnd);
    const CSurfaceDC* dc = m_Secondary ? m_Secondary->GetImpl()->GetDC() : nullptr;
    if (!m_Presenter || !dc)
        return nullptr;
    // The presenter follows the back buffer's own size, not m_Width and m_Height, plus the
    // full-screen flag. A failed SetMode leaves the stored mode as it was, so the next call tries
    // again.
    if (dc->GetWidth() != m_PresenterWidth || dc->GetHeight() != m_PresenterHeight ||
        m_FullScreen != m_PresenterFullScreen) {
        if (!m_Presenter->SetMode(dc->GetWidth(), dc->GetHeight(), m_FullScreen))
            return nullptr;
        m_PresenterWidth = dc->GetWidth();
        m_PresenterHeight = dc->GetHeight();
        m_PresenterFullScreen = m_FullScreen;
        newMode = true;
    }
    return m_Presenter.get();
}

void CDirectDraw::BlitToWindow(const RECT* area, bool exposed)
{
    if (IsWindowMinimized())
        return;
    bool newMode = false;
    IScreenPresenter* presenter = EnsurePresenter(newMode);
    const CSurfaceDC* dc = m_Secondary->GetImpl()->GetDC();
    if (!presenter)
        return;
    if (exposed)
        presenter->Invalidate();
    // In full screen the menu band, while shown, covers the top rows: they are left alone.
    const int top = IsMenuBandShown() ? m_MenuBarHeight : 0;
    // The whole area is the stored mode size, starting below the shown band.
    QPresentArea rect{0, top, m_Width, m_Height};
    if (area && !newMode)  // a new mode starts black: all of the buffer goes up
        rect = QPresentArea{area->left, std::max(area->top, top), area->right, area->bottom};
    presenter->Present(dc->GetPixels(), dc->GetPitch(), rect);
}

// The second argument is not used.
int CDirectDraw::Redraw(const RECT* area, int)
{
    // A suspended screen reports 1, as if it had drawn, without touching the window.
    if (m_Suspended)
        return 1;
    if (!m_Secondary)
        return 1;
    if (!m_Secondary->GetImpl()->GetDC() || !m_Wnd)
        return 0;
    BlitToWindow(area);
    return 1;
}

void CDirectDraw::RefreshWindow()
{
    // resumed is computed before m_WasSuspended is updated, and the update also happens on the
    // early return. So only the first call after a suspension sees resumed as true, even when that
    // call returns early.
    const bool resumed = m_WasSuspended && !m_Suspended;
    m_WasSuspended = m_Suspended;
    if (m_Suspended || !m_Secondary || !m_Secondary->GetImpl()->GetDC() || !m_Wnd || IsWindowMinimized())
        return;
    // Without a presenter yet, this whole blit is what creates it. A resumption also marks the
    // window as exposed, so the frame is shown even when it is unchanged.
    if (m_WholeFrameOwed || resumed || !m_Presenter) {
        m_WholeFrameOwed = false;
        BlitToWindow(nullptr, resumed);
    } else {
        m_Presenter->Refresh();
    }
}

void CDirectDraw::RefreshShownFrame()
{
    if (!m_Suspended && m_Presenter && !IsWindowMinimized())
        m_Presenter->Refresh();
}

std::int32_t CDirectDraw::OnMessage(WindowHandle, std::uint32_t message, std::uintptr_t, std::intptr_t)
{
    // These are the same conditions as in RefreshWindow, except being minimized, which
    // BlitToWindow checks itself. exposed is true, so the frame goes up even when nothing changed.
    if (message == kMessageScreenPaint && !m_Suspended && m_Secondary && m_Secondary->GetImpl()->GetDC() && m_Wnd)
        BlitToWindow(nullptr, true);
    return 0;
}

// --- IDrawSurface, forwarded to the back buffer ---

int CDirectDraw::BlitKeyed(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size,
                           RECT* clip)
{
    // Without a back buffer each of these forwards returns 0; the exceptions named in the header,
    // and LoadPair, return 1.
    return m_Secondary ? m_Secondary->BlitKeyed(source, x, y, sourceRect, size, clip) : 0;
}

int CDirectDraw::BlitOpaque(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size,
                            RECT* clip)
{
    return m_Secondary ? m_Secondary->BlitOpaque(source, x, y, sourceRect, size, clip) : 0;
}

int CDirectDraw::BlendKeyedRates(const CDIBSurface32* source, int x, int y, uint32_t destRate, uint32_t sourceRate,
                                 const RECT* sourceRect, const int* size, RECT* clip)
{
    return m_Secondary ? m_Secondary->BlendKeyedRates(source, x, y, destRate, sourceRate, sourceRect, size, clip) : 0;
}

int CDirectDraw::BlendOpaqueRates(const CDIBSurface32* source, int x, int y, uint32_t destRate, uint32_t sourceRate,
                                  const RECT* sourceRect, const int* size, RECT* clip)
{
    return m_Secondary ? m_Secondary->BlendOpaqueRates(source, x, y, destRate, sourceRate, sourceRect, size, clip)
                       : 0;
}

int CDirectDraw::AlphaBlendRates(const CDIBSurface32* source, int x, int y, uint32_t destRate, uint32_t sourceRate,
                                 const RECT* sourceRect, const int* size, RECT* clip)
{
    return m_Secondary ? m_Secondary->AlphaBlendRates(source, x, y, destRate, sourceRate, sourceRect, size, clip) : 0;
}

int CDirectDraw::AlphaBlit(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size,
                           RECT* clip)
{
    return m_Secondary ? m_Secondary->AlphaBlit(source, x, y, sourceRect, size, clip) : 0;
}

int CDirectDraw::AlphaBlendWhole(const CDIBSurface32* source, int x, int y, int alpha)
{
    return m_Secondary ? m_Secondary->AlphaBlendWhole(source, x, y, alpha) : 0;
}

int CDirectDraw::Mosaic(int blockSize, const RECT* rect)
{
    return m_Secondary ? m_Secondary->Mosaic(blockSize, rect) : 0;
}

int CDirectDraw::Negate(const RECT* rect) { return m_Secondary ? m_Secondary->Negate(rect) : 0; }

void CDirectDraw::GetSize(int* width, int* height) const
{
    // Without a back buffer both sizes are 0, and null pointers are skipped.
    if (m_Secondary) {
        m_Secondary->GetSize(width, height);
        return;
    }
    if (width)
        *width = 0;
    if (height)
        *height = 0;
}

bool CDirectDraw::IsLoaded() const { return m_Secondary && m_Secondary->IsLoaded(); }

int CDirectDraw::Clear(const RECT* rect) { return m_Secondary ? m_Secondary->Clear(rect) : 1; }

int CDirectDraw::BlendAuto(const CDIBSurface32* source, int x, int y, int level, const RECT* sourceRect,
                           const int* size, RECT* clip)
{
    return m_Secondary ? m_Secondary->BlendAuto(source, x, y, level, sourceRect, size, clip) : 0;
}

int CDirectDraw::BlitAuto(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size,
                          RECT* clip)
{
    return m_Secondary ? m_Secondary->BlitAuto(source, x, y, sourceRect, size, clip) : 0;
}

int CDirectDraw::Load(std::string fileName, bool paletteFlag)
{
    return m_Secondary ? m_Secondary->Load(std::move(fileName), paletteFlag) : 1;
}

int CDirectDraw::LoadPair(std::string fileName, std::string alphaFileName, int flag)
{
    return m_Secondary ? m_Secondary->LoadPair(std::move(fileName), std::move(alphaFileName), flag) : 1;
}

int CDirectDraw::Release() { return m_Secondary ? m_Secondary->Release() : 0; }

int CDirectDraw::SetColorKey(int r, int g, int b) { return m_Secondary ? m_Secondary->SetColorKey(r, g, b) : 0; }

int CDirectDraw::SetColorKeyAt(int x, int y) { return m_Secondary ? m_Secondary->SetColorKeyAt(x, y) : 1; }

int CDirectDraw::Create(int, int, int) { return 1; }
