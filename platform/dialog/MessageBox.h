#pragma once
// Message boxes: a modal Dear ImGui window over the owner's picture (or in a small window of its
// own when there is no owner), drawn with the IPA Gothic face. SDL's own box serves only where
// no renderer can be had; without a display the box becomes a line on stderr and the default
// answer. An error box is written to stderr as well. Tests install a responder that answers in
// place of the user.
#include "platform/window/WindowMessage.h"

#include <functional>
#include <string>

enum class QMessageBoxButtons { Ok, OkCancel, YesNo };
// The icon; an error box is also written to stderr.
enum class QMessageBoxKind { Information, Question, Warning, Error };
enum QMessageBoxAnswer : int { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

struct CMessageBoxRequest {
    WindowHandle parent = nullptr;
    std::string caption; // code page 932
    std::string text;    // code page 932; "\n" or CR LF break lines
    QMessageBoxButtons buttons = QMessageBoxButtons::Ok;
    int defaultAnswer = kAnswerOk; // the button that has the focus at first (Enter presses it)
    QMessageBoxKind kind = QMessageBoxKind::Information;
    // The owner's work that goes on while the box is open, once per turn of its loop (may be
    // empty). Primary thread.
    std::function<void()> betweenFrames;
};

// Shows the box (on the primary thread, blocking the caller) and returns the answer: the button
// clicked, or pressed with Enter or Space (Tab and the arrow keys move the focus); Y and N for
// Yes and No; Esc, the close box of the box's own window and a quit signal give Cancel, else No,
// else OK. Without a display, the default answer.
int ShowPlatformMessageBox(const CMessageBoxRequest& request);

using MessageBoxResponder = std::function<int(const CMessageBoxRequest&)>;
// Installs a responder that answers every box instead of the user; returns the previous one.
// An empty function restores real boxes.
MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder responder);
