// BlockTuner as a user meets it from a terminal: without a display it says why no window opens,
// as the player does, and ends with status 1, with a file named or without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "tools/ToolProcess.h"

namespace {

TEST(BlockTunerProgram, WithoutADisplayItNamesTheVariablesThatNameNone)
{
    const std::string noWindow = reinterpret_cast<const char*>(
        u8"エラー: ウィンドウを開けません: no display (DISPLAY and WAYLAND_DISPLAY name none that can be opened)\n");
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::string before;  // what stderr says before the reason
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
        CToolRun run;
        run.arguments = c.arguments;
        run.workingFolder = folder.Host();
        run.environment = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
        run.output = folder.Host("output.txt");
        const pid_t pid = StartTool(QLS_BLOCKTUNER_PATH, run);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(WaitToolExit(pid, 120), 1);
        const std::string output = folder.Read("output.txt");
        EXPECT_NE(output.find(c.before + noWindow), std::string::npos) << output;
        EXPECT_EQ(folder.Read("Game.qls"), "#UBN=3\r\n") << "nothing written";
    }
}

}  // namespace
