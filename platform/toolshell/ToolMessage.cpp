#include "platform/toolshell/ToolMessage.h"

int ShowToolMessage(std::string_view text, std::string_view caption, QMessageBoxKind kind,
                    QMessageBoxButtons buttons, int defaultAnswer)
{
    CMessageBoxRequest request;
    request.text = std::string(text);
    request.caption = std::string(caption);
    request.kind = kind;
    request.buttons = buttons;
    request.defaultAnswer = defaultAnswer;
    return ShowPlatformMessageBox(request);
}
