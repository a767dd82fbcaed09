#pragma once
// The timer-period bookkeeping of the screen object. On Linux the monotonic clock is always
// fine-grained, so these only count uses and report a 1 ms period.

// True: both timers read the fine clock (always so here).
extern bool UseMultimediaTimer;

// Counts one use; returns the period in milliseconds (1).
int AcquireTimerResolution();
// Drops one use (never below 0).
void ReleaseTimerResolution();
// Current number of uses (for tests).
int GetTimerResolutionUseCount();
