// Sub-routine calls, returns and jumps on the call stack.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "RunnerHarness.h"
#include "foundation/debug/DebugLineCapture.h"
#include "foundation/debug/DebugOutputFlag.h"
#include "foundation/paths/FilePaths.h"
#include "support/TempFolder.h"

namespace {

using Lines = std::vector<std::string>;

class CallStackTest : public ::testing::Test {
protected:
    // #n is defined before any script runs, so every test can set it and read it back.
    CallStackTest() { h.m_Scope.DefineWorld("#n", 1); }
    QScriptCallStack& Stack() { return h.m_Runner.GetCallStack(); }
    CRunnerHarness h;
};

TEST_F(CallStackTest, CallPassesValuesAndReturnGivesThemBack)
{
    CRunnerHarness::WriteScript(":sub.qsn", {":S", "@CDF #a,$b", "@SBA #a,$b", "@SBR #a*2,$b+\"!\""});
    // The sub-routine takes #a and $b from the call's values. @SBR sends back 5 * 2 and "hi!",
    // which @SBG stores in #r and $s.
    h.Start({"@CDF #r,$s,#x", "@CSS #x,5", "@SBC \":sub.qsn\",\":S\",#x,\"hi\",99", "@SBG #r,$s", "@CED"});
    EXPECT_FALSE(h.m_Runner.Run());
    EXPECT_EQ(h.Number("#r"), 10 * kFixedOne);
    EXPECT_EQ(h.String("$s"), "hi!");
    // After the return, only the main script's entry remains.
    EXPECT_EQ(Stack().GetSize(), 1u);
    // The sub-routine's local variables went with its scope.
    EXPECT_EQ(h.m_Scope.LocalScope.size(), 1u);
}

TEST_F(CallStackTest, CallIntoAFileLowerOnTheStackSharesItsContentWhateverTheCase)
{
    h.Start({"@SBC \":TEST.QSN\",\":S\"", "@CED", ":S", "@CSS #n,7", "@SBR"});
    // Rewriting the file afterwards shows whether the call read it again.
    CRunnerHarness::WriteScript(":test.qsn", {":S", "@CSS #n,1", "@SBR"});
    EXPECT_FALSE(h.m_Runner.Run());
    // #n ends at 7, so the call used the running :test.qsn as it was already loaded, not the
    // rewritten file.
    EXPECT_EQ(h.Number("#n"), 7 * kFixedOne);
}

TEST_F(CallStackTest, CallToAMissingLabelEndsTheScript)
{
    CRunnerHarness::WriteScript(":sub.qsn", {":S", "@SBR"});
    h.Start({"@SBC \":sub.qsn\",\":XX\"", "@CSS #n,1"});
    // The missing label ends the run before @CSS. The entry pushed for the call stays, so the
    // stack holds two.
    EXPECT_FALSE(h.m_Runner.Run());
    EXPECT_EQ(h.Number("#n"), 0);
    EXPECT_EQ(Stack().GetSize(), 2u);
}

TEST_F(CallStackTest, ReturnWithoutCallerReportsAndGoesOn)
{
    CDebugLineCapture capture;
    h.Start({"@SBR 1", "@CSS #n,1"});
    EXPECT_FALSE(h.m_Runner.Run());
    // @SBR with only the main entry prints the error line to debug output, then execution
    // continues with the next line.
    EXPECT_EQ(h.Number("#n"), kFixedOne);
    EXPECT_EQ(capture.Lines(), (Lines{"【エラー】 サブルーチンを呼び出していないのに、サブルーチンから戻ろうとしています."}));
    EXPECT_EQ(Stack().GetSize(), 1u);
}

TEST_F(CallStackTest, TheTraceNamesScriptFilesAsTheyAreOnDiskWithSlashes)
{
    // The debug window's font draws "\" as a yen sign: "novel\SUB.QSN" is shown as the file it reads.
    CTempFolder game;
    std::filesystem::create_directory(game.Host("Novel"));
    game.Write("Novel/Sub.qsn", ":S\r\n@SBR\r\n");
    // Next.qsn starts itself again once: the restart line names it the same way.
    game.Write("Novel/Next.qsn", "@CIF #n>0,\":E\"\r\n@CSS #n,1\r\n@CJP \"novel\\NEXT.QSN\"\r\n:E\r\n@CED\r\n");
    const std::string previousBase = GetCurrentDirectoryPath();
    // The current directory moves to the temp folder so that the relative names resolve there; it
    // is restored after the run.
    SetCurrentDirectoryPath(game.Engine());
    CDebugLineCapture capture;
    OpenDebugWindow();
    SetDebugOutputFlag(true);
    h.Start({"@SBC \"novel\\SUB.QSN\",\":S\"", "@CJP \"NOVEL\\next.qsn\""});
    EXPECT_FALSE(h.m_Runner.Run());
    SetDebugOutputFlag(false);
    SetCurrentDirectoryPath(previousBase);
    Lines files;
    for (const std::string& line : capture.Lines())
        if (line.starts_with(">>"))
            files.push_back(line);
    // Loads trace with ">>" and calls, returns and restarts with ">>>". The files appear with
    // their on-disk capitals and forward slashes, whatever case the script used.
    EXPECT_EQ(files, (Lines{">> :test.qsn を読み込んでいます.",
                            ">>> ファイル Novel/Sub.qsn で定義された、サブルーチン :S を呼び出しています. ",
                            ">>> ファイル Novel/Sub.qsn で定義されたサブルーチンから復帰しています.",
                            ">> Novel/Next.qsn を読み込んでいます.",
                            ">>> Novel/Next.qsn を初期化しています."}));
}

TEST_F(CallStackTest, JumpToTheRunningFileInAnyCaseRestartsIt)
{
    // The restart empties the entry's value lists: "@SBG" then finds nothing to take.
    CRunnerHarness::WriteScript(":sub.qsn", {"@SBR 5"});
    const std::string path = CRunnerHarness::WriteHostScript(
        "Restart.qsn", {"@SBG #n", "@CSS #n,#n+1", "@SBC \":sub.qsn\"", "@CIF #n>7,\":E\"", "@CJP $f", ":E", "@CED"});
    std::string upper = path;
    // Upper-casing the whole path shows that the jump matches the running file regardless of case.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    h.m_Scope.DefineWorld("$f", 1);
    h.m_Scope.SetString(upper, "$f", 0);
    h.m_Runner.StartScript(path);
    EXPECT_FALSE(h.m_Runner.Run());
    // First pass: 0 + 1, returns 5; every restart takes nothing, so 5 + 1, 6 + 1, 7 + 1.
    EXPECT_EQ(h.Number("#n"), 8 * kFixedOne);
    EXPECT_EQ(Stack().GetSize(), 1u);
}

TEST_F(CallStackTest, JumpInsideASubRoutineReplacesOnlyTheTopEntry)
{
    const std::string other = CRunnerHarness::WriteHostScript("other.qsn", {"@CWT 10"});
    h.m_Scope.DefineWorld("$f", 1);
    h.m_Scope.SetString(other, "$f", 0);
    CRunnerHarness::WriteScript(":sub.qsn", {"@CJP $f"});
    h.Start({"@SBC \":sub.qsn\""});
    // Run returns true here, unlike the runs that end at @CED, which leaves the stack to inspect.
    // The jump replaced :sub.qsn at the top, and the caller stays below it.
    EXPECT_TRUE(h.m_Runner.Run());
    ASSERT_EQ(Stack().GetSize(), 2u);
    EXPECT_EQ(Stack().GetEntry(0).GetFileName(), ":test.qsn");
    EXPECT_EQ(Stack().GetEntry(1).GetFileName(), other);
}

TEST_F(CallStackTest, EndInsideASubRoutineEndsTheGame)
{
    CRunnerHarness::WriteScript(":sub.qsn", {"@CED", "@SBR"});
    h.Start({"@SBC \":sub.qsn\"", "@CWT 100"});
    // @CED inside the sub-routine ends the run, and false comes back.
    EXPECT_FALSE(h.m_Runner.Run());
}

TEST_F(CallStackTest, EachEntryCountsItsOwnFetches)
{
    // The caller runs 3 lines, the sub-routine 999 of its own in the same frame.
    const std::int32_t index = g_ProxyFiles.AddFile(":loop.qsn");
    g_ProxyFiles.AppendLine(index, ":S");
    // The 1200 increments are more than the sub-routine gets to run, so #n shows where its own
    // fetch count stopped.
    for (int i = 0; i < 1200; ++i)
        g_ProxyFiles.AppendLine(index, "@CSS #n,#n+1");
    h.Start({"@CFM", "@CFM", "@SBC \":loop.qsn\",\":S\""});
    EXPECT_TRUE(h.m_Runner.Run());
    EXPECT_EQ(h.Number("#n"), 998 * kFixedOne);   // the label was its first fetch
}

TEST_F(CallStackTest, SameScriptNameFoldsOnlySingleByteCapitals)
{
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {":Main.QSN", ":main.qsn", true},
        {"a\\B.qsn", "A\\b.QSN", true},
        {"\x83\x41.qsn", "\x83\x61.qsn", false},   // the trail byte of a double-byte character
        {"\x83\x41X.qsn", "\x83\x41x.qsn", true},
        {"a.qsn", "a.qsnx", false},
    };
    // IsSameScriptName folds capitals only in single-byte characters. The byte after a double-byte
    // lead byte is compared exactly, so 0x41 and 0x61 differ there.
    for (const auto& c : cases)
        EXPECT_EQ(IsSameScriptName(c.a, c.b), c.same) << c.a << " / " << c.b;
}

} // namespace
