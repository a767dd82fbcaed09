#pragma once
// Platform-internal: the SDL-backed window.
#include "platform/window/PlatformWindow.h"

#include <SDL.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

// The SDL window data slot that leads from an SDL window back to its CSdlWindow.
inline constexpr const char* kWindowDataKey = "qls.window";

class CSdlWindow final : public IPlatformWindow {
public:
    // Primary thread only; m_Window is null when SDL could not make the window.
    CSdlWindow(const CPlatformWindowDesc& desc, std::thread::id owner);
    ~CSdlWindow() override;

    void SetTitle(std::string_view cp932) override;
    void Show() override;
    void Hide() override;
    bool IsVisible() override;
    void SetPosition(int x, int y) override;
    QWindowRect GetOuterRect() override;
    QWindowRect GetFrameExtents() override;
    void SetClientSize(int width, int height) override;
    void GetClientSize(int& width, int& height) override;
    int GetTopBand() override;
    void SetTopBand(int pixels) override;
    void SetFullScreen(bool fullScreen) override;
    void SetCursorVisible(bool visible) override;
    void Focus() override;
    void Raise() override;
    void Minimize() override;
    void Restore() override;
    bool IsMinimized() override;
    void SetUserData(void* data) override { m_UserData.store(data); }
    void* GetUserData() override { return m_UserData.load(); }
    std::thread::id GetOwnerThread() override { return m_Owner; }
    void SetPaintHandler(std::function<void()> handler) override;
    void RequestPaint() override;

    // Primary thread.
    SDL_Window* Sdl() const { return m_Window; }
    void SetObserver(std::function<bool(const SDL_Event&)> observer) { m_Observer = std::move(observer); }
    // The innermost modal loop's observer while one runs, else the window's own; true when the
    // window's own observer keeps a press or move from the game.
    bool Observe(const SDL_Event& event);
    void PaintIfRequested();
    // The host's minimise and restore events, as they are pumped (before their messages are).
    void NoteMinimized(bool minimized) { m_Minimized.store(minimized); }
    // Another program destroyed the host window (pumped): nothing shows on it any more.
    void NoteGone() { m_Gone.store(true); }
    bool IsGone() const { return m_Gone.load(); }
    // Rows above the game picture: the band in a window, none in full screen.
    int PictureTopNow() const { return m_FullScreen.load() ? 0 : m_TopBand.load(); }
    void SetPicturePainter(std::function<void()> painter) { m_PicturePainter = std::move(painter); }
    bool PaintPicture();
    void PushModal(std::function<void(const SDL_Event&)> observer);
    void PopModal();
    bool IsModal() const { return !m_ModalObservers.empty(); }
    // The fixed size's limits of a maximisable window (the client size and the band); again
    // after a renderer was made, which may make the X window anew without them.
    void ApplySizeLimits();

private:
    SDL_Window* m_Window = nullptr;
    std::thread::id m_Owner;
    std::atomic<void*> m_UserData{nullptr};
    std::atomic<int> m_TopBand{0};
    std::atomic<bool> m_FullScreen{false};
    std::atomic<bool> m_PaintRequested{false};
    std::atomic<bool> m_Minimized{false};
    std::atomic<bool> m_Gone{false};
    bool m_Maximizable = false;
    bool m_Activate = true; // a first show takes the focus
    int m_ClientWidth = 0; // the fixed size of a maximisable window, band excluded
    int m_ClientHeight = 0;
    std::function<void()> m_Paint;
    std::function<bool(const SDL_Event&)> m_Observer;
    std::function<void()> m_PicturePainter;
    std::vector<std::function<void(const SDL_Event&)>> m_ModalObservers;
};
