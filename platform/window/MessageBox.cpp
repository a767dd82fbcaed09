/*
 * Shows a yes/no or OK box through SDL, or lets an installed responder answer instead. The
 * responder lives in a mutex-guarded global that ShowPlatformMessageBox copies before calling, so
 * it runs outside the lock and may itself swap responders.
 */
#include "platform/window/MessageBox.h"

#include "platform/fs/HostPath.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"

#include <SDL.h>

#include <mutex>
#include <vector>

namespace {

std::mutex g_ResponderLock;
MessageBoxResponder g_Responder;

std::string ToUtf8(const std::string& cp932)
{
    std::string utf8;
    // When the conversion fails, the code page 932 bytes are passed on unchanged.
    return Cp932ToUtf8(cp932, utf8) ? utf8 : cp932;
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
    MessageBoxResponder responder;
    {
        std::lock_guard guard(g_ResponderLock);
        responder = g_Responder;
    }
    if (responder)
        return responder(request);

    const std::string caption = ToUtf8(request.caption);
    const std::string text = ToUtf8(request.text);
    std::vector<SDL_MessageBoxButtonData> buttons;
    auto add = [&](int answer, const char* label) {
        Uint32 flags = 0;
        // Only the button whose answer equals defaultAnswer takes the Return key; with Ok buttons
        // and a defaultAnswer of kAnswerYes, none is marked.
        if (answer == request.defaultAnswer)
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        buttons.push_back({flags, answer, label});
    };
    if (request.buttons == QMessageBoxButtons::YesNo) {
        add(kAnswerYes, "はい");
        add(kAnswerNo, "いいえ");
    } else {
        add(kAnswerOk, "OK");
    }

    // Returned unchanged when the window system cannot start, SDL fails, or SDL reports no choice
    // (chosen stays -1).
    int answer = request.defaultAnswer;
    if (!InitWindowSystem())
        return answer;
    RunOnPrimaryThread([&] {
        SDL_MessageBoxData data{};
        data.flags = SDL_MESSAGEBOX_INFORMATION;
        data.window = GetSdlWindow(request.parent);
        data.title = caption.c_str();
        data.message = text.c_str();
        data.numbuttons = static_cast<int>(buttons.size());
        data.buttons = buttons.data();
        int chosen = -1;
        if (SDL_ShowMessageBox(&data, &chosen) == 0 && chosen >= 0)
            answer = chosen;
    });
    return answer;
}
