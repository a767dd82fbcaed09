#pragma once
// Whether the calling thread's work is asked to end, for long work in platform/ that cannot see
// who asks: the media library opening or reading a file asks between its reads and stops there.
// Each thread answers for itself through the check its owner installs: the game's thread with
// the play's end (Esc, the close box, the menu's quit, a quit signal, a lost display), a worker
// thread with its stop. A thread without a check is never asked.
#include <functional>

// Installs the calling thread's check (empty: none) and returns the one it replaces.
std::function<bool()> SetThreadEndCheck(std::function<bool()> check);
// The calling thread's check's answer; false without one.
bool IsThreadEndAsked();
