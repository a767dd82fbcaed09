#include "platform/dialog/MessageBox.h"

#include "platform/dialog/ImGuiMessageBox.h"
#include "platform/text/HostNameText.h"
#include "platform/window/DisplayLoss.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/WindowSystemState.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>
#include <vector>

namespace {

std::mutex g_ResponderLock;
MessageBoxResponder g_Responder;

// "caption: text" on stderr, in one write.
void WriteToStderr(const CMessageBoxRequest& request)
{
    const std::string line =
        EngineTextForDisplay(request.caption) + ": " + EngineTextForDisplay(request.text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// SDL's own box: drawn with the X server's core fonts, which have no Japanese, so only where
// no renderer exists for ours. False when it could not be shown.
bool ShowSdlMessageBox(const CMessageBoxRequest& request, int& answer)
{
    const std::string caption = EngineTextForDisplay(request.caption);
    const std::string text = EngineTextForDisplay(request.text);
    std::vector<SDL_MessageBoxButtonData> buttons;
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
        shown = SDL_ShowMessageBox(&data, &chosen) == 0;
        if (shown)
            answer = chosen >= 0 ? chosen : EscapeAnswer(request.buttons);
    });
    return shown;
}

} // namespace

MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder responder)
{
    std::lock_guard guard(g_ResponderLock);
    MessageBoxResponder previous = std::move(g_Responder);
    g_Responder = std::move(responder);
    return previous;
}

int ShowPlatformMessageBox(const CMessageBoxRequest& request)
{
    // An error reaches a terminal too, whatever the display does.
    const bool written = request.kind == QMessageBoxKind::Error;
    if (written)
        WriteToStderr(request);

    MessageBoxResponder responder;
    {
        std::lock_guard guard(g_ResponderLock);
        responder = g_Responder;
    }
    if (responder)
        return responder(request);

    int answer = request.defaultAnswer;
    // Over a window another program destroyed no box can show: as without a display. A lost
    // display is not asked anything any more (its end runs inside Xlib's handler).
    const bool headless = IsDisplayLost() || !InitWindowSystem() || window_system::IsHeadless() ||
                          IsSdlWindowGone(request.parent);
    if (!headless && (ShowImGuiMessageBox(request, answer) || ShowSdlMessageBox(request, answer)))
        return answer;
    if (!written)
        WriteToStderr(request);
    return request.defaultAnswer;
}
