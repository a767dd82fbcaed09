#pragma once
// Work that must not take long, run in a forked child whose processor time is limited: code gone
// slow (a load turned quadratic) is cut at the limit instead of holding the suite for minutes,
// and the limit counts the child's own processor time, so a busy machine does not make a sound
// build fail. The child only does the work and ends: checks that need GoogleTest run in the
// parent, or the work tells what it found by its exit code.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "support/ChildProcess.h"

// work's exit code, or nullopt when the child was cut at the limit (or ended by a signal).
inline std::optional<int> RunWithCpuLimit(int seconds, const std::function<int()>& work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The kernel sends SIGXCPU at the soft limit and SIGKILL a second later.
        const rlimit limit{static_cast<rlim_t>(seconds), static_cast<rlim_t>(seconds) + 1};
        if (::setrlimit(RLIMIT_CPU, &limit) != 0)
            ::_exit(126);
        ::_exit(work());
    }
    if (pid < 0)
        return std::nullopt;
    // The wall clock only bounds a child that waits for something (it should never): on a
    // machine busy with 10 other jobs a core, the processor time takes 10 times as long.
    const std::optional<int> status = WaitChild(pid, seconds * 20 + 30);
    if (!status || !WIFEXITED(*status))
        return std::nullopt;
    return WEXITSTATUS(*status);
}
