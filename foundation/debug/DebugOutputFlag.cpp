/*
 * Keeps the flag in one relaxed atomic, so any thread may read or set it without a lock.
 */
#include "foundation/debug/DebugOutputFlag.h"

#include <atomic>

namespace {
std::atomic<bool> g_DebugOutputFlag{false};
}

bool GetDebugOutputFlag() { return g_DebugOutputFlag.load(std::memory_order_relaxed); }

void SetDebugOutputFlag(bool on) { g_DebugOutputFlag.store(on, std::memory_order_relaxed); }
