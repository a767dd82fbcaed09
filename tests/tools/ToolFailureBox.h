#pragma once
// A tool on an X server of the test's own, stopped by SIGTERM while its failure box waits for an
// answer: a box must never hold the tool past the signal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program/XvfbSession.h"
#include "support/TempFolder.h"
#include "tools/ToolProcess.h"

// Starts program with arguments in folder on the session's display (its output in output.txt)
// and, once its failure box shows, sends SIGTERM: the tool ends there with 1.
inline void ExpectSigtermEndsTheToolAtItsFailureBox(const std::string& program, CXvfbSession& session,
                                                    const CTempFolder& folder,
                                                    const std::vector<std::string>& arguments)
{
    CToolRun run;
    run.arguments = arguments;
    run.workingFolder = folder.Host();
    run.environment = {{"DISPLAY", session.Name()}, {"SDL_VIDEODRIVER", std::nullopt}};
    run.output = folder.Host("output.txt");
    const pid_t pid = StartTool(program, run);
    ASSERT_GT(pid, 0);
    const std::string title = reinterpret_cast<const char*>(u8"エラー");
    const bool shown = CXvfbSession::WaitFor([&] { return session.FindWindow(title) != 0; }, 120);
    EXPECT_TRUE(shown) << "the failure box never came";
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitToolExit(pid, 60), 1) << "a box held the tool: " << folder.Read("output.txt");
}
