#pragma once
// Platform-internal: the message box drawn as a modal Dear ImGui window (ModalImGui).
#include "platform/dialog/MessageBox.h"

// The answer Esc and a close request give: Cancel, else No, else OK.
int EscapeAnswer(QMessageBoxButtons buttons);
// Shows the box and sets answer; false (answer untouched) when no renderer could be had.
bool ShowImGuiMessageBox(const CMessageBoxRequest& request, int& answer);
