/*
 * One atomic flag with relaxed order; it orders no other data between threads.
 */
#include "foundation/window/FullScreen.h"

#include <atomic>

namespace {
std::atomic<bool> g_FullScreen{false};
}

bool IsFullScreen() { return g_FullScreen.load(std::memory_order_relaxed); }

void SetFullScreenFlag(bool fullScreen) { g_FullScreen.store(fullScreen, std::memory_order_relaxed); }
