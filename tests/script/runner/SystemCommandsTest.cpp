// Settings, data files, menus, cursor, sound players and the debugging aids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runner/RunnerHarness.h"
#include "foundation/debug/DebugLineCapture.h"
#include "foundation/debug/DebugOutputFlag.h"
#include "foundation/serialize/QSerialize.h"
#include "support/FakeIniFile.h"
#include "platform/dialog/MessageBox.h"

namespace {

using Lines = std::vector<std::string>;

// Each test starts its lines as a fresh ":test.qsn" on an empty stack through Run, against world
// arrays "#x" and "$s" of four elements each.
class SystemCommandsTest : public ::testing::Test {
protected:
    SystemCommandsTest()
    {
        h.m_Scope.DefineWorld("#x", 4);
        h.m_Scope.DefineWorld("$s", 4);
    }
    // Tests that turn debug output on would otherwise leave it on for the next test.
    ~SystemCommandsTest() override { SetDebugOutputFlag(false); }
    // Both call logs are cleared first so each expectation sees only this script's calls; the
    // result is the first frame's Run, which is false once the script has run to its end.
    bool Run(std::initializer_list<std::string_view> lines)
    {
        h.m_Log.m_Calls.clear();
        h.m_Core.m_Calls.clear();
        h.Start(lines);
        return h.m_Runner.Run();
    }
    CRunnerHarness h;
};

TEST_F(SystemCommandsTest, SoundCommandsCallTheirPlayers)
{
    // stops marks a command that ends the frame, so the trailing "@SEP 99" does not run in that
    // frame and its call is not expected.
    const struct {
        const char* line;
        Lines calls;
        bool stops;
    } cases[] = {
        {"@SML \":3\"", {"Bgm.Prepare(:3)"}, false},
        {"@SMD \"a.ogg\"", {"Bgm.Prepare(a.ogg)", "Bgm.Play(1)"}, false},
        {"@SMP", {"Bgm.Play(0)"}, false},
        {"@SME", {"Bgm.Play(1)"}, false},
        {"@SMS", {"Bgm.Stop()"}, false},
        {"@SMF 1500", {"Bgm.FadeOut(1500)"}, false},
        {"@SMW 300", {"Bgm.WaitForEnd(300)"}, true},
        {"@SVL \"v.wav\"", {"Voice.Prepare(v.wav)"}, false},
        {"@SVD \"v.wav\"", {"Voice.Prepare(v.wav)", "Voice.Play(0)"}, false},
        {"@SVP", {"Voice.Play(0)"}, false},
        {"@SVE", {"Voice.Play(1)"}, false},
        {"@SVS", {"Voice.Stop()"}, false},
        {"@SVF 200", {"Voice.FadeOut(200)"}, false},
        {"@SVW 300", {"Voice.WaitForEnd(300)"}, true},
        {"@SEL \"se.qdf\"", {"Se.Load(se.qdf)"}, false},
        {"@SEP 3", {"Se.Play(3)"}, false},
        {"@SEE 3", {"Se.PlayLoop(3)"}, false},
        {"@SES 3", {"Se.Stop(3)"}, false},
        {"@SEF 3,400", {"Se.FadeOut(3,400)"}, false},
        {"@MVP \"m.mpg\",0,0", {"PlayMovie(m.mpg,0,0)"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Lines expected = c.calls;
        if (!c.stops)
            expected.push_back("Se.Play(99)");
        Run({c.line, "@SEP 99"});
        EXPECT_EQ(h.m_Log.m_Calls, expected);
        // The wait commands end the frame yet set neither wait flag; those flags come only from
        // their own wait-time commands.
        EXPECT_FALSE(h.m_Runner.m_IsMusicWait || h.m_Runner.m_IsVoiceWait);
    }
}

// A playing player stores kFixedOne, the fixed-point one, and a stopped one stores 0.
TEST_F(SystemCommandsTest, PlayingStatesAreStoredAsWholeNumbers)
{
    h.m_Bgm.m_Playing = true;
    Run({"@SMI #x[0]", "@SVI #x[1]"});
    EXPECT_EQ(h.Number("#x", 0), kFixedOne);
    EXPECT_EQ(h.Number("#x", 1), 0);
}

// Code 99 makes no core call, yet every case still ends the frame before "@CED", so Run returns
// true.
TEST_F(SystemCommandsTest, MenuFunctionsRequestAndEndTheFrame)
{
    const struct {
        int n;
        Lines calls;
    } cases[] = {
        {11, {"RequestLoadPage"}},  {12, {"RequestSavePage"}},    {13, {"RequestQuickLoad"}},
        {14, {"RequestQuickSave"}}, {21, {"ToggleScreenMode"}},   {22, {"ToggleScreenMode"}},
        {23, {"ToggleScreenMode"}}, {24, {"RequestHideLayers"}},  {51, {"OpenHelp"}},
        {52, {"OpenHomePage"}},     {99, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        const std::string line = "@MNF " + std::to_string(c.n);
        EXPECT_TRUE(Run({line, "@CED"}));
        EXPECT_EQ(h.m_Core.m_Calls, c.calls);
    }
}

TEST_F(SystemCommandsTest, CursorCommandsReachTheGameCore)
{
    Run({"@MCL \"hand.cur\""});
    EXPECT_EQ(h.m_Core.m_Calls, Lines{"SetCursorFile hand.cur"});
    EXPECT_EQ(h.m_Core.CursorFileName, "hand.cur");
}

// Each argument gives one letter: here 1 and 2 give "E", while 0 and 0.5 give "D".
TEST_F(SystemCommandsTest, VoiceSwitchHasOneLetterPerArgument)
{
    Run({"@SVN 1,0,2"});
    EXPECT_EQ(h.m_Core.VoiceSwitchFlags, "EDE");
    Run({"@SVN 0.5"});
    EXPECT_EQ(h.m_Core.VoiceSwitchFlags, "D");
}

// Both writes land under "Game." keys, and 1.5 is stored as the fixed value 150000000. "@FRN" with
// no target variable still runs without ending the frame.
TEST_F(SystemCommandsTest, SettingsRoundTripUnderTheGameKeys)
{
    CFakeIniFile ini;
    Run({"@FWN \"vol\",1.5", "@FWS \"name\",\"abc\"", "@CSS #x[1],7", "@FRN \"vol\",#x", "@FRN \"none\",#x[1]",
         "@FRS \"name\",$s", "@FRN \"vol\""});
    EXPECT_EQ(ini.m_Numbers.at("Game.vol"), 150000000);
    EXPECT_EQ(ini.m_Strings.at("Game.name"), "abc");
    EXPECT_EQ(h.Number("#x", 0), 150000000);
    EXPECT_EQ(h.Number("#x", 1), 7 * kFixedOne);   // a key never written leaves it
    EXPECT_EQ(h.String("$s"), "abc");
}

// "@FDF" selects the number array at index 3; the three reads take 1, 2, 3. The string read finds
// the wrong kind and leaves the count at 3. The frame ends at "@CWT 10" before the fourth read.
TEST_F(SystemCommandsTest, DataFileValuesAreReadInOrderAndResumeAfterALoad)
{
    CRunnerHarness::WriteScript(":values.qdt", {"#DT3=1,2,3,4,5", "$DT6=\"p\",\"q\""});
    Run({"@FDF \":values.qdt\",3", "@FDN #x[0],#x[1],#x[2]", "@FDN $s", "@CWT 10", "@FDN #x[3]"});
    EXPECT_EQ(h.Number("#x", 2), 3 * kFixedOne);
    EXPECT_EQ(h.String("$s"), "");   // the wrong kind reads nothing
    EXPECT_EQ(h.m_Runner.QdtCnt, 3);

    // The restored runner resumes after the wait and reads the fourth value, 4, so the count and
    // the read position both come back through the save.
    QSerialize store;
    h.m_Runner.Save(store);
    store.SetSaveMode(false);
    CRunnerHarness other;
    other.m_Scope.DefineWorld("#x", 4);
    other.m_Runner.Load(store);
    EXPECT_FALSE(other.m_Runner.Run());
    EXPECT_EQ(other.Number("#x", 3), 4 * kFixedOne);
    EXPECT_EQ(other.m_Runner.QdtCnt, 4);
}

TEST_F(SystemCommandsTest, DataReadsPastTheEndStoreZeroAndStillCount)
{
    CRunnerHarness::WriteScript(":values.qdt", {"#DT0=8", "$DT6=\"p\""});
    // The 8 at index 0 is followed by a read past its end. Index -1 selects nothing. Index 6 holds
    // "p" and index 12 holds nothing. Each read into the other kind's variable stays untouched,
    // which is why "#x[1]" keeps its raw 5 in the string cases.
    const struct {
        const char* select;
        const char* read;
        bool strings;
    } cases[] = {
        {"@FDF \":values.qdt\",0", "@FDN #x[0],#x[1]", false},    // 8, then past the end
        {"@FDF \":values.qdt\",-1", "@FDN #x[0],#x[1]", false},   // nothing selected
        {"@FDF \":values.qdt\",6", "@FDN $s[0],$s[1]", true},
        {"@FDF \":values.qdt\",12", "@FDN $s[0],$s[1]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.select);
        h.m_Scope.SetNumber(5, "#x", 1);
        h.m_Scope.SetString("old", "$s", 1);
        Run({c.select, c.read});
        EXPECT_EQ(h.Number("#x", 1), c.strings ? 5 : 0);
        EXPECT_EQ(h.String("$s", 1), c.strings ? "" : "old");
        // Both reads count, even those that found no value.
        EXPECT_EQ(h.m_Runner.QdtCnt, 2);
    }
    // A damaged count skips no more than the array holds: its one value and the read that
    // finds it exhausted.
    Run({"@FDF \":values.qdt\",0"});
    QSerialize store;
    h.m_Runner.QdtCnt = 2000000000;
    h.m_Runner.Save(store);
    store.SetSaveMode(false);
    CRunnerHarness other;
    other.m_Runner.Load(store);
    // The count itself comes back as stored; only the data file's read position is bounded.
    EXPECT_EQ(other.m_Runner.QdtCnt, 2000000000);
    EXPECT_EQ(other.m_Runner.GetDataFile().GetReadCount(), 2);
}

// Without a selected file, neither "@FDN" nor "@FRA" changes "#x", which keeps its 3. After a
// selection, "@FRA" writes the file's number row 4, 6 from "#x[1]" on.
TEST_F(SystemCommandsTest, DataReadsNeedASelectedFile)
{
    CRunnerHarness::WriteScript(":rows.qar", {"$DVL=\"a\",\"b\"", "#DVN=4,6", ">ab"});
    h.m_Scope.SetNumber(3 * kFixedOne, "#x", 0);
    Run({"@FDN #x", "@FRA \":rows.qar\",#x"});
    EXPECT_EQ(h.Number("#x"), 3 * kFixedOne);
    Run({"@FDF \":rows.qar\",0", "@FRA \":rows.qar\",#x[1]"});
    EXPECT_EQ(h.Number("#x", 1), 4 * kFixedOne);
    EXPECT_EQ(h.Number("#x", 2), 6 * kFixedOne);
}

TEST_F(SystemCommandsTest, DebugAidsActOnlyWhileDebugOutputIsOn)
{
    CDebugLineCapture capture;
    int boxes = 0;
    CMessageBoxRequest shown;
    // The responder counts boxes and keeps the last request; answering OK lets the paused script
    // go on within the same frame.
    MessageBoxResponder previous = SetMessageBoxResponder([&](const CMessageBoxRequest& request) {
        ++boxes;
        shown = request;
        return kAnswerOk;
    });
    h.m_Scope.SetString("abc", "$s", 0);
    h.m_Scope.SetNumber(3 * kFixedOne, "#x", 0);
    // With debug output off, "@EBP" shows no box and "@EOP" prints nothing.
    Run({"@EBP", "@EOP 1.5,$s,#x"});
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(capture.Lines(), Lines{});

    OpenDebugWindow();
    SetDebugOutputFlag(true);
    Run({"@EBP", "@EOP 1.5,$s,#x", "@EOP"});
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(shown.caption, "一時停止");
    EXPECT_EQ(shown.text, "一時停止中です.\n[OK]をクリックすると続行します.");
    Lines prints;
    // Debug output also traces each fetched line, so only lines starting with the print marker are
    // kept.
    for (const std::string& line : capture.Lines())
        if (line.rfind("■", 0) == 0)
            prints.push_back(line);
    // Arguments are joined with ", ", with 1.5 and 3 printed as written; an "@EOP" without
    // arguments prints the marker alone.
    EXPECT_EQ(prints, (Lines{"■デバッグ出力■ 1.5, abc, 3", "■デバッグ出力■ "}));
    SetMessageBoxResponder(previous);
}

} // namespace
