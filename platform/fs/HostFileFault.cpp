/*
 * Keeps a test-only table of injected faults, keyed by host path, and one step hook, both guarded
 * by one mutex. Setters update atomic flags so that lookups and hook runs skip the lock while
 * nothing is installed.
 */
#include "platform/fs/HostFileFault.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/fs/HostPath.h"

namespace {

std::mutex g_Lock;
std::map<std::string, std::pair<HostFileFault, int>> g_Faults;  // by host path
std::atomic<bool> g_Any{false};  // lets every open skip the lock while nothing is injected
std::function<void(const std::string&)> g_StepHook;
std::atomic<bool> g_AnyHook{false};

} // namespace

void SetHostFileFault(std::string_view enginePath, HostFileFault fault, int error)
{
    std::string host;
    if (!EngineToHostPath(enginePath, host))
        return;
    // Trailing separators are dropped so that "/tmp/x//" is stored as "/tmp/x", while "/" alone
    // keeps its one character.
    while (host.size() > 1 && host.back() == '/')  // a folder named with its separator
        host.pop_back();
    std::lock_guard lock(g_Lock);
    if (fault == HostFileFault::None)
        g_Faults.erase(host);
    else
        g_Faults[host] = {fault, error};
    // The flag is recomputed under the lock after every change, so removing the last fault turns
    // the fast path back on.
    g_Any = !g_Faults.empty();
}

void ClearHostFileFaults()
{
    std::lock_guard lock(g_Lock);
    g_Faults.clear();
    g_Any = false;
}

HostFileFault FindHostFileFault(const std::string& hostPath, int& error)
{
    if (!g_Any)
        return HostFileFault::None;
    std::lock_guard lock(g_Lock);
    const auto found = g_Faults.find(hostPath);
    if (found == g_Faults.end())
        return HostFileFault::None;
    // error is written only when a fault is found; otherwise the caller's value stays.
    error = found->second.second;
    return found->second.first;
}

bool AreHostFileFaultsInjected()
{
    return g_Any;
}

void SetHostFileStepHook(std::function<void(const std::string& hostPath)> hook)
{
    std::lock_guard lock(g_Lock);
    g_StepHook = std::move(hook);
    g_AnyHook = static_cast<bool>(g_StepHook);
}

void RunHostFileStepHook(const std::string& hostPath)
{
    if (!g_AnyHook)
        return;
    // The hook is copied under the lock and run outside it, so a hook may set faults or hooks
    // without locking the non-recursive mutex twice.
    std::function<void(const std::string&)> hook;
    {
        std::lock_guard lock(g_Lock);
        hook = g_StepHook;
    }
    if (hook)
        hook(hostPath);
}
