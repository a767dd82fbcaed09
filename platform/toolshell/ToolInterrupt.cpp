#include "platform/toolshell/ToolInterrupt.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t g_Interrupted = 0;
struct sigaction g_OldInt;
struct sigaction g_OldTerm;

extern "C" void OnToolInterrupt(int)
{
    g_Interrupted = 1;
}

} // namespace

CToolInterruptWatch::CToolInterruptWatch()
{
    g_Interrupted = 0;
    struct sigaction action = {};
    action.sa_handler = OnToolInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &g_OldInt);
    sigaction(SIGTERM, &action, &g_OldTerm);
}

CToolInterruptWatch::~CToolInterruptWatch()
{
    sigaction(SIGINT, &g_OldInt, nullptr);
    sigaction(SIGTERM, &g_OldTerm, nullptr);
}

bool CToolInterruptWatch::WasInterrupted() const
{
    return g_Interrupted != 0;
}

void CToolInterruptWatch::Clear()
{
    g_Interrupted = 0;
}
