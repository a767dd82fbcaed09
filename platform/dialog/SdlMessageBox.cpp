/*
 * Builds an SDL message box from a message-box request and reports which button was pressed. The
 * caption, text and button list are built first. The box itself is then shown inside
 * RunOnPrimaryThread, through a test's shower when one is set, else through SDL_ShowMessageBox.
 */
#include "platform/dialog/SdlMessageBox.h"

#include "platform/dialog/ImGuiMessageBox.h"
#include "platform/text/HostNameText.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"

#include <atomic>
#include <string>
#include <vector>

namespace {

std::atomic<SdlMessageBoxShower> g_Shower{nullptr};  // a test's

} // namespace

void SetSdlMessageBoxShowerForTest(SdlMessageBoxShower shower)
{
    g_Shower = shower;
}

// Drawn with the X server's core fonts, which have no Japanese: only where no renderer exists
// for ours. SDL takes UTF-8, host names as the host spells them.
bool ShowSdlMessageBox(const CMessageBoxRequest& request, int& answer)
{
    const std::string caption = EngineTextForDisplay(request.caption);
    const std::string text = EngineTextForDisplay(request.text);
    std::vector<SDL_MessageBoxButtonData> buttons;
    // A button is the Return default when its value is the request's default answer, and the Esc
    // default when it is the answer Esc gives; one button can carry both flags.
    auto add = [&](int value, const char* label) {
        Uint32 flags = 0;
        if (value == request.defaultAnswer)
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (value == EscapeAnswer(request.buttons))
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back({flags, value, label});
    };
    switch (request.buttons) {
    case QMessageBoxButtons::YesNo: add(kAnswerYes, "はい"); add(kAnswerNo, "いいえ"); break;
    case QMessageBoxButtons::OkCancel: add(kAnswerOk, "OK"); add(kAnswerCancel, "キャンセル"); break;
    case QMessageBoxButtons::Ok: add(kAnswerOk, "OK"); break;
    }
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if (request.kind == QMessageBoxKind::Error)
        flags = SDL_MESSAGEBOX_ERROR;
    else if (request.kind == QMessageBoxKind::Warning)
        flags = SDL_MESSAGEBOX_WARNING;
    bool shown = false;
    RunOnPrimaryThread([&] {
        SDL_MessageBoxData data{};
        data.flags = flags;
        data.window = GetSdlWindow(request.parent);
        data.title = caption.c_str();
        data.message = text.c_str();
        data.numbuttons = static_cast<int>(buttons.size());
        data.buttons = buttons.data();
        int chosen = -1;
        // Read once into a local, so a shower set meanwhile from another thread cannot differ
        // between the null test and the call.
        const SdlMessageBoxShower shower = g_Shower;
        shown = (shower ? shower : SDL_ShowMessageBox)(&data, &chosen) == 0;
        // A negative chosen value, as when the box is closed without a button, is taken as the
        // answer Esc gives.
        if (shown)
            answer = chosen >= 0 ? chosen : EscapeAnswer(request.buttons);
    });
    return shown;
}
