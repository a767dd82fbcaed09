/*
 * Counts timer-period uses in an atomic; nothing else changes, and acquiring reports 1 ms.
 */
#include "foundation/threads/TimerResolution.h"

#include <atomic>

bool UseMultimediaTimer = true;

namespace {
std::atomic<int> g_UseCount{0};
}

int AcquireTimerResolution()
{
    ++g_UseCount;
    return 1;
}

void ReleaseTimerResolution()
{
    int count = g_UseCount.load();
    // The compare-exchange loop retries when the count changes, and a release at 0 leaves it at 0.
    while (count > 0 && !g_UseCount.compare_exchange_weak(count, count - 1)) {
    }
}

int GetTimerResolutionUseCount()
{
    return g_UseCount.load();
}
