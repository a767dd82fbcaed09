#pragma once
// The X display lost: its server ended, or it dropped this program (xkill, xdotool windowkill).
// Xlib then calls its I/O error handler, which must not return: on return Xlib ends the process
// itself ("X connection ... broken", status 1), before the program could keep what it holds.
// The handler installed here runs the program's own end instead, right there on the thread that
// met the loss (the primary thread: it makes every X request), and ends the process with that
// end's status, without returning to SDL: no X request is made after the loss. From the loss on
// the window system's boxes are lines on stderr with their default answers, and the end must
// not wait for another thread that may itself be waiting for the primary thread.
#include <functional>
#include <string>

// display: the lost display's name (":0"), host text. Returns the process's exit status.
using DisplayLossEnd = std::function<int(const std::string& display)>;

// Installs the handler with the program's end; an empty function puts Xlib's own back.
// Primary thread.
void SetDisplayLossEnd(DisplayLossEnd end);
// True from the loss on.
bool IsDisplayLost();
