// BlockTuner as a user meets it from a terminal: without a display it says why no window opens,
// as the player does, and nothing else, and ends with status 1, with a file named or without one
// (also when that cannot be printed).
// Its form destroyed by another program ends it as its close box does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program/XvfbSession.h"
#include "support/BrokenPipe.h"
#include "support/TempFolder.h"
#include "tools/ToolProcess.h"

namespace {

TEST(BlockTunerProgram, WithoutADisplayItNamesTheVariablesThatNameNone)
{
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::string before;  // all that stderr says before the reason
    } cases[] = {
        {"a file named", {"Game.qls"}, ""},
        {"no file: the picker has nothing to show on either", {},
         reinterpret_cast<const char*>(
             u8"BlockTuner  変更を行うｹﾞｰﾑ設定ﾌｧｲﾙ(Game.QLS)を選択してください.: no display to choose on\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTempFolder folder;
        folder.Write("Game.qls", "#UBN=3\r\n");
        const CToolOutcome run = RunToolWithoutDisplay(QLS_BLOCKTUNER_PATH, folder, c.arguments);
        EXPECT_EQ(run.status, 1);
        const std::string& output = run.output;
        // The tool's own reason alone: no library's complaint about a display it looked for.
        EXPECT_EQ(output, c.before + kNoDisplayLine);
        EXPECT_EQ(folder.Read("Game.qls"), "#UBN=3\r\n") << "nothing written";
    }
}

// Started from a launcher whose log has gone: the line it cannot print is no reason to die of
// SIGPIPE; it ends with its own status.
TEST(BlockTunerProgram, WithStderrABrokenPipeItEndsWithItsOwnStatus)
{
    CTempFolder folder;
    folder.Write("Game.qls", "#UBN=3\r\n");
    const CBrokenPipe stderrGone;
    ASSERT_GE(stderrGone.WriteEnd(), 0);
    ChildStart start;
    start.outputDescriptor = stderrGone.WriteEnd();
    EXPECT_EQ(RunToolWithoutDisplay(QLS_BLOCKTUNER_PATH, folder, {"Game.qls"}, start).status, 1) << "141: SIGPIPE";
    EXPECT_EQ(folder.Read("Game.qls"), "#UBN=3\r\n");
}

TEST(BlockTunerProgram, ItsFormDestroyedByAnotherProgramEndsItAsItsCloseBoxDoes)
{
    for (const bool windowManager : {false, true}) {
        SCOPED_TRACE(windowManager ? "openbox: the frame destroyed" : "no window manager: the window destroyed");
        CXvfbSession session;
        std::string reason;
        ASSERT_TRUE(session.Start(reason)) << reason;
        if (windowManager) {
            ASSERT_TRUE(session.StartWindowManager(reason)) << reason;
        }
        CTempFolder folder;
        folder.Write("Game.qls", "#UBN=3\r\n");
        CToolRun run;
        run.arguments = {"Game.qls"};
        run.workingFolder = folder.Host();
        run.environment = {{"DISPLAY", session.Name()}, {"SDL_VIDEODRIVER", std::nullopt}};
        run.output = folder.Host("output.txt");
        const pid_t pid = StartTool(QLS_BLOCKTUNER_PATH, run);
        ASSERT_GT(pid, 0);
        const std::string title = reinterpret_cast<const char*>(u8"BlockTuner 　ブロック崩しの設定変更ツール");
        unsigned long form = 0;
        ASSERT_TRUE(CXvfbSession::WaitFor([&] {
            form = session.FindWindow(title);
            return form != 0 && (!windowManager || session.FrameOf(form) != form);
        }, 120)) << folder.Read("output.txt");
        session.DestroyWindow(session.FrameOf(form));
        EXPECT_EQ(WaitToolExit(pid, 60), 0) << folder.Read("output.txt");
        EXPECT_EQ(folder.Read("output.txt"), "");
        EXPECT_EQ(folder.Read("Game.qls"), "#UBN=3\r\n") << "nothing written";
        session.Stop();
    }
}

}  // namespace
