#pragma once
// The top-level window of an application. Its own behaviour is small: it passes every message
// to its hooks (itself first), tracks minimising and follows the full-screen flag.
#include "foundation/window/WindowHook.h"
#include "foundation/window/WindowHookList.h"
#include "foundation/window/WindowOption.h"
#include "platform/window/PlatformWindow.h"

#include <atomic>
#include <memory>
#include <string>

class CWindow : public IWindowHook {
public:
    CWindow();
    ~CWindow() override;
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    // The window's own hook; always 0, so later hooks see every message.
    std::int32_t OnMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t lParam) override;

    // 0 when the window exists; 1 on failure (logged). Parent windows are not supported on this
    // platform: a non-null parent only adds the child style bit to the kept option.
    int Create(const CWindowOption& option, WindowHandle parent);
    // Stores a new client size and marks a resize for ApplyScreenMode when it differs.
    void SetClientSize(int width, int height);
    // Brings the window in line with the full-screen flag and the stored client size.
    void ApplyScreenMode();
    // Sizes the client area and places the window as Create does: x or y kWindowCentred centres
    // it in the work area, else the corner is pulled into it. Nothing without a window or in
    // full screen.
    void Place(int x, int y, int clientWidth, int clientHeight);
    // Moves the outer corner; false (nothing done) without a window or in full screen. The
    // result is true only when the move failed, which the platform never reports.
    bool SetPosition(int x, int y);
    // The outer rectangle for the option's client size: frame and menu band around (0, 0, w, h).
    void CalcWindowRect(QWindowRect& rect, const CWindowOption& option);
    bool IsCursorShown() const { return m_CursorShown; }
    void SetCursorVisible(bool visible);

    // The height of the menu band above the picture (0: none). Set before Create by the owner
    // of the menu; counted only with kWindowStyleSysMenu.
    void SetMenuBandHeight(int pixels);
    // The window shows without taking the focus from the window that has it (the debug window
    // beside the game); a click on it still gives it the focus. Set before Create.
    void SetShowWithoutFocus(bool withoutFocus) { m_ShowWithoutFocus = withoutFocus; }
    // In front of the other windows, the focus left where it is.
    void Raise();

    WindowHandle GetHandle() const { return m_hWnd; }
    CWindowHookList& GetHookList() { return m_HookList; }
    const CWindowOption& GetOption() const { return m_Option; }
    bool IsMinimized() const { return m_Minimized.load(); }
    bool IsResizePending() const { return m_ResizePending; }

    // "BUTTON", "COMBOBOX", "EDIT", "LISTBOX", "MDICLIENT", "SCROLLBAR", "STATIC", case included.
    static bool IsSystemClass(const std::string& className);
    // Dispatches a message to the hooks of the window it is addressed to.
    static std::intptr_t WindowProc(const QWindowMessage& message);

private:
    void EndMinimizedUnlessStillMinimized();
    // Moves the window to the option's position within the work area (step 5 of Create).
    void PlaceInWorkArea();

    std::unique_ptr<IPlatformWindow> m_Platform;
    WindowHandle m_hWnd = nullptr; // null until created and after kMessageNcDestroy
    bool m_FullScreen = false;
    CWindowOption m_Option;
    CWindowHookList m_HookList;
    bool m_CursorShown = true;
    bool m_HasMenuResource = false;
    int m_MenuBandHeight = 0;
    bool m_ShowWithoutFocus = false;
    bool m_ResizePending = false;
    CWindowHookList::DefaultProc m_OldWindowProc; // empty: no control procedure
    std::atomic<bool> m_Minimized{false};
};
