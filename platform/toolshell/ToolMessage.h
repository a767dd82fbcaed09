#pragma once
// The tools' message boxes: without owner window, texts in code page 932. Drawn with the IPA
// face in a window of their own; on stderr (taking the default answer) when there is no display.
// Tests answer them with SetMessageBoxResponder (platform/window/MessageBox.h).
#include "platform/window/MessageBox.h"

#include <string_view>

// The answer as ShowPlatformMessageBox gives it (kAnswerOk, kAnswerCancel, kAnswerYes, kAnswerNo).
int ShowToolMessage(std::string_view text, std::string_view caption, QMessageBoxKind kind,
                    QMessageBoxButtons buttons = QMessageBoxButtons::Ok, int defaultAnswer = kAnswerOk);
