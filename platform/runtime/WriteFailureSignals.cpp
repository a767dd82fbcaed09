/*
 * Ignores SIGPIPE and SIGXFSZ in this process, and for a child started with posix_spawn adds both
 * to the attributes' default set, so the child gets their default actions back at exec.
 */
#include "platform/runtime/WriteFailureSignals.h"

#include <csignal>

namespace {

constexpr int kWriteSignals[] = {SIGPIPE, SIGXFSZ};

} // namespace

void FailWritesInsteadOfSignalling()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (const int signal : kWriteSignals)
        sigaction(signal, &ignore, nullptr);
}

bool RestoreWriteSignalsInChild(posix_spawnattr_t& attributes)
{
    sigset_t defaults;
    short flags = 0;
    if (posix_spawnattr_getsigdefault(&attributes, &defaults) != 0 || posix_spawnattr_getflags(&attributes, &flags) != 0)
        return false;
    // Without POSIX_SPAWN_SETSIGDEF the stored set is never applied, so the child is given only
    // these two signals as defaults.
    if ((flags & POSIX_SPAWN_SETSIGDEF) == 0)
        sigemptyset(&defaults);
    for (const int signal : kWriteSignals)
        sigaddset(&defaults, signal);
    return posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
           posix_spawnattr_setflags(&attributes, static_cast<short>(flags | POSIX_SPAWN_SETSIGDEF)) == 0;
}
