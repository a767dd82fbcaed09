#pragma once
// Platform-internal state shared by the window system's files.
#include "platform/window/PlatformWindow.h"

#include <SDL.h>

#include <string>
#include <thread>
#include <vector>

class CSdlWindow;

namespace window_system {

std::thread::id PrimaryThread();
bool VideoStarted();
// SDL's video drivers that show nothing to anyone (dummy, offscreen; null: none).
bool IsHeadlessDriver(const char* driver);
// True when video has not started or its driver shows nothing.
bool IsHeadless();
// Wakes the primary thread out of its blocking wait (any thread).
void WakePrimary();
// Primary thread: runs the marshalled calls waiting for it.
void ServePrimaryCalls();
// The calling thread: answers the messages other threads sent it, leaving posted ones queued.
void ServeSentMessages();
// Primary thread: drains SDL events into messages and runs requested paints (unless runPaints is
// false: then they wait for the next pump that runs them).
void PumpEvents(bool runPaints = true);
// Primary thread: waits at most ms for an SDL event or a wake.
void IdleWait(int ms);

// The live windows (guarded inside).
void RegisterWindow(CSdlWindow* window);
void UnregisterWindow(CSdlWindow* window);
bool IsLiveWindow(IPlatformWindow* window);
std::vector<CSdlWindow*> LiveWindows();
// A quit signal that no window of the primary thread heard (IsQuitWaitingForAWindow).
void NoteQuitForNoPrimaryWindow();
// The SDL window of one live window (null when none is): the pump keeps the X errors of its
// display (X11ErrorTrap.h).
SDL_Window* AnySdlWindow();
// The user event type that only wakes the primary thread (0 before video starts).
Uint32 WakeEventType();
void SetError(std::string text);
// Drops the queued messages of a window that is going away (sent ones complete with 0).
void PurgeMessagesOf(IPlatformWindow* window);

} // namespace window_system
