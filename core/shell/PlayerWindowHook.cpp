/*
 * Routes window messages to the game-system object. The maximise box becomes a full-screen
 * request. Each menu command number calls one request or toggle of the system, or opens an option
 * dialog.
 */
#include "core/shell/PlayerWindowHook.h"

#include "core/options/OptionDialogs.h"
#include "core/shell/ConfirmQuit.h"
#include "core/shell/QlsPlayerMain.h"
#include "core/system/QGameSystem.h"
#include "foundation/app/AppObject.h"
#include "foundation/app/MessageBox.h"

std::int32_t CPlayerWindowHook::OnMessage(WindowHandle, std::uint32_t message, std::uintptr_t wParam, std::intptr_t)
{
    if (message == kMessageSize && wParam == kSizeMaximized) {
        // Before Init the request waits for the frame loop's switch.
        m_Main.GetSystem().Settings.FullScreenRequest = true;
        if (m_Main.IsInitialized())
            m_Main.ChangeDisplayMode();
    } else if (message == kMessageCommand) {
        // The command number is the low 16 bits of wParam; the high half is dropped.
        OnCommand(static_cast<int>(wParam & 0xFFFF));
    }
    return 0;
}

void CPlayerWindowHook::OnCommand(int command)
{
    QGameSystem& system = m_Main.GetSystem();
    switch (command) {
    case 50011: system.RequestLoadPage(); break;
    case 50012: system.RequestSavePage(); break;
    case 50013: system.RequestQuickLoad(); break;
    case 50014: system.RequestQuickSave(); break;
    case 50015:
        // The app closes only on a Yes (ConfirmQuit gives 0) and only when an app object exists.
        if (ConfirmQuit() == 0 && m_Main.GetApp())
            m_Main.GetApp()->Close();
        break;
    // All three items call the same toggle, whichever of them was chosen.
    case 50021:
    case 50022:
    case 50023: system.ToggleScreenMode(); break;
    case 50024: system.RequestHideLayers(); break;
    case 50033: system.ToggleSkipRead(); break;
    case 50034: system.StartFastForward(); break;
    case 50035: system.RequestRewind(); break;
    case 50036: system.RequestForward(); break;
    case 50043:
        // Only the request and the menu check change here; the box tells the player it takes
        // effect after a restart.
        system.Settings.CDUseRequest = !system.Settings.CDUseRequest;
        m_Main.UpdateCDUseCheck();
        ShowMessageBox("警告", "このオプションは再起動後に有効です.");
        break;
    case 50051: system.OpenHelp(); break;
    case 50052: system.OpenHomePage(); break;
    default:
        // 50031, 50032, 50041, 50042, 50053, 50054: the option dialogs.
        OpenOptionDialog(command, system);
        break;
    }
}
