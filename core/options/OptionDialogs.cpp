/*
 * Routes the window's option menu commands to their dialogs, each built over the game's shared
 * settings or the music mixer and shown modally on the window. OpenOptionDialog first decides
 * whether a command is an option command at all, then sets up a message pump and the parent window
 * before ShowDialog picks the dialog; each settings dialog writes back only when its view ends
 * with Ok.
 */
#include "core/options/OptionDialogs.h"

#include "core/options/QCdDriveDialog.h"
#include "core/options/QFontDialog.h"
#include "core/options/QTextSpeedDialog.h"
#include "core/options/QVolumeDialog.h"
#include "core/system/QGameSystem.h"
#include "foundation/app/MessageBox.h"
#include "foundation/app/ModalMessagePump.h"
#include "platform/cdaudio/CdDrive.h"
#include "platform/fonts/FontFamilies.h"
#include "sound/players/BgmPlayer.h"

#include <memory>

namespace {

enum : int {
    kCommandTextSpeed = 50031,
    kCommandFont = 50032,
    kCommandVolume = 50041,
    kCommandCdDrive = 50042,
    kCommandVersion = 50053,
    kCommandSystemVersion = 50054,
};

void ShowVolume(const COptionDialogHost& host, QBgmPlayer* bgm)
{
    // The music player's mixer; without one a mixer of the dialog's own, which keeps the
    // dialog's settings when it closes (they are saved as the kept ones).
    std::unique_ptr<CAudioMixer> own;
    CAudioMixer* mixer = nullptr;
    if (bgm) {
        mixer = &bgm->GetLineFader().GetMixer();
    } else {
        // The own mixer is freed when this function returns, after the view has closed.
        own = std::make_unique<CAudioMixer>();
        mixer = own.get();
    }
    QVolumeDialog dialog(*mixer);
    ShowVolumeView(host, dialog);
}

void ShowDialog(int command, QGameSystem& system, const COptionDialogHost& host)
{
    QProjectSettings& settings = system.Settings;
    switch (command) {
    case kCommandTextSpeed: {
        QTextSpeedDialog dialog(settings);
        if (ShowTextSpeedView(host, dialog) == QDialogEnd::Ok)
            dialog.Ok();
        break;
    }
    case kCommandFont: {
        // A game that names no default font has the first of the built-in ones.
        const std::string defaultFont = settings.DefaultFont.empty() ? DefaultFontName(0) : settings.DefaultFont;
        QFontDialog dialog(settings, defaultFont, ListJapaneseFontFamilies());
        if (ShowFontView(host, dialog) == QDialogEnd::Ok)
            dialog.Ok();
        break;
    }
    case kCommandVolume:
        ShowVolume(host, system.Bgm.get());
        break;
    case kCommandCdDrive: {
        QCdDriveDialog dialog(settings, ListCdDrives());
        if (ShowCdDriveView(host, dialog) == QDialogEnd::Ok)
            dialog.Ok();
        break;
    }
    case kCommandVersion:
        ShowVersionView(host, settings.AboutText);
        break;
    default:
        break;
    }
}

} // namespace

const char* SystemVersionText()
{
    return "Quillon Studio\r\n"
           "テキストとピクチャのゲームを遊ぶためのランタイムです.\r\n"
           "ゲームの内容と著作権はそれぞれの作者のものです.";
}

bool OpenOptionDialog(int command, QGameSystem& system)
{
    switch (command) {
    // The about box goes through the message box alone, so it is shown without the
    // CanShowOptionDialogs check.
    case kCommandSystemVersion:
        ShowMessageBoxFromPump("システムバージョン", SystemVersionText());
        return true;
    case kCommandTextSpeed:
    case kCommandFont:
    case kCommandVolume:
    case kCommandCdDrive:
    case kCommandVersion:
        break;
    default:
        return false;
    }
    // The command is still reported as handled when dialogs cannot be shown, so the caller does
    // not treat it as unknown.
    if (!CanShowOptionDialogs())
        return true;
    CModalMessagePump pump;
    COptionDialogHost host;
    // Each call of betweenFrames turns the pump, so the window's messages are handled while the
    // modal view is open; pump is captured by reference and lives until this function returns.
    host.betweenFrames = [&pump] { pump.Turn(); };
    RunOverMyWindow([&](WindowHandle parent) {
        host.parent = parent;
        ShowDialog(command, system, host);
    });
    return true;
}
