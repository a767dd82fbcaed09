#pragma once
#include "platform/window/WindowMessage.h"

#include <functional>
#include <string>

// Runs show with the main application's window as the parent of what it opens (null without an
// application), the cursor shown meanwhile and its visibility restored after.
void RunOverMyWindow(const std::function<void(WindowHandle parent)>& show);

// A modal message box with OK over the calling thread's window; the cursor is shown meanwhile
// and its visibility restored after. The answer is not returned.
void ShowMessageBox(const std::string& caption, const std::string& text);
// ShowMessageBox for the main application's message pump (a menu command): the window's own
// messages and the idle handlers go on while the box is open (CModalMessagePump).
void ShowMessageBoxFromPump(const std::string& caption, const std::string& text);
// ShowMessageBox for an error (its icon); the text is also written to stderr.
void ShowErrorMessage(const std::string& caption, const std::string& text);
// ShowErrorMessage for a failure the game goes on after (a save that was not written): the box
// and its stderr line, but the run's failure status stays as it was.
void ShowNonFatalError(const std::string& caption, const std::string& text);
// How many error boxes ShowErrorMessage has shown in this process: a run that showed one ends
// with a failure status.
int CountErrorMessages();
// A Yes/No question over the calling thread's window; true for Yes. defaultYes chooses the
// button that Enter presses (and the answer when no box can be shown).
bool AskYesNo(const std::string& caption, const std::string& text, bool defaultYes);
