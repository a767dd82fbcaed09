#pragma once
// The tools' message boxes: without owner window, texts in code page 932. Drawn with the IPA
// face in a window of their own; on stderr (taking the default answer) when there is no display.
// Ctrl-C or SIGTERM closes an open box with its Cancel (else No, else OK) answer, and after one
// a box only goes to stderr with that answer (ToolInterrupt.h).
// Tests answer them with SetMessageBoxResponder (platform/dialog/MessageBox.h).
#include "platform/dialog/MessageBox.h"

#include <string_view>

// The answer as ShowPlatformMessageBox gives it (kAnswerOk, kAnswerCancel, kAnswerYes, kAnswerNo).
int ShowToolMessage(std::string_view text, std::string_view caption, QMessageBoxKind kind,
                    QMessageBoxButtons buttons = QMessageBoxButtons::Ok, int defaultAnswer = kAnswerOk);

// A confirmation whose wrong answer costs the user's files (replace an archive?): shown as
// ShowToolMessage shows it, but where no display can show it nobody can answer, so it takes
// safeAnswer, and stderr gives the question and then headlessNote (code page 932: why
// nothing was changed).
int AskToolConfirmation(std::string_view text, std::string_view caption, QMessageBoxButtons buttons,
                        int defaultAnswer, int safeAnswer, std::string_view headlessNote);
