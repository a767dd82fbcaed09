// AlphaPair on a display: Ctrl-C or SIGTERM while a failure box waits ends the job there; the
// pictures left get no boxes of their own that would wait for an answer again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/program/XvfbSession.h"
#include "support/TempFolder.h"
#include "tools/ToolProcess.h"

namespace {

std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

TEST(AlphaPairProgram, SigtermWhileAFailureBoxWaitsEndsTheJob)
{
    CXvfbSession session;
    std::string reason;
    ASSERT_TRUE(session.Start(reason)) << reason;
    CTempFolder folder;
    // A 1 x 1 picture of 24 bits.
    const std::string bmp("BM\x3A\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0"
                          "\0\0\0\0\x04\0\0\0\x13\x0B\0\0\x13\x0B\0\0\0\0\0\0\0\0\0\0\x10\x20\x30\0", 58);
    folder.Write("pairb.bmp", bmp);
    folder.Write("pairw.bmp", bmp);
    CToolRun run;
    // A name without the b/w letter fails with a box; a good pair, another failure follow.
    run.arguments = {"one.bmp", "pairb.bmp", "two.bmp"};
    run.workingFolder = folder.Host();
    run.environment = {{"DISPLAY", session.Name()}, {"SDL_VIDEODRIVER", std::nullopt}};
    run.output = folder.Host("output.txt");
    const pid_t pid = StartTool(QLS_ALPHAPAIR_PATH, run);
    ASSERT_GT(pid, 0);
    const bool shown = CXvfbSession::WaitFor([&] { return session.FindWindow(Utf8(u8"エラー")) != 0; }, 120);
    EXPECT_TRUE(shown) << "the first failure box never came";
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitToolExit(pid, 60), 1) << "a box held the tool: " << folder.Read("output.txt");
    EXPECT_FALSE(std::filesystem::exists(folder.Host("pair.QGA"))) << "the job went on after the signal";
}

}  // namespace
