#pragma once
// A tool as a child process, as a user starts it from a terminal: its arguments, a working
// folder, variables set or removed over the test's own environment, and its stdout and stderr
// in a file.
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

struct CToolRun {
    std::vector<std::string> arguments;
    std::string workingFolder;
    ChildEnvironment environment;
    std::string output;  // stdout and stderr
    ChildStart start;    // ignored signals, a file-size limit, output to a pipe
};

// The child's pid, -1 when it could not start.
inline pid_t StartTool(const std::string& program, const CToolRun& run)
{
    return StartChild(program, run.arguments, run.workingFolder, run.environment, run.output, run.start);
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

// The line every tool writes when it needs a window and no display can be opened.
inline const std::string kNoDisplayLine = reinterpret_cast<const char*>(
    u8"エラー: ウィンドウを開けません: no display (DISPLAY and WAYLAND_DISPLAY name none that can be opened)\n");

struct CToolOutcome {
    int status = -1;
    std::string output;  // stdout and stderr
};

// Runs the tool in folder with no display at all (no X, no Wayland nor its runtime folder, SDL's
// own choice of driver) until it ends, its output through folder's "output.txt" (or where start
// sends it), with the variables of `more` besides.
inline CToolOutcome RunToolWithoutDisplay(const std::string& program, const CTempFolder& folder,
                                          const std::vector<std::string>& arguments, const ChildStart& start = {},
                                          const ChildEnvironment& more = {})
{
    CToolRun run;
    run.start = start;
    run.arguments = arguments;
    run.workingFolder = folder.Host();
    run.environment = {{"DISPLAY", std::nullopt},
                       {"WAYLAND_DISPLAY", std::nullopt},
                       {"XDG_RUNTIME_DIR", std::nullopt},
                       {"SDL_VIDEODRIVER", std::nullopt}};
    run.environment.insert(more.begin(), more.end());
    run.output = folder.Host("output.txt");
    CToolOutcome outcome;
    const pid_t pid = StartTool(program, run);
    if (pid <= 0)
        return outcome;
    outcome.status = WaitToolExit(pid, 120);
    outcome.output = folder.Read("output.txt");
    return outcome;
}
