#include "platform/runtime/HangupSignal.h"

#include <cerrno>
#include <csignal>

namespace {

extern "C" void RaiseTerminate(int)
{
    const int saved = errno;
    std::raise(SIGTERM);
    errno = saved;
}

} // namespace

void EndOnHangupAsOnTerminate()
{
    struct sigaction current = {};
    if (sigaction(SIGHUP, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
        current.sa_handler != SIG_DFL)
        return;
    struct sigaction action = {};
    action.sa_handler = RaiseTerminate;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART, as SIGTERM's own handlers: a wait the signal interrupts returns and looks.
    sigaction(SIGHUP, &action, nullptr);
}
