#pragma once
// Message boxes over a window (SDL_ShowMessageBox). Tests install a responder that answers in
// place of the user.
#include "platform/window/WindowMessage.h"

#include <functional>
#include <string>

enum class QMessageBoxButtons { Ok, YesNo };
enum QMessageBoxAnswer : int { kAnswerOk = 1, kAnswerYes = 6, kAnswerNo = 7 };

struct CMessageBoxRequest {
    WindowHandle parent = nullptr;
    std::string caption; // code page 932
    std::string text;    // code page 932
    QMessageBoxButtons buttons = QMessageBoxButtons::Ok;
    int defaultAnswer = kAnswerOk; // the button Enter chooses
};

// Shows the box (on the primary thread, blocking the caller) and returns the answer. When no
// box can be shown (no display), the default answer.
int ShowPlatformMessageBox(const CMessageBoxRequest& request);

using MessageBoxResponder = std::function<int(const CMessageBoxRequest&)>;
// Installs a responder that answers every box instead of the user; returns the previous one.
// An empty function restores real boxes.
MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder responder);
