#pragma once
// The process's window system: SDL video on the primary thread, the per-thread message queues,
// and calls marshalled to the primary thread.
#include "platform/window/PlatformWindow.h"
#include "platform/window/WindowMessage.h"

#include <functional>
#include <string>

// Starts SDL video on the calling thread, which becomes the primary thread (the first caller
// wins). Closing the last window is an ordinary close request; SIGINT, SIGTERM and SIGHUP give
// kMessageQuitRequest. False when video cannot start.
bool InitWindowSystem();
// A quit signal that came while the primary thread had no window to hear it (the program still
// starting; a window of another thread, such as a debug window, hears it too but is not the
// program): it waits until the program's window takes it (as its kMessageQuitRequest).
bool IsQuitWaitingForAWindow();
bool TakeQuitWaitingForAWindow();
// The primary thread: the one that initialised the window system, else the first one to ask.
bool IsPrimaryThread();
// The last failure of the window system, for the engine log.
std::string GetWindowSystemError();
// The usable desktop area (the work area), in screen pixels.
QWindowRect GetWorkArea();

// Runs fn on the primary thread and returns when it ran. On the primary thread it runs at once;
// from another thread it waits until the primary thread serves it (in its pump or in
// WaitServingPrimary).
void RunOnPrimaryThread(const std::function<void()>& fn);
// Waits until done() is true. On the primary thread it serves marshalled calls and messages
// sent to its windows meanwhile (posted messages and events wait for the pump), so a thread
// waited for can still reach it. Wake the waiter with
// WakeWaiters after changing what done() reads.
void WaitServingPrimary(const std::function<bool()>& done);
void WakeWaiters();
