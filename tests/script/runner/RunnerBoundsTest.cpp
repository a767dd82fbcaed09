// Every frame ends, and the stack stays bounded, whatever a script does without waiting:
// jumps to files, sub-routines that call each other and calls that recurse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunnerHarness.h"
#include "foundation/debug/DebugLineCapture.h"
#include "script/value/StringBound.h"
#include "support/TempFolder.h"

namespace {

using Lines = std::vector<std::string>;

class RunnerBoundsTest : public ::testing::Test {
protected:
    RunnerBoundsTest() { h.m_Scope.DefineWorld("#n", 1); }
    QScriptCallStack& Stack() { return h.m_Runner.GetCallStack(); }
    CRunnerHarness h;
};

TEST_F(RunnerBoundsTest, JumpsToFilesKeepTheEntrysFetchesOfTheFrame)
{
    // Jump targets that are files are host scripts (":" targets are labels).
    CTempFolder folder;
    const std::string self = folder.Engine("self.qsn");
    const std::string a = folder.Engine("a.qsn");
    const std::string b = folder.Engine("b.qsn");
    folder.Write("self.qsn", "@CSS #n,#n+1\r\n@CJP \"" + self + "\"\r\n");
    folder.Write("a.qsn", "@CSS #n,#n+1\r\n@CJP \"" + b + "\"\r\n");
    folder.Write("b.qsn", "@CJP \"" + a + "\"\r\n");
    folder.Write("start.qsn", "@CJP \"" + a + "\"\r\n");
    const struct {
        std::string script;
        std::int64_t first;    // #n after the first frame: the 1000th fetch is refused
        std::int64_t second;   // and after the second
    } cases[] = {
        {self, 500, 999},                          // 2 lines a pass: 500 increments, then 499
        {folder.Engine("start.qsn"), 333, 666},    // 1 line, then 3 a pass through both files
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        h.m_Scope.SetNumber(0, "#n", 0);
        h.m_Runner.ClearStack();
        h.m_Runner.StartScript(c.script);
        EXPECT_TRUE(h.m_Runner.Run());
        EXPECT_EQ(h.Number("#n"), c.first * kFixedOne);
        EXPECT_TRUE(h.m_Runner.Run());
        EXPECT_EQ(h.Number("#n"), c.second * kFixedOne);
    }
}

TEST_F(RunnerBoundsTest, CallsThatLoopWithoutWaitingEndTheFrameAtTheCeiling)
{
    // Every pass of the caller runs a sub-routine of 900 lines: 999 passes would be 900,000
    // fetches, so the frame's ceiling ends it first.
    const std::int32_t index = g_ProxyFiles.AddFile(":long.qsn");
    g_ProxyFiles.AppendLine(index, ":S");
    for (int i = 0; i < 898; ++i)
        g_ProxyFiles.AppendLine(index, "@CFM");
    g_ProxyFiles.AppendLine(index, "@SBR");
    h.Start({":L", "@CSS #n,#n+1", "@SBC \":long.qsn\",\":S\"", "@CJP \":L\""});
    EXPECT_TRUE(h.m_Runner.Run());
    // 904 fetches a pass (4 of the caller, 900 of the sub-routine): 110 passes are 99,440,
    // and the 111th pass has counted before its call.
    EXPECT_EQ(h.Number("#n"), 111 * kFixedOne);
    EXPECT_EQ(Stack().GetSize(), 2u);
    EXPECT_TRUE(h.m_Runner.Run());
    EXPECT_GT(h.Number("#n"), 111 * kFixedOne);
}

TEST_F(RunnerBoundsTest, ACallBeyondTheDepthLimitReportsItsLineAndEndsTheScript)
{
    CDebugLineCapture capture;
    // Two fetches per level: the ceiling ends the first frame at 50,000 levels.
    h.Start({":R", "@SBC \":test.qsn\",\":R\""});
    EXPECT_TRUE(h.m_Runner.Run());
    EXPECT_EQ(Stack().GetSize(), 50001u);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_FALSE(h.m_Runner.Run());
    EXPECT_EQ(Stack().GetSize(), QScriptRunner::kMaxCallDepth);
    EXPECT_EQ(h.m_Scope.LocalScope.size(), QScriptRunner::kMaxCallDepth);
    EXPECT_EQ(capture.Lines(),
              (Lines{"【エラー】 サブルーチンの呼び出しが深すぎます.", "→ [002] @SBC \":test.qsn\",\":R\""}));
    EXPECT_FALSE(h.m_Runner.Run());
}

TEST_F(RunnerBoundsTest, TheLongestLiteralALineHoldsIsStoredWhole)
{
    // A line holds 99,998 bytes, and the string bound takes all of its literal.
    CDebugLineCapture capture;
    const std::string head = "@CFM $s = \"";
    const std::string text(99998 - head.size() - 1, 'q');
    const std::string line = head + text + "\"";
    h.Start({"@CDF $s", line, "@CED"});
    EXPECT_FALSE(h.m_Runner.Run());
    const std::string stored = h.String("$s");
    EXPECT_EQ(stored.size(), text.size());
    EXPECT_TRUE(stored == text);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(RunnerBoundsTest, AStringDoubledThroughSubRoutinesStopsAtTheBoundAndTheScriptGoesOn)
{
    CDebugLineCapture capture;
    // As the run's first refusal, the first one is on the terminal too, and only that one.
    ResetStringTooLongReportForTest();
    testing::internal::CaptureStderr();
    CRunnerHarness::WriteScript(":dbl.qsn", {":S", "@CDF $a", "@SBA $a", "@SBR $a + $a"});
    // 24 doublings of 16 bytes: the 18th reaches the bound (4 MiB) exactly, and every later
    // one is refused without touching $s.
    h.Start({"@CDF $s, #i", "@CFM $s = \"0123456789abcdef\"", "@CSS #i, 0", ":L1", "@SBC \":dbl.qsn\", \":S\", $s",
             "@SBG $s", "@CSS #i, #i+1", "@CIF #i-24, \":L1\"", "@CSS #n, 1", "@CED"});
    EXPECT_FALSE(h.m_Runner.Run());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              reinterpret_cast<const char*>(u8"エラー: 文字列が長すぎます(4194304 バイトまで).\n"));
    EXPECT_EQ(h.Number("#n"), kFixedOne);
    const std::string seed = "0123456789abcdef";
    std::string expected;
    for (int i = 0; i < 256 * 1024; ++i)
        expected += seed;
    const std::string doubled = h.String("$s");
    EXPECT_EQ(doubled.size(), expected.size());
    EXPECT_TRUE(doubled == expected);
    // Each refusal: the report with the line, then "@SBG" finding a number returned.
    const Lines refusal = {"【エラー】 文字列が長すぎます(4194304 バイトまで).", "→ [004] @SBR $a + $a",
                           "【エラー】 返り値が数値なのに返り値を取得する変数が文字変数です."};
    Lines lines;
    for (int i = 0; i < 6; ++i)
        lines.insert(lines.end(), refusal.begin(), refusal.end());
    EXPECT_EQ(capture.Lines(), lines);
}

} // namespace
