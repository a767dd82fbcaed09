#pragma once
// The screen object: owns the 32-bit back buffer (a surface with a drawing handle), shows what
// changed of it in the application window and all of it on every paint, and switches between
// the window and full screen. As an IDrawSurface it forwards to the back buffer; without one
// (before the first display change, or after a failed one) those operations draw nothing and
// return 0 (GetSize 0 x 0, Clear and SetColorKeyAt 1, Load 1).
#include <cstdint>
#include <memory>

#include "foundation/window/WindowHook.h"
#include "graphics/screen/DirectDrawBase.h"
#include "graphics/screen/NullPalette.h"
#include "graphics/surface/DIBSurface32.h"
#include "graphics/surface/DrawSurface.h"
#include "graphics/surface/OwnerPtr.h"
#include "platform/present/ScreenPresenter.h"

// The paint request (the window's expose) as the screen's hook receives it.
inline constexpr std::uint32_t kMessageScreenPaint = 0x000F;

class CDirectDraw : public IWindowHook, public IDrawSurface {
public:
    CDirectDraw();
    ~CDirectDraw() override;
    CDirectDraw(const CDirectDraw&) = delete;
    CDirectDraw& operator=(const CDirectDraw&) = delete;

    // Looks only at the paint message; 0 always, so other hooks see every message.
    std::int32_t OnMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t lParam) override;
    // Shows area of the back buffer (null: the whole mode area): non-zero without drawing
    // while suspended, 1 without a back buffer, 0 when nothing could be shown, else 1. Rows
    // that equal what the window already shows are not uploaded again, and a frame in which
    // nothing changed is not shown again.
    virtual int Redraw(const RECT* area, int second);
    // Once per frame, from the frame loop: shows the whole back buffer after a display change
    // or the end of a suspension, else the frame again only when the menu band changed. A
    // still game with a still band costs no upload and no present.
    void RefreshWindow();
    // In the middle of a frame that draws for long: the window shows the frame it showed last
    // again where the menu band changed, never the half-drawn back buffer.
    void RefreshShownFrame();

    // A width or height of 0 keeps the stored one; bpp 0 means 16. Always 0.
    int SetDisplay(bool fullScreen, int width, int height, int bpp);
    // 0; 1 without a display object, 2 when no mode could be set.
    int ChangeDisplay(bool fullScreen);
    void BeginChangeDisplay();
    void TestDisplayMode(int width, int height, bool fullScreen, int bpp);
    int EndChangeDisplay();  // 0 or 1
    void GetDisplayMode(bool* fullScreen, int* width, int* height, int* bpp) const;
    bool IsFullScreen() const { return m_FullScreen; }
    // True when the menu band came up or went away since the last call, or is shown.
    bool CheckMenuBar();
    CDIBSurface32* GetSecondary() const { return m_Secondary.Get(); }
    int RealizePalette();
    // The presentation of the window (made at the first frame); null without a window.
    IScreenPresenter* GetPresenter() const { return m_Presenter.get(); }

    // IDrawSurface, forwarded to the back buffer.
    int BlitKeyed(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size,
                  RECT* clip) override;
    int BlitOpaque(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size,
                   RECT* clip) override;
    int BlendKeyedRates(const CDIBSurface32* source, int x, int y, uint32_t destRate, uint32_t sourceRate,
                        const RECT* sourceRect, const int* size, RECT* clip) override;
    int BlendOpaqueRates(const CDIBSurface32* source, int x, int y, uint32_t destRate, uint32_t sourceRate,
                         const RECT* sourceRect, const int* size, RECT* clip) override;
    int AlphaBlendRates(const CDIBSurface32* source, int x, int y, uint32_t destRate, uint32_t sourceRate,
                        const RECT* sourceRect, const int* size, RECT* clip) override;
    int AlphaBlit(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size,
                  RECT* clip) override;
    int AlphaBlendWhole(const CDIBSurface32* source, int x, int y, int alpha) override;
    int Mosaic(int blockSize, const RECT* rect) override;
    int Negate(const RECT* rect) override;
    void GetSize(int* width, int* height) const override;
    bool IsLoaded() const override;
    int Clear(const RECT* rect) override;
    int BlendAuto(const CDIBSurface32* source, int x, int y, int level, const RECT* sourceRect,
                  const int* size, RECT* clip) override;
    int BlitAuto(const CDIBSurface32* source, int x, int y, const RECT* sourceRect, const int* size,
                 RECT* clip) override;
    int Load(std::string fileName, bool paletteFlag) override;
    int LoadPair(std::string fileName, std::string alphaFileName, int flag) override;
    int Release() override;
    int SetColorKey(int r, int g, int b) override;
    int SetColorKeyAt(int x, int y) override;
    int Create(int width, int height, int unused) override;  // 1: the size follows the mode

    // Height of the menu band when the window has none of its own (ImGui's bar, 14-pixel font).
    static constexpr int kDefaultMenuBarHeight = 20;

    // m_Base comes first: it counts this screen among the users of the shared display object,
    // so that object is there before the other members are built and is released (by the last
    // screen) only after they are gone. The order of the rest carries nothing: other code uses
    // them by name (m_ModeChanged, m_Palette), and no save data or other part reads this object
    // as a block of bytes.
    CDirectDrawBase m_Base;
    bool m_FullScreen = false;
    int m_Width = 640;
    int m_Height = 480;
    int m_Bpp = 16;
    bool m_Pending = false;
    bool m_ModeChanged = false;
    int m_MenuBarHeight = kDefaultMenuBarHeight;
    OwnerPtr<CDIBSurface32> m_Secondary;
    WindowHandle m_Wnd = nullptr;
    CNullPalette m_Palette;
    bool m_MenuShown = false;
    bool m_Suspended = false;

private:
    // Draws area (null: all) of the back buffer; nothing while the window is minimized.
    // exposed: the window lost its picture, so the frame is shown even when nothing changed.
    void BlitToWindow(const RECT* area, bool exposed = false);
    bool IsWindowMinimized() const;
    // Full screen, active window, cursor in the top band and a window with a menu.
    bool IsMenuBandShown() const;
    // The presenter in the back buffer's mode; newMode: its mode was (re)set just now.
    IScreenPresenter* EnsurePresenter(bool& newMode);

    std::unique_ptr<IScreenPresenter> m_Presenter;
    bool m_PresenterFullScreen = false;
    int m_PresenterWidth = 0;
    int m_PresenterHeight = 0;
    bool m_WholeFrameOwed = true;  // a new back buffer or a suspension ended: show it all
    bool m_WasSuspended = false;
};
