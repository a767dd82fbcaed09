#include "platform/toolshell/ToolInterrupt.h"

#include "platform/runtime/HangupSignal.h"

#include <csignal>
#include <mutex>

namespace {

// Signals so far; written by the handler only (a signal-safe counter).
volatile std::sig_atomic_t g_Signals = 0;
std::once_flag g_Installed;

extern "C" void OnToolQuitSignal(int)
{
    g_Signals = g_Signals + 1;
}

} // namespace

void InstallToolQuitSignals()
{
    std::call_once(g_Installed, [] {
        struct sigaction action = {};
        action.sa_handler = OnToolQuitSignal;
        sigemptyset(&action.sa_mask);
        // No SA_RESTART: a wait interrupted by the signal returns, and its loop looks again.
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
        EndOnHangupAsOnTerminate();
    });
}

bool WasToolQuitSignalled()
{
    return g_Signals != 0;
}

void ResetToolQuitSignalsForTest()
{
    g_Signals = 0;
}

CToolInterruptWatch::CToolInterruptWatch()
{
    InstallToolQuitSignals();
    m_Seen = static_cast<unsigned>(g_Signals);
}

bool CToolInterruptWatch::WasInterrupted() const
{
    return static_cast<unsigned>(g_Signals) != m_Seen;
}

void CToolInterruptWatch::Clear()
{
    m_Seen = static_cast<unsigned>(g_Signals);
}
