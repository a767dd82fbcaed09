// The text window's control buttons: the game core's requests, and the switches kept in step
// with the game core's flags.
#include "foundation/services/SystemCore.h"
#include "foundation/services/UserSettings.h"
#include "text/window/QQtxFile.h"
#include "text/window/WindowButtons.h"

void QQtxFile::RunControlButton(int code)
{
    // Rewind needs no system core, so it runs even when none is installed.
    if (code == 35) {
        Rewind();
        return;
    }
    QSystemCore* core = GetSystemCore();
    // Every other code needs the core; without one they do nothing.
    if (!core)
        return;
    switch (code) {
    case 11: core->RequestLoadPage(); break;
    case 12: core->RequestSavePage(); break;
    case 13: core->RequestQuickLoad(); break;
    case 14: core->RequestQuickSave(); break;
    case 21: core->ToggleScreenMode(); break;
    case 24: core->RequestHideLayers(); break;
    case 33: core->ToggleSkipRead(); break;
    case 34: core->StartFastForward(); break;
    case 36: core->RequestForward(); break;
    case 37: core->ToggleAutoMode(); break;
    case 51: core->OpenHelp(); break;
    case 52: core->OpenHomePage(); break;
    default: break;
    }
}

void QQtxFile::SyncControlButtons()
{
    QUserSettings* settings = GetUserSettings();
    if (!m_CellControl || !settings || !HasWindowButtons(*m_CellControl))
        return;
    QCellControl& control = *m_CellControl;
    const int changed = WindowChangedButton(control);
    // When the button and the setting disagree, a click on this button this frame runs the toggle;
    // otherwise the button is set back to match the setting.
    if (IsWindowButtonChecked(control, 33) != settings->SkipRead) {
        if (changed == 33)
            RunControlButton(33);
        else
            SetWindowButtonChecked(control, 33, settings->SkipRead);
    }
    // Button 22 is checked for window mode, so its check equalling FullScreen means the two
    // disagree.
    const bool windowMode = IsWindowButtonChecked(control, 22);
    if (windowMode == settings->FullScreen) {
        if (changed == 22)
            settings->FullScreenRequest = !windowMode;
        else
            SetWindowButtonChecked(control, 22, !settings->FullScreen);
    }
    const bool fullScreen = IsWindowButtonChecked(control, 23);
    if (fullScreen != settings->FullScreen) {
        if (changed == 23)
            settings->FullScreenRequest = fullScreen;
        else
            SetWindowButtonChecked(control, 23, settings->FullScreen);
    }
    if (IsWindowButtonChecked(control, 37) != settings->AutoMode) {
        if (changed == 37)
            settings->AutoMode = IsWindowButtonChecked(control, 37);
        else
            SetWindowButtonChecked(control, 37, settings->AutoMode);
    }
}
