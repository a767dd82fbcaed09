#pragma once
// Opening a FIFO waits for its other end; code that must never wait on one is tested through
// this guard, so that a fault shows as a failed check instead of a test that hangs for good.
#include <functional>
#include <string>

// Runs call, which may open the FIFO at fifoHostPath (directly or deep inside). Should an open
// wait for the other end, a watchdog opens that end (without waiting itself) after a grace
// period so that call returns; the result tells whether it had to.
bool WatchdogHadToFreeTheFifo(const std::string& fifoHostPath, const std::function<void()>& call);
