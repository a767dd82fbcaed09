// BlockTuner as a user meets it from a terminal: without a display it says why no window opens,
// as the player does, and nothing else, and ends with status 1, with a file named or without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
