// Jumps, variable fills, sub-routine values, the game core's members and random numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runner/RunnerHarness.h"
#include "foundation/debug/DebugLineCapture.h"
#include "foundation/services/MTRandomHolder.h"
#include "script/scope/VariableKey.h"

namespace {

using Lines = std::vector<std::string>;

// Each test writes a one-file script, runs it and reads back variables or game core members; #n is
// declared in the world scope with one element, so every script can store into it without
// declaring it.
class ControlCommandsTest : public ::testing::Test {
protected:
    ControlCommandsTest() { h.m_Scope.DefineWorld("#n", 1); }
    // Runs one frame of ":test.qsn" made of these lines.
    bool Run(std::initializer_list<std::string_view> lines)
    {
        // Start loads the lines as ":test.qsn"; Run then returns false once the script has ended
        // and true when only the frame ended, as in the "@CIP" case below.
        h.Start(lines);
        return h.m_Runner.Run();
    }
    CRunnerHarness h;
};

TEST_F(ControlCommandsTest, ComputedAndSelectionJumpsChooseTheirTarget)
{
    // Targets ":A", ":B", ":C" store 1, 2, 3 into #n; falling through stores 9.
    const struct {
        const char* command;
        int lastSelect;
        QFixed expected;
    } cases[] = {
        {"@CJC 0,\":A\",\":B\",\":C\"", 0, 1},  {"@CJC -5,\":A\",\":B\",\":C\"", 0, 1},
        {"@CJC 1,\":A\",\":B\",\":C\"", 0, 2},  {"@CJC 2.9,\":A\",\":B\",\":C\"", 0, 3},
        {"@CJC 3,\":A\",\":B\",\":C\"", 0, 9},  {"@CJC 1,\":A\",\"\",\":C\"", 0, 9},
        {"@CJS 0,\":A\",\":B\",\":C\"", 1, 2},  {"@CJS -1,\":A\",\":B\",\":C\"", 2, 2},
        {"@CJS 1,\":A\",\":B\",\":C\"", 2, 9},  {"@CIF 0.5,\":B\"", 0, 2},
        {"@CIF 0,\":B\"", 0, 9},                {"@CIF 1", 0, 9},
        {"@CJP \":C\"", 0, 3},                  {"@CJP", 0, 9},
        {"@CJP \":ZZ\"", 0, 0},   // a label the file lacks ends the script
    };
    // Read across the cases: "@CJC" takes the first label for a negative index, truncates 2.9 to
    // 2, and falls through past the last label or on an empty one; "@CJS" adds LastSelect to its
    // index, so 0 with LastSelect 1 picks ":B" while 1 with LastSelect 2 reaches index 3 and falls
    // through; "@CIF" jumps on any non-zero value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Set per case because "@CJS" reads it.
        h.m_Core.LastSelect = c.lastSelect;
        // Reset first, so a case that ends the script, such as ":ZZ", leaves 0 rather than the
        // previous case's value.
        h.m_Scope.SetNumber(0, "#n", 0);
        // The command under test is line one; falling through stores 9 and "@CED" stops before the
        // labels, and each label stores its own value and ends.
        EXPECT_FALSE(Run({c.command, "@CSS #n,9", "@CED", ":A", "@CSS #n,1", "@CED", ":B", "@CSS #n,2", "@CED", ":C",
                          "@CSS #n,3", "@CED"}));
        // Variables hold fixed-point values, so whole units are scaled by kFixedOne.
        EXPECT_EQ(h.Number("#n"), c.expected * kFixedOne);
    }
}

TEST_F(ControlCommandsTest, SavingSwitchGatesTheSaveJump)
{
    // "@CSD" turns saving off, so "@CSJ" falls through to the store of 1; after "@CSE" the jump to
    // ":A" stores 2.
    Run({"@CSD", "@CSJ \":A\"", "@CSS #n,1", "@CED", ":A", "@CSS #n,2"});
    EXPECT_FALSE(h.m_Core.SavingEnabled);
    EXPECT_EQ(h.Number("#n"), kFixedOne);
    Run({"@CSE", "@CSJ \":A\"", "@CSS #n,1", "@CED", ":A", "@CSS #n,2"});
    EXPECT_TRUE(h.m_Core.SavingEnabled);
    EXPECT_EQ(h.Number("#n"), 2 * kFixedOne);
}

