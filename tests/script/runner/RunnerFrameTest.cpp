// One frame of the runner: the fetch limit, the trace, text lines and the pending waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunnerHarness.h"
#include "foundation/debug/DebugLineCapture.h"
#include "foundation/debug/DebugOutputFlag.h"
#include "script/passed/QPassedLine.h"
#include "support/FakeSystemCore.h"

namespace {

using Lines = std::vector<std::string>;

class RunnerFrameTest : public ::testing::Test {
protected:
    void TearDown() override { SetDebugOutputFlag(false); }
    CRunnerHarness h;
};

TEST_F(RunnerFrameTest, RunsAtMost999LinesPerFrameAndGoesOnInTheNext)
{
    // 1200 lines that never wait: a declaration and 1199 increments.
    const int kIncrements = 1199;
    const std::int32_t index = g_ProxyFiles.AddFile(":long.qsn");
    g_ProxyFiles.AppendLine(index, "@CDF #n");
    for (int i = 0; i < kIncrements; ++i)
        g_ProxyFiles.AppendLine(index, "@CSS #n,#n+1");
    h.m_Runner.StartScript(":long.qsn");

    EXPECT_TRUE(h.m_Runner.Run());
    EXPECT_EQ(h.Number("#n"), 998 * kFixedOne);
    EXPECT_FALSE(h.m_Runner.Run());   // the other 201 lines, then the end
    EXPECT_EQ(h.Number("#n"), kIncrements * kFixedOne);
    EXPECT_FALSE(h.m_Runner.Run());
}

// The game core as the runner asks it: the play is ending from the given question on.
class CEndingFromQuestion : public CFakeSystemCore {
public:
    explicit CEndingFromQuestion(int endFrom) : m_EndFrom(endFrom) {}
    bool IsEndAsked() override { return ++m_Questions >= m_EndFrom; }

private:
    int m_EndFrom;
    int m_Questions = 0;
};

TEST_F(RunnerFrameTest, NoLineRunsOnceThePlayIsEnding)
{
    // A line whose load or open the end cut short is the last the play runs: the runner asks
    // before each line, and the fourth question finds the end.
    const std::int32_t index = g_ProxyFiles.AddFile(":ending.qsn");
    g_ProxyFiles.AppendLine(index, "@CDF #n");
    for (int i = 0; i < 10; ++i)
        g_ProxyFiles.AppendLine(index, "@CSS #n,#n+1");
    h.m_Runner.StartScript(":ending.qsn");
    CEndingFromQuestion ending(4);
    EXPECT_TRUE(h.m_Runner.Run());
    EXPECT_EQ(h.Number("#n"), 2 * kFixedOne);
}

TEST_F(RunnerFrameTest, TracesEveryFetchedLineOnlyWhileDebugOutputIsOn)
{
    CDebugLineCapture capture;
    OpenDebugWindow();
    SetDebugOutputFlag(true);
    h.Start({":L1", "@CFM 1", "@CED"});
    capture.Clear();   // the loading line
    EXPECT_FALSE(h.m_Runner.Run());
    EXPECT_EQ(capture.Lines(), (Lines{"[001] :L1", "[002] @CFM 1", "[003] @CED"}));

    capture.Clear();
    SetDebugOutputFlag(false);
    h.m_Runner.StartScript(":test.qsn");
    EXPECT_FALSE(h.m_Runner.Run());
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(RunnerFrameTest, TextLineWithoutTextWindowWarnsOnceAndRunsOnInTheSameFrame)
{
    CDebugLineCapture capture;
    OpenDebugWindow();
    SetDebugOutputFlag(true);
    h.Start({"Hello#", "@CIE", "@CWT 100"});
    h.m_Core.ClickInterruptFlag = 1;
    EXPECT_TRUE(h.m_Runner.Run());
    EXPECT_EQ(h.m_Core.ClickInterruptFlag, 0);
    int warnings = 0;
    for (const std::string& line : capture.Lines())
        warnings += line == "【警告】 文字を表示できるレイヤーが無いのに文字を表示しようとしています.";
    EXPECT_EQ(warnings, 1);
}

TEST_F(RunnerFrameTest, TextLineGoesToTheTopTextWindowAndWaitsWhileLayersAreBusy)
{
    h.m_Layers.m_Kinds = {{2, 3}, {5, 3}, {7, 2}};
    h.Start({"Hello#", "@SEP 1"});
    EXPECT_TRUE(h.m_Runner.Run());
    EXPECT_EQ(h.m_Log.m_Calls, (Lines{"L5.ShowText(Hello#,0)", "L5.EnableInput()"}));
    EXPECT_TRUE(h.m_Runner.m_IsLayerWait);

    h.m_Log.m_Calls.clear();
    h.m_Layers.m_Busy = true;
    EXPECT_TRUE(h.m_Runner.Run());
    EXPECT_TRUE(h.m_Log.m_Calls.empty());
    h.m_Layers.m_Busy = false;
    EXPECT_FALSE(h.m_Runner.Run());
    EXPECT_EQ(h.m_Log.m_Calls, (Lines{"Se.Play(1)"}));
    EXPECT_FALSE(h.m_Runner.m_IsLayerWait);
}

TEST_F(RunnerFrameTest, TextLinesCarryWhetherTheyWereReadBefore)
{
    QPassedLine record;   // the current record while it lives
    h.m_Layers.m_Kinds = {{0, 3}};
    CRunnerHarness::WriteScript(":read.qsn", {"Once#", "@CJP \":L\"", ":L"});
    h.m_Runner.StartScript(":read.qsn");
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(h.m_Runner.Run());
        EXPECT_FALSE(h.m_Runner.Run());
        h.m_Runner.StartScript(":read.qsn");
    }
    EXPECT_EQ(h.m_Log.m_Calls, (Lines{"L0.ShowText(Once#,0)", "L0.EnableInput()", "L0.ShowText(Once#,1)",
                                      "L0.EnableInput()"}));
    // The restart kept the file's one record.
    EXPECT_EQ(record.GetFileCount(), 1);
}

TEST_F(RunnerFrameTest, MusicAndVoiceWaitHoldOnlyAfterTheirOwnWaitCommand)
{
    // "@SMW"/"@SVW" end the frame but the runner does not wait on the player.
    h.m_Bgm.m_Waiting = true;
    h.m_Voice.m_Waiting = true;
    h.Start({"@SMW 500", "@SVW 500", "@SEP 1", "@SMY 100", "@SEP 2", "@SVY 100", "@SEP 3"});
    EXPECT_TRUE(h.m_Runner.Run());
    EXPECT_TRUE(h.m_Runner.Run());
    EXPECT_TRUE(h.m_Runner.Run());   // "@SEP 1", "@SMY 100"
    EXPECT_EQ(h.m_Log.m_Calls.back(), "Bgm.SetWaitTime(100)");
    EXPECT_TRUE(h.m_Runner.Run());   // held by the music player
    EXPECT_EQ(h.m_Log.m_Calls.back(), "Bgm.SetWaitTime(100)");
    h.m_Bgm.m_Waiting = false;
    EXPECT_TRUE(h.m_Runner.Run());   // "@SEP 2", "@SVY 100"
    EXPECT_TRUE(h.m_Runner.Run());   // held by the voice player
    EXPECT_EQ(h.m_Log.m_Calls.back(), "Voice.SetWaitTime(100)");
    h.m_Voice.m_Waiting = false;
    EXPECT_FALSE(h.m_Runner.Run());
    EXPECT_EQ(h.m_Log.m_Calls.back(), "Se.Play(3)");
}

TEST_F(RunnerFrameTest, TimedWaitCountsDownTheFrameTime)
{
    h.Start({"@CWT 100", "@SEP 1"});
    EXPECT_TRUE(h.m_Runner.Run());
    for (int frame = 0; frame < 4; ++frame)
        EXPECT_TRUE(h.m_Runner.Run()) << frame;   // 80, 60, 40, 20 ms left
    EXPECT_TRUE(h.m_Log.m_Calls.empty());
    EXPECT_FALSE(h.m_Runner.Run());
    EXPECT_EQ(h.m_Log.m_Calls, (Lines{"Se.Play(1)"}));
}

TEST_F(RunnerFrameTest, CommandsWithoutHandlerArePassedOverUnevaluated)
{
    CDebugLineCapture capture;
    // "#no" is undeclared: evaluating it would report an error.
    h.Start({"@LTT #no", "@CLR", "@ADB #no", "@SEP 4"});
    EXPECT_FALSE(h.m_Runner.Run());
    EXPECT_EQ(h.m_Log.m_Calls, (Lines{"Se.Play(4)"}));
    EXPECT_EQ(capture.Lines(), Lines{}) ;
}

TEST_F(RunnerFrameTest, EmptyStackNeverRuns)
{
    EXPECT_FALSE(h.m_Runner.Run());
    h.Start({"@CWT 100"});
    h.m_Runner.ClearStack();
    EXPECT_FALSE(h.m_Runner.Run());
    EXPECT_EQ(h.m_Runner.GetCallStack().GetSize(), 0u);
}

TEST_F(RunnerFrameTest, EmptyStartNameRunsTheBuiltInDefaultScript)
{
    h.m_Runner.StartScript("");
    EXPECT_TRUE(h.m_Runner.Run());
    EXPECT_EQ(h.m_Core.SystemMode, 100);
    EXPECT_EQ(h.m_Runner.GetCallStack().Top()->GetFileName(), ":Default.qsn");
    EXPECT_FALSE(h.m_Runner.Run());
}

} // namespace
