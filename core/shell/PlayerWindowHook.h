#pragma once
// Turns the window's menu commands and its maximise box into requests of the game-system object.
#include "foundation/window/WindowHook.h"

class CQlsPlayerMain;

class CPlayerWindowHook : public IWindowHook {
public:
    explicit CPlayerWindowHook(CQlsPlayerMain& main) : m_Main(main) {}
    // 0 for every message, so other hooks and the default handling see it too.
    std::int32_t OnMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t lParam) override;

    // One menu command (50000 + item number); unknown commands are ignored.
    void OnCommand(int command);

private:
    CQlsPlayerMain& m_Main;
};