TEST_F(ControlCommandsTest, ArithmeticAndListFillsStartAtTheSubscript)
{
    const struct {
        const char* command;
        std::vector<QFixed> expected;   // #a[0..4] in hundredths
    } cases[] = {
        {"@CSA #a[1],3,10,5", {0, 1000, 1500, 2000, 0}},
        {"@CSA #a[-2],2,7", {700, 700, 0, 0, 0}},
        {"@CSA #a,0,7", {0, 0, 0, 0, 0}},
        {"@CSA #a[3],2,0.5,-0.25", {0, 0, 0, 50, 25}},
        {"@CSS #a[2],4,5", {0, 0, 400, 500, 0}},
        {"@CSS #a[1]", {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Each case declares five elements of #a afresh, so earlier cases leave no values; e.g.
        // "@CSA #a[1],3,10,5" writes 10, 15, 20 from element 1, a count of 0 writes nothing, and
        // the missing step of "@CSA #a[-2],2,7" repeats 7 from element 0.
        h.Start({"@CDF #a[5]", c.command});
        h.m_Runner.Run();
        std::vector<QFixed> values;
        for (int i = 0; i < 5; ++i)
            values.push_back(h.Number("#a", i));
        std::vector<QFixed> expected;
        for (QFixed v : c.expected)
            expected.push_back(v * (kFixedOne / 100));
        EXPECT_EQ(values, expected);
    }
}

TEST_F(ControlCommandsTest, ArithmeticFillStopsAtTheFirstElementNoScopeHolds)
{
    CDebugLineCapture capture;
    // Local #a has 2 elements, the world's #a 4: elements 2 and 3 are the world's.
    h.m_Scope.DefineWorld("#a", 4);
    // A count of two billion runs far past both scopes; the fill stops after the first element
    // neither holds, and "@CSS #n,1" shows the script went on.
    h.Start({"@CDF #a[2]", "@CSA #a,2000000000,1,1", "@CSS #n,1"});
    h.m_Runner.Run();
    EXPECT_EQ(h.Number("#n"), kFixedOne);
    // #a is the only local variable, so the innermost scope's first entry is it; it took sums 1
    // and 2.
    EXPECT_EQ(h.m_Scope.LocalScope.back().VarData.begin()->second.numbers, (QElements<QFixed>{kFixedOne, 2 * kFixedOne}));
    EXPECT_EQ(h.m_Scope.WorldScope.VarData.at(MakeVariableKey("#a")).numbers,
              (QElements<QFixed>{0, 0, 3 * kFixedOne, 4 * kFixedOne}));
    // Elements 2 and 3: the local scope's subscript report, then the world's takes them;
    // element 4: both scopes' reports and the undeclared report, as a plain store gives them;
    // then the fill stops.
    const std::string subscript = "【エラー】 変数(#a) の添え字が宣言された範囲を超えた.";
    EXPECT_EQ(capture.Lines(), (Lines{subscript, subscript, subscript, subscript,
                                      "【エラー】 宣言されていない変数(#a) にアクセスした."}));
}

TEST_F(ControlCommandsTest, ArithmeticFillWrapsItsSum)
{
    // 100 steps of the largest literal pass the 64-bit range from element 93 on.
    Run({"@CDF #a[100]", "@CSA #a,100,999999999.99999999,999999999.99999999"});
    // The literal in fixed units, 10^17 - 1; element i holds (i + 1) steps, and 93 steps,
    // 9,299,999,999,999,999,907, already pass the signed 64-bit maximum of about 9.22 x 10^18.
    const std::uint64_t step = 99999999999999999ULL;
    EXPECT_EQ(h.Number("#a", 92), static_cast<QFixed>(93 * step));
    EXPECT_EQ(h.Number("#a", 99), static_cast<QFixed>(100 * step));   // wrapped, negative
    EXPECT_LT(h.Number("#a", 99), 0);
}

TEST_F(ControlCommandsTest, SubRoutineValuesArePairedUntilAMismatch)
{
    CDebugLineCapture capture;
    CRunnerHarness::WriteScript(":sub.qsn", {":S", "@CDF #a,#b,#c,$d", "@SBA #a,#b,#c,$d", "@SBR #a,#b,#c"});
    // Call values are 1, #x (5), $s and 4: #a takes 1 and #b takes 5, the string stops the pairing
    // at #c, so "@SBR" returns 1, 5, 0 into #x, #y, #z.
    Run({"@CDF $s,#x,#y,#z", "@CSS #x,5", "@SBC \":sub.qsn\",\":S\",1,#x,$s,4", "@SBG #x,#y,#z", "@CED"});
    // The third value is a string: #a and #b are taken, #c and $d keep their values.
    EXPECT_EQ(capture.Lines(), (Lines{"【エラー】 引数が文字なのに引数を取得する変数が数値変数です."}));
    EXPECT_EQ(h.Number("#x"), kFixedOne);
    EXPECT_EQ(h.Number("#y"), 5 * kFixedOne);
    EXPECT_EQ(h.Number("#z"), 0);
}

TEST_F(ControlCommandsTest, ReturnValuesIntoTheWrongKindReport)
{
    CDebugLineCapture capture;
    CRunnerHarness::WriteScript(":sub.qsn", {"@SBR \"t\",2"});
    // The sub-routine returns a string then a number: the first $s takes "t", the second reports
    // and keeps "t".
    Run({"@CDF $s,#x", "@SBC \":sub.qsn\"", "@SBG $s,$s", "@CED"});
    EXPECT_EQ(h.String("$s"), "t");
    EXPECT_EQ(capture.Lines(), (Lines{"【エラー】 返り値が数値なのに返り値を取得する変数が文字変数です."}));
}

TEST_F(ControlCommandsTest, RandomNumbersComeFromTheGameGenerator)
{
    CMTRandomHolder random;
    // The seeded generator replaces the global holder for this test; seed 4357 fixes the first
    // draw below 100 at 39.
    QRandomHolder* previous = SetRandomHolder(&random);
    random.Seed(4357);
    Run({"@CDF #r", "@FRD #r,100"});
    EXPECT_EQ(h.Number("#r"), 39 * kFixedOne);
    // Ranges 0 and 1 both store 0, overwriting the preset 5.
    Run({"@CDF #r", "@CSS #r,5", "@FRD #r,0"});
    EXPECT_EQ(h.Number("#r"), 0);
    Run({"@CDF #r", "@CSS #r,5", "@FRD #r,1"});
    EXPECT_EQ(h.Number("#r"), 0);
    // EXPECT failures do not leave the test, so the previous holder is still put back after one.
    SetRandomHolder(previous);
}

TEST_F(ControlCommandsTest, GameCoreMembersAreSetAndRead)
{
    h.m_Core.InnerResult = 42;
    h.m_Core.LastSelect = 3;
    EXPECT_TRUE(Run({"@CDF #i,#l", "@CIR #i", "@CLS #l", "@CIT \"int.qsn\"", "@CWC \"Title\"", "@CSM \"a\",\"b\",2.5",
                     "@CIP 101,\"stage\"", "@CSS #n,1"}));
    EXPECT_EQ(h.Number("#i"), 42 * kFixedOne);
    EXPECT_EQ(h.Number("#l"), 3 * kFixedOne);
    EXPECT_EQ(h.m_Core.ClickInterruptFlag, 1);
    EXPECT_EQ(h.m_Core.ClickInterruptFile, "int.qsn");
    EXPECT_EQ(h.m_Core.m_Calls, (Lines{"SetCaption Title"}));
    EXPECT_EQ(h.m_Core.SaveMessage[0], "a");
    EXPECT_EQ(h.m_Core.SaveMessage[1], "b");
    // The mosaic argument 2.5 is stored as 2.
    EXPECT_EQ(h.m_Core.SaveMosaic, 2);
    EXPECT_EQ(h.m_Core.SystemMode, 101);
    EXPECT_EQ(h.m_Core.SystemStr, "stage");
    EXPECT_EQ(h.Number("#n"), 0);   // "@CIP" ended the frame

    // "@CIE" clears the flag "@CIT" set.
    Run({"@CIE", "@CIP 100"});
    EXPECT_EQ(h.m_Core.ClickInterruptFlag, 0);
    EXPECT_EQ(h.m_Core.SystemMode, 100);
    EXPECT_EQ(h.m_Core.SystemStr, "stage");   // kept without a second argument
}

TEST_F(ControlCommandsTest, DeclarationsTakeTheSubscriptAsCount)
{
    // A declaration's subscript is the element count; #c[0] still gets one element, like the plain
    // $b.
    Run({"@CDF #a[3],$b,#c[0]"});
    const auto& vars = h.m_Scope.LocalScope.back().VarData;
    EXPECT_EQ(vars.at(MakeVariableKey("#a")).numbers.size(), 3u);
    EXPECT_EQ(vars.at(MakeVariableKey("$b")).strings.size(), 1u);
    EXPECT_EQ(vars.at(MakeVariableKey("#c")).numbers.size(), 1u);
}

} // namespace
