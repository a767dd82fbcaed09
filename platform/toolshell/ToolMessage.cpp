#include "platform/toolshell/ToolMessage.h"

#include "platform/toolshell/ToolInterrupt.h"
#include "platform/toolshell/ToolText.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/WindowSystemState.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace {

// The answer of a box closed without a choice: Esc, the close box, a quit signal.
int CloseAnswer(QMessageBoxButtons buttons)
{
    switch (buttons) {
    case QMessageBoxButtons::OkCancel: return kAnswerCancel;
    case QMessageBoxButtons::YesNo: return kAnswerNo;
    case QMessageBoxButtons::Ok: break;
    }
    return kAnswerOk;
}

void WriteLine(const std::string& utf8)
{
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

} // namespace

int ShowToolMessage(std::string_view text, std::string_view caption, QMessageBoxKind kind,
                    QMessageBoxButtons buttons, int defaultAnswer)
{
    InstallToolQuitSignals();
    if (WasToolQuitSignalled()) {
        // The tool is ending: the message is kept, but nobody is waited for.
        WriteLine(ToolUtf8(caption) + ": " + ToolUtf8(text) + "\n");
        return CloseAnswer(buttons);
    }
    CMessageBoxRequest request;
    request.text = std::string(text);
    request.caption = std::string(caption);
    request.kind = kind;
    request.buttons = buttons;
    request.defaultAnswer = defaultAnswer;
    // A signal while the box is open closes it as a quit does (the box's own loop takes the
    // event), so the box gives its close answer.
    bool quitSent = false;
    request.betweenFrames = [&quitSent] {
        if (quitSent || !WasToolQuitSignalled())
            return;
        quitSent = true;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    };
    return ShowPlatformMessageBox(request);
}

int AskToolConfirmation(std::string_view text, std::string_view caption, QMessageBoxButtons buttons,
                        int defaultAnswer, int safeAnswer, std::string_view headlessNote)
{
    // Without a display the box is a line on stderr that takes its default answer: the safe one.
    const bool display = InitWindowSystem() && !window_system::IsHeadless();
    const int answer = ShowToolMessage(text, caption, QMessageBoxKind::Question, buttons,
                                       display ? defaultAnswer : safeAnswer);
    if (!display && answer == safeAnswer)
        WriteLine(ToolUtf8(caption) + ": " + ToolUtf8(headlessNote) + "\n");
    return answer;
}
