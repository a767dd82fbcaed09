#pragma once
// A tool as a child process, as a user starts it from a terminal: its arguments, a working
// folder, variables set or removed over the test's own environment, and its stdout and stderr
// in a file.
#include <string>
#include <vector>

#include "support/ChildProcess.h"

struct CToolRun {
    std::vector<std::string> arguments;
    std::string workingFolder;
    ChildEnvironment environment;
    std::string output;  // stdout and stderr
};

// The child's pid, -1 when it could not start.
inline pid_t StartTool(const std::string& program, const CToolRun& run)
{
    return StartChild(program, run.arguments, run.workingFolder, run.environment, run.output);
}

// The exit status (128 + the signal when one ended it), or -1 when the tool did not end by
// itself within the time (it is then killed).
inline int WaitToolExit(pid_t pid, int seconds)
{
    const std::optional<int> status = WaitChild(pid, seconds);
    if (!status)
        return -1;
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : 128 + WTERMSIG(*status);
}
