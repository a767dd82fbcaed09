#include "core/shell/QlsPlayerApp.h"

#include "core/shell/ConfirmQuit.h"
#include "core/shell/QlsPlayerMain.h"
#include "core/system/QGameSystem.h"
#include "foundation/app/MessageBox.h"
#include "foundation/app/WinMain.h"
#include "foundation/debug/DebugReport.h"
#include "foundation/runtime/NamedMutex.h"
#include "graphics/surface/Rect.h" // before the screen header, which uses RECT and POINT
#include "graphics/screen/DirectDraw.h"
#include "platform/fs/HostPathForMessage.h"
#include "platform/menu/MenuBand.h"
#include "platform/runtime/ModulePath.h"
#include "platform/runtime/QuietLibraries.h"
#include "platform/window/DisplayLoss.h"
#include "platform/window/WindowSystem.h"

#include <new>
#include <string>

CQlsPlayerApp::CQlsPlayerApp(QGameSystem& system) : m_System(system) {}

CQlsPlayerApp::~CQlsPlayerApp()
{
    StopApp();
}

int CQlsPlayerApp::SetWindowOptions(CWindowOption& option)
{
    try {
        m_System.LoadStartup();
    } catch (const std::bad_alloc&) {
        m_System.ReportOutOfMemory();
        return 1; // no window: the game ends here
    }
    if (m_System.IsEndAsked())
        return 1; // quit while it started: no window, nothing said
    option.m_Caption = m_System.SystemCaption;
    option.m_ClassName = "QUILLONSTUDIO";
    option.m_Width = m_System.ScreenWidth;
    option.m_Height = m_System.ScreenHeight;
    // Caption, system menu, minimise and maximise boxes; shown at once.
    option.m_Style = kWindowStyleVisible | 0x00CB0000u;
    option.m_X = m_System.Settings.WindowPosX;
    option.m_Y = m_System.Settings.WindowPosY;
    // The window has a menu bar from the start: the band above the picture.
    m_Window.SetMenuBandHeight(CDirectDraw::kDefaultMenuBarHeight);
    return 0;
}

void CQlsPlayerApp::MainThread()
{
    if (!m_MenuBand)
        m_MenuBand = CreateMenuBand(m_Window.GetHandle());
    m_RanMain = true;
    {
        CQlsPlayerMain main(m_System, m_MenuBand.get());
        m_Main = &main;
        main.MainLoop();
        m_Main = nullptr;
    }
    m_System.EnvPath.Menu.BuildMenuBar(nullptr);
    m_MenuBand.reset();
}

int CQlsPlayerApp::OnQueryClose()
{
    return m_Main ? ConfirmQuit() : 0;
}

std::int32_t CQlsPlayerApp::OnWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                            std::intptr_t lParam)
{
    // The game ends without a word in the window: the terminal tells why.
    if (message == kMessageWindowGone)
        ReportWarningAlsoOnTerminal("ゲームのウィンドウがほかのプログラムに閉じられたので、ゲームを終了します.");
    return CAppObject::OnWindowMessage(window, message, wParam, lParam);
}

namespace {

// The process's status once the game has ended: its own, else 1 when an error box was shown
// (the block game without its pictures: the box itself says when the folder had no project file).
int PlayStatus(const QGameSystem& system, int errorsBefore)
{
    if (system.ExitCode != 0)
        return system.ExitCode;
    return CountErrorMessages() == errorsBefore ? 0 : 1;
}

int RunApp(QGameSystem& system, int errorsBefore)
{
    CQlsPlayerApp app(system);
    app.Run();
    if (!app.HasRunMain() && system.ExitCode == 0 && !system.IsEndAsked()) {
        // The window system's reason is host text (UTF-8): a driver or display name in it
        // must not garble the box.
        ShowErrorMessage("エラー", "ウィンドウを開けません: " + HostNameForMessage(GetWindowSystemError()));
        return 1;
    }
    return PlayStatus(system, errorsBefore);
}

} // namespace

int RunQlsPlayer(int argc, char** argv)
{
    QuietHarmlessLibraryMessages();
    SetHostModulePath(argc > 0 ? argv[0] : nullptr);
    SetWinMainParameters(nullptr, nullptr, "", 0);
    CSingleInstanceGuard guard;
    if (!guard.IsFirstInstance())
        return 0;
    QGameSystem system;
    const int errorsBefore = CountErrorMessages();
    // A display lost while the game runs (its X server ended, or it dropped the player) ends
    // the play as a confirmed close does, its files written, and with its status: 0 when
    // nothing failed. Until the window is gone (the app's end) a loss can come.
    SetDisplayLossEnd([&system, errorsBefore](const std::string& display) {
        ReportWarningAlsoOnTerminal("ディスプレイ " + HostNameForMessage(display) +
                                    " との接続が切れたので、ゲームを終了します.");
        system.EndAfterDisplayLoss();
        return PlayStatus(system, errorsBefore);
    });
    const int status = RunApp(system, errorsBefore);
    SetDisplayLossEnd({});
    return status;
}
