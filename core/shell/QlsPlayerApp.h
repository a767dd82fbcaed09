#pragma once
// The runtime's application: reads the start-up files before its window exists, sizes the window
// for the game, runs the main object's frame loop and asks before a close.
#include <memory>

#include "foundation/app/AppObject.h"

class CQlsPlayerMain;
class IMenuBand;
class QGameSystem;

class CQlsPlayerApp : public CAppObject {
public:
    explicit CQlsPlayerApp(QGameSystem& system);
    ~CQlsPlayerApp() override;

    int SetWindowOptions(CWindowOption& option) override;
    void MainThread() override;
    int OnCreate() override { return 0; }
    int OnQueryClose() override;
    // A window another program destroyed ends the game as a confirmed close, said on the terminal.
    std::int32_t OnWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                 std::intptr_t lParam) override;

    CQlsPlayerMain* GetMain() { return m_Main; }
    // True once the window was open and the main object ran.
    bool HasRunMain() const { return m_RanMain; }
    // While on, the pump blocks as long as the window is minimised.
    void SetPauseWhenMinimized(bool pause) { m_PauseWhenMinimized.store(pause); }

private:
    QGameSystem& m_System;
    std::unique_ptr<IMenuBand> m_MenuBand;
    CQlsPlayerMain* m_Main = nullptr;
    bool m_RanMain = false;
};

// The whole program: single-instance guard, application, frame loop. Returns the exit status:
// 0 (a second copy ends at once with 0, too), or 1 when the window could not be opened (said in
// an error box, which without a display is a line on stderr), the game could not start or it
// ran out of memory.
int RunQlsPlayer(int argc, char** argv);
