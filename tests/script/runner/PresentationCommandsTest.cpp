// Layer, animation, button, string, counter and bar commands reach the layer manager with
// their evaluated arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../runner/RunnerHarness.h"
#include "foundation/debug/DebugLineCapture.h"
#include "foundation/debug/DebugOutputFlag.h"
#include "foundation/debug/DebugWindow.h"
#include "foundation/services/SaveSlots.h"

namespace {

using Lines = std::vector<std::string>;

// Runs commands one frame at a time and compares what the recording manager, layers and sound
// effects logged, in order.
class PresentationCommandsTest : public ::testing::Test {
protected:
    // Runs the lines in one frame; the recorded calls, and whether the frame stopped early
    // (a trailing "@SEP 9" did not run).
    Lines Calls(std::initializer_list<std::string_view> lines, bool* stopped = nullptr)
    {
        // Clear the shared log so only this run's calls come back.
        h.m_Log.m_Calls.clear();
        // The lines go into the proxy file ":test.qsn", then a sentinel that plays sound effect 9;
        // it logs only if the frame ran past every command.
        const std::int32_t index = g_ProxyFiles.AddFile(":test.qsn");
        for (std::string_view line : lines)
            g_ProxyFiles.AppendLine(index, line);
        g_ProxyFiles.AppendLine(index, "@SEP 9");
        // Clear the stack before starting, so the previous run's frames do not carry into this
        // one.
        h.m_Runner.ClearStack();
        h.m_Runner.StartScript(":test.qsn");
        h.m_Runner.Run();
        Lines calls = h.m_Log.m_Calls;
        // The frame reached the end only if the last logged call is the sentinel's "Se.Play(9)";
        // that entry is dropped so cases list only the command's own calls.
        const bool ran = !calls.empty() && calls.back() == "Se.Play(9)";
        if (ran)
            calls.pop_back();
        if (stopped)
            *stopped = !ran;
        return calls;
    }
    CRunnerHarness h;
};

TEST_F(PresentationCommandsTest, EachCommandCallsItsOperationsWithItsArguments)
{
    // Rules seen across the cases: "@ANC" asks for one more draw handle than its handle, e.g.
    // handle 2 gives AddDrawHandles(3) and no arguments give 1; flags are truncated before
    // testing, so 0.5 is off while -1 or 3 is on; "@BCH" passes the opposite of its flag; fixed
    // values such as 1.5 reach the layer as the raw 150000000.
    const struct {
        const char* line;
        Lines calls;
        // Whether the command ends the frame, so the trailing sentinel never ran.
        bool stops;
    } cases[] = {
        {"@LLD 2,\"bg.bmp\"", {"L2.LoadFile(bg.bmp)"}, false},
        {"@LLP 3,10,20,\"a.qan\"", {"L3.LoadFile(a.qan)", "L3.SetPosition(10,20)"}, false},
        {"@LCL 4", {"L4.DiscardPrepared()"}, false},
        {"@LUD", {"UpdateLayers()"}, true},
        {"@LUT 12,-3", {"SetScreenTransition(12,-3)"}, false},
        {"@LDT 30,8", {"SetDialogTransition(30,8)"}, false},
        {"@LFA 1,2,3,4", {"AddLayerEffect(1,2,3,4,0,[])"}, false},
        {"@LFA 1,2,3,4,5,6,7", {"AddLayerEffect(1,2,3,4,5,[6,7])"}, false},
        {"@LFS", {"ApplyLayerEffects()"}, true},
        {"@LFE", {"EndLayerEffects()"}, true},
        {"@LPG \"cg.qdf\"", {"LoadCgMotion(cg.qdf)"}, false},
        {"@LPA 1,500,0,0,64,48,10,20,74,68,3", {"AddCgMotion(1,500,{0,0,64,48},{10,20,74,68},3)"}, false},
        {"@LDG 40,50,\"d.qdg\",\"Yes?\"", {"OpenDialog(d.qdg,40,50,Yes?)"}, true},
        {"@LDB 40,50,\"b.qbt\",1,2,3,4", {"OpenButtonDialog(b.qbt,40,50,[1,2,3,4])"}, true},
        {"@MVP \"op.mpg\",1,2", {"PlayMovie(op.mpg,1,1)"}, true},
        {"@ANC 1,2,3,4,5", {"L1.AddDrawHandles(3)", "L1.QueueAnime(2,3)", "L1.SetCellPosition(2,4,5)"}, false},
        // The largest handle cannot ask for one more: the content refuses the count itself.
        {"@ANC 1,2147483647,0,0,0",
         {"L1.AddDrawHandles(2147483647)", "L1.QueueAnime(2147483647,0)", "L1.SetCellPosition(2147483647,0,0)"},
         false},
        {"@ANB 1,2,3,4,5,6,7,8,9",
         {"L1.SetCellTrail(2,6,7,8,1)", "L1.QueueAnime(2,3)", "L1.SetCellPosition(2,4,5)"},
         false},
        {"@ANP 1,2", {"L1.PlayAnime(2)"}, false},
        {"@ANS 1,2", {"L1.StopAnime(2)"}, false},
        {"@AND 1,2", {"L1.SetAnime(2,-1)"}, false},
        {"@ANL 1,2,3,4", {"L1.SetCellPosition(2,3,4)"}, false},
        {"@BCO 1,2,3", {"L1.SetButtonChecked(2,1)"}, false},
        {"@BCE 1,2,0.5", {"L1.SetButtonEnabled(2,0)"}, false},
        {"@BCH 1,2,1", {"L1.SetButtonVisible(2,0)"}, false},
        {"@BCH 1,2,0", {"L1.SetButtonVisible(2,1)"}, false},
        {"@BCR 1,2,-1", {"L1.SetButtonDecides(2,1)"}, false},
        {"@BCP 1,2,3", {"L1.SetDrawAnime(2,3)"}, false},
        {"@TCT 1,2,\"abc\"", {"L1.SetStringText(2,abc)"}, false},
        {"@TCP 1,2,3,4", {"L1.SetStringPosition(2,3,4)"}, false},
        {"@TCV 1,2,0", {"L1.SetStringVisible(2,0)"}, false},
        {"@NSS 1,2", {"L1.ShowFixedCounter(2)"}, false},
        {"@NSH 1,2", {"L1.HideFixedCounter(2)"}, false},
        {"@NSV 1,2,1.5", {"L1.SetFixedCounterValue(2,150000000)"}, false},
        {"@NCC 1,2,3,4,5", {"L1.SetCounterFormat(2,3)", "L1.SetCounterPosition(2,4,5)"}, false},
        {"@NCS 1,2", {"L1.ShowCounter(2)"}, false},
        {"@NCH 1,2", {"L1.HideCounter(2)"}, false},
        {"@NCV 1,2,-0.5", {"L1.SetCounterValue(2,-50000000)"}, false},
        {"@NDS 1,2,3,4,2.25", {"L1.AddNumberDisplay(2,3,4,225000000)"}, false},
        {"@NDM 1,2,3,4", {"L1.AddMarkDisplay(2,3,4)"}, false},
        {"@NDD 1", {"L1.ClearDisplays()"}, false},
        {"@PBV 1,2,0.75", {"L1.SetBarValue(2,75000000)"}, false},
        {"@PBS 1,2,3,4", {"L1.SetBarPosition(2,3,4)"}, false},
        {"@PBH 1,2", {"L1.HideBar(2)"}, false},
        // Missing arguments read 0 and "".
        {"@LLP 3", {"L3.LoadFile()", "L3.SetPosition(0,0)"}, false},
        {"@ANC", {"L0.AddDrawHandles(1)", "L0.QueueAnime(0,0)", "L0.SetCellPosition(0,0,0)"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        bool stopped = false;
        EXPECT_EQ(Calls({c.line}, &stopped), c.calls);
        EXPECT_EQ(stopped, c.stops);
    }
}

TEST_F(PresentationCommandsTest, LayerNumbersOutsideTheTableAreReportedAndSkipped)
{
    CDebugLineCapture capture;
    // Numbers 1000, -1 and 99999 are rejected before the manager is asked: the fake logs any
    // out-of-range request, and the log stays empty.
    for (const char* line : {"@LLD 1000,\"a.bmp\"", "@ANC -1,2,3,4,5", "@PBH 99999,1"}) {
        SCOPED_TRACE(line);
        capture.Clear();
        EXPECT_EQ(Calls({line}), Lines{});
        EXPECT_EQ(capture.Lines(), (Lines{"【エラー】 引数が不適切です.", "→ [001] " + std::string(line)}));
    }
    // 999 is the highest number that reaches a layer.
    EXPECT_EQ(Calls({"@LLD 999,\"a.bmp\""}), Lines{"L999.LoadFile(a.bmp)"});
}

TEST_F(PresentationCommandsTest, HideListIsReversed)
{
    // "@LSH" stores its numbers in reverse; with none the list becomes empty.
    Calls({"@LSH 3,5,7"});
    EXPECT_EQ(h.m_Layers.m_SystemHideLayer, (std::vector<int>{7, 5, 3}));
    Calls({"@LSH"});
    EXPECT_TRUE(h.m_Layers.m_SystemHideLayer.empty());
}

TEST_F(PresentationCommandsTest, SavePointDiscardsPreparedContentsBeforeTheSnapshot)
{
    // Installs itself as the global save slots for the test's lifetime and restores the previous
    // one on destruction; TakeSnapshot writes into the same log, so its order against
    // DiscardAllPrepared can be checked.
    struct CLoggingSlots : QSaveSlots {
        explicit CLoggingSlots(CCallLog& log) : m_Log(log), m_Previous(SetSaveSlots(this)) {}
        ~CLoggingSlots() override { SetSaveSlots(m_Previous); }
        void TakeSnapshot() override { m_Log.Add("TakeSnapshot()"); }
        // Every other operation logs nothing and answers false or empty.
        bool IsSnapshotReady() const override { return false; }
        bool SaveSlot(int, std::span<const std::uint8_t>) override { return false; }
        bool LoadSlot(int) override { return false; }
        std::string GetSlotPrefix() const override { return {}; }
        CCallLog& m_Log;
        QSaveSlots* m_Previous;
    } slots(h.m_Log);
    EXPECT_EQ(Calls({"@LCA"}), (Lines{"DiscardAllPrepared()", "TakeSnapshot()"}));
}

TEST_F(PresentationCommandsTest, ButtonWaitEnablesTheHigherOfButtonAndMapLayers)
{
    // Layer number to kind; FindLayerByKind searches from the highest number down, and here layer
    // 6 is enabled, the frame stops and the runner waits on layers.
    h.m_Layers.m_Kinds = {{4, 2}, {6, 10}, {8, 3}};
    bool stopped = false;
    EXPECT_EQ(Calls({"@BSW"}, &stopped), Lines{"L6.EnableInput()"});
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(h.m_Runner.m_IsLayerWait);

    // The first call left the wait flag set; reset it so the second call starts from false.
    h.m_Runner.m_IsLayerWait = false;
    // Layer 8 of kind 3 alone: no layer qualifies, so nothing is enabled, the frame goes on and no
    // wait is set.
    h.m_Layers.m_Kinds = {{8, 3}};
    CDebugLineCapture capture;
    // With debug output on, the capture also holds the trace of each line run, so the warning is
    // counted instead of matching the whole capture.
    OpenDebugWindow();
    SetDebugOutputFlag(true);
    EXPECT_EQ(Calls({"@BSW"}, &stopped), Lines{});
    SetDebugOutputFlag(false);
    EXPECT_FALSE(stopped);
    EXPECT_FALSE(h.m_Runner.m_IsLayerWait);
    // Among the trace of the lines run, the warning once.
    const Lines lines = capture.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "【警告】 QBTファイルかQCMファイルがレイヤーに読み込まれてないのにボタン入力をしようとしています."),
              1);
}

TEST_F(PresentationCommandsTest, StringRefreshReachesEveryUsedLayerAndEndsTheFrame)
{
    bool stopped = false;
    // "@LCL 2" touches layer 2, making the used count 3, so "@TUD" refreshes layers 0 to 2 and
    // then ends the frame.
    EXPECT_EQ(Calls({"@LCL 2", "@TUD"}, &stopped),
              (Lines{"L2.DiscardPrepared()", "L0.RefreshStrings()", "L1.RefreshStrings()", "L2.RefreshStrings()"}));
    EXPECT_TRUE(stopped);
}

TEST_F(PresentationCommandsTest, AnimationValueIsStoredIntoTheVariable)
{
    h.m_Scope.DefineWorld("#v", 2);
    // Layer(3) creates layer 3 in the fake; the value reaches #v[1] exactly as returned, with no
    // scaling.
    h.m_Layers.Layer(3).m_AnimeValue = 250000000;
    EXPECT_EQ(Calls({"@ANV 3,4,#v[1]"}), Lines{"L3.GetAnimeValue(4)"});
    EXPECT_EQ(h.Number("#v", 1), 250000000);
}

} // namespace
