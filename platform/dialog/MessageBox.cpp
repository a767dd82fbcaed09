#include "platform/dialog/MessageBox.h"

#include "platform/dialog/ImGuiMessageBox.h"
#include "platform/dialog/SdlMessageBox.h"
#include "platform/text/HostNameText.h"
#include "platform/window/DisplayLoss.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/WindowSystemState.h"

#include <cstdio>
#include <mutex>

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
