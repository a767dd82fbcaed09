// BlockTuner as a user meets it from a terminal: without a display it says why no window opens,
// as the player does, and ends with status 1.
#include <gtest/gtest.h>

#include <string>

#include "support/TempFolder.h"
#include "tools/ToolProcess.h"

namespace {

TEST(BlockTunerProgram, WithoutADisplayItNamesTheVariablesThatNameNone)
{
    CTempFolder folder;
    folder.Write("Game.qls", "#UBN=3\r\n");
    CToolRun run;
    run.arguments = {"Game.qls"};
    run.workingFolder = folder.Host();
    run.environment = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
    run.output = folder.Host("output.txt");
    const pid_t pid = StartTool(QLS_BLOCKTUNER_PATH, run);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitToolExit(pid, 120), 1);
    const std::string output = folder.Read("output.txt");
    const std::string expected = reinterpret_cast<const char*>(
        u8"エラー: ウィンドウを開けません: no display (DISPLAY and WAYLAND_DISPLAY name none that can be opened)\n");
    EXPECT_NE(output.find(expected), std::string::npos) << output;
    EXPECT_EQ(folder.Read("Game.qls"), "#UBN=3\r\n") << "nothing written";
}

}  // namespace
