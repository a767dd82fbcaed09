#pragma once
// Per-thread message queues. Each window's messages go to the queue of its owner thread; the
// primary thread also drains SDL events (translating them into messages) and serves marshalled
// calls whenever it peeks or waits.
#include "platform/window/WindowMessage.h"

#include <cstdint>
#include <functional>

// Dispatches one message to its window (the foundation installs its window procedure).
using WindowMessageDispatcher = std::intptr_t (*)(const QWindowMessage& message);
void SetWindowMessageDispatcher(WindowMessageDispatcher dispatcher);
std::intptr_t DispatchWindowMessage(const QWindowMessage& message);

// Appends to the queue of the window's owner thread (any thread; wakes a blocked owner).
void PostWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
// Appends kMessageQuit with the exit code to the calling thread's queue.
void PostQuitMessage(int exitCode);
// Dispatches to the window on its owner thread and returns the result. From another thread the
// caller waits (the primary thread serving its calls meanwhile). 0 when the window is gone.
std::intptr_t SendWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

// Takes the next message of the calling thread's queue without waiting; false when empty.
bool PeekWindowMessage(QWindowMessage& out);
// Waits for the next message: 0 for kMessageQuit, 1 for any other.
int GetWindowMessage(QWindowMessage& out);

// Primary thread, between two pumps (a frame that draws for long): the host's events become
// messages in their queues as a pump makes them, but no paint and no marshalled call runs here
// (they wait for the next pump). Elsewhere nothing.
void PumpWindowEvents();
// Whether a message that wanted picks waits in the calling thread's queue (posted or sent).
// Nothing is taken or dispatched: the next peek sees every message, in its order. wanted must
// not touch the queues.
bool IsMessageWaiting(const std::function<bool(const QWindowMessage&)>& wanted);
// Takes the first message that wanted picks out of the calling thread's queue and dispatches it
// now, ahead of those before it (a sent one's sender gets the result); the others stay in their
// order. False when none waits. wanted must not touch the queues.
bool DispatchWaitingMessage(const std::function<bool(const QWindowMessage&)>& wanted);
