/*
 * Checks expression evaluation over a QScope. EvaluateExpressionText compiles and runs a text
 * expression, EvaluatePostfix runs an already built token list, and EvaluateLineArguments
 * evaluates every argument of a compiled line. A QValue is one of three things: a fixed-point
 * number with text "n", a string whose text begins with a quote, or a variable reference whose
 * text is the name and whose number is the subscript. Variables are created with DefineWorld and a
 * cell count, then written with SetNumber or SetString at an index. Reports are compared exactly,
 * with the line echo present only when a parsed line is supplied.
 */
#include "script/compiler/Evaluator.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "foundation/debug/DebugLineCapture.h"
#include "script/compiler/CompileLine.h"

namespace {

using Lines = std::vector<std::string>;
// Lowest fixed-point value, returned for powers that cannot be formed, such as 0 to a negative
// power or 10 to the 20th.
constexpr QFixed kMin = std::numeric_limits<QFixed>::min();

QValue Num(QFixed v) { return {v, "n"}; }
QValue Str(const char* s) { return {0, std::string("\"") + s}; }
QValue Op(char c) { return {0, std::string(1, c)}; }
// The subscript is scaled by kFixedOne, so Ref("#a", 2) holds 200000000 beside the name.
QValue Ref(const char* name, std::int64_t index = 0) { return {index * kFixedOne, name}; }

TEST(EvaluateExpressionText, NumericOperatorTable)
{
    CDebugLineCapture capture;
    QScope scope;
    struct Case { const char* text; QFixed value; };
    const Case cases[] = {
        {"2 + 3 * 4", 14 * kFixedOne}, {"-2 ^ 2", -4 * kFixedOne}, {"2 ^ 0.5", 141421356},
        {"1 / 3", 33333333}, {"2 / 3", 66666666}, {"1 / -4", -25000000},
        {"5 / 0", 0}, {"0 / 5", 0},
        {"100000 * 100000", kFixedMax}, {"-100000 * 100000", -kFixedMax},
        {"0.5 * 0.5", 25000000}, {"-1.5 * 2", -300000000},
        {"10.00000001 / 0.00000001", kFixedMax}, {"10 / 0.00000001", 100000000000000000},
        {"0.00000428 ^ 1", 427}, {"1.1 ^ 2", 121000000},
        {"0 ^ (0 - 1)", kMin}, {"0 ^ (-1)", kMin}, {"10 ^ 20", kMin},
        {"0 ^ -1", -kFixedOne},                       // the negation takes "^"'s place: (0^0), negated 1
        {"5.5 % 2", 150000000}, {"-7 % 3", -kFixedOne}, {"7 % 0", 0},
        {"7 \\ 2", 3 * kFixedOne}, {"-7 \\ 2", -3 * kFixedOne}, {"7.5 \\ 2.5", 3 * kFixedOne}, {"7 \\ 0", 0},
        {"3 > 2", kFixedOne}, {"2 > 3", 0}, {"2 >= 2", kFixedOne}, {"3 <= 2", 0}, {"1 < 2", kFixedOne},
        {"2 == 2", kFixedOne}, {"2 != 2", 0},
        {"1 & 2", kFixedOne}, {"1 & 0", 0}, {"0 | 0", 0}, {"0 | 3", kFixedOne},
        {"1 + 2 > 2 & 1", kFixedOne},
        {"", 0},
    };
    for (const Case& c : cases) {
        // Even the empty text evaluates to the number 0.
        const QValue v = EvaluateExpressionText(c.text, scope);
        EXPECT_EQ(v.text, "n") << c.text;
        EXPECT_EQ(v.number, c.value) << c.text;
    }
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(EvaluateExpressionText, StringsAndVariables)
{
    CDebugLineCapture capture;
    QScope scope;
    // #a gets 10 cells and $s gets 2. #a[5] is set to 42 and $s[0] to "hey".
    scope.DefineWorld("#a", 10);
    scope.DefineWorld("$s", 2);
    scope.SetNumber(42 * kFixedOne, "#a", 5);
    scope.SetString("hey", "$s", 0);

    struct Case { const char* text; QValue value; };
    // Subscripts in a row are summed, so #a[2][3] reads cell 5. An assignment yields the stored
    // value. & with a left side of 0, or | with a nonzero left side, never reads the undeclared
    // #x, which is why nothing is reported.
    const Case cases[] = {
        {"\"ab\" + \"cd\"", Str("abcd")},
        {"$s + \"!\"", Str("hey!")},
        {"\"a\" == \"a\"", Num(1)},               // string truth is the raw 1
        {"\"a\" != \"b\"", Num(1)},
        {"\"a\" == \"ab\"", Num(0)},
        {"#a[2][3]", Num(42 * kFixedOne)},             // subscripts add up
        {"#a[5]", Num(42 * kFixedOne)},
        {"$s", Str("hey")},
        {"#a[1] = 7", Num(7 * kFixedOne)},
        {"#a[1] * 2", Num(14 * kFixedOne)},
        {"$s[1] = \"z\"", Str("z")},
        {"$s[1]", Str("z")},
        {"0 & #x", Num(0)},                       // #x is never read
        {"1 | #x", Num(kFixedOne)},
    };
    for (const Case& c : cases) {
        const QValue v = EvaluateExpressionText(c.text, scope);
        EXPECT_EQ(v.text, c.value.text) << c.text;
        EXPECT_EQ(v.number, c.value.number) << c.text;
    }
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(EvaluateExpressionText, ReportsOfOperandsAndOperators)
{
    QScope scope;
    scope.DefineWorld("$s", 1);
    scope.SetString("t", "$s", 0);
    // Strings of half the bound and of the whole bound (4 MiB).
    const std::string whole(4 * 1024 * 1024, 'w');
    scope.DefineWorld("$h", 1);
    // $h holds the second half, 2097152 bytes. So $h + $h is exactly 4194304 bytes and allowed,
    // while $h + "x" + $h is one byte over.
    scope.SetString(std::string_view(whole).substr(whole.size() / 2), "$h", 0);
    scope.DefineWorld("$w", 1);
    scope.SetString(whole, "$w", 0);
    const std::string mismatch = "【エラー】 型が一致しない.";
    const std::string undeclared = "【エラー】 宣言されていない変数(#x) にアクセスした.";
    const std::string expression = "【エラー】 数式もしくは文字式に誤りがあります.";
    const std::string tooLong = "【エラー】 文字列が長すぎます(4194304 バイトまで).";
    struct Case { const char* text; QValue value; Lines lines; };
    // On a type mismatch the left operand survives, so 5 + $s stays 5 and $s + 5 stays "t". An
    // undeclared #x with a nonzero left side of & is reported and gives 0. Assigning to a literal
    // reports and yields the right side, so 1 = 2 gives 2.
    const Case cases[] = {
        {"1 & #x", Num(0), {undeclared}},
        {"5 + $s", Num(5 * kFixedOne), {mismatch}},
        {"$s + 5", Str("t"), {mismatch}},
        {"$h + $h", QValue{0, "\"" + whole}, {}},
        // Past the bound the expression ends as on an error: the assignment is not made.
        {"$s = $w + \"x\"", Num(0), {tooLong}},
        {"$s = $h + \"x\" + $h", Num(0), {tooLong}},
        {"$s", Str("t"), {}},
        {"\"a\" * 2", Num(0), {expression}},
        {"$s = #x", Str(""), {mismatch, mismatch}},   // the right side is read twice
        {"1 = 2", Num(2 * kFixedOne), {mismatch}},
        {"-", Num(0), {expression}},
    };
    for (const Case& c : cases) {
        // A fresh capture per row, so each row's reports are compared alone.
        CDebugLineCapture capture;
        const QValue v = EvaluateExpressionText(c.text, scope);
        EXPECT_EQ(v.text, c.value.text) << c.text;
        EXPECT_EQ(v.number, c.value.number) << c.text;
        EXPECT_EQ(capture.Lines(), c.lines) << c.text;
    }
}

TEST(EvaluatePostfix, MalformedListsStopWithTheLine)
{
    QScope scope;
    QParsedLine line;
    line.m_Line = 12;
    line.m_Text = "@CWT x";
    const Lines withLine = {"【エラー】 数式もしくは文字式に誤りがあります.", "→ [012] @CWT x"};
    struct Case { std::vector<QValue> tokens; QValue value; Lines lines; };
    // The faulty lists hold an operator short of operands, an infix order, a parenthesis token or
    // an empty-text token. Only {1, 2} succeeds and returns its top value.
    const Case cases[] = {
        {{Op('+')}, Num(0), withLine},
        {{Num(1), Op('+'), Num(2)}, Num(0), withLine},
        {{Num(1), Num(2), Op('(')}, Num(0), withLine},
        {{Num(1), Num(2), QValue{0, ""}}, Num(0), withLine},
        {{Num(1), Num(2)}, Num(2), {}},                 // values below the top are dropped
        {{}, Num(0), {}},
    };
    for (const Case& c : cases) {
        CDebugLineCapture capture;
        const QValue v = EvaluatePostfix(c.tokens, scope, &line);
        EXPECT_EQ(v.text, c.value.text);
        EXPECT_EQ(v.number, c.value.number);
        EXPECT_EQ(capture.Lines(), c.lines);
        // Nothing is left on the reused stack: an operator alone still finds no values.
        CDebugLineCapture next;
        // With a null line the same fault gives one report and no echo.
        EXPECT_EQ(EvaluatePostfix(std::vector<QValue>{Op('+')}, scope, nullptr).number, 0);
        EXPECT_EQ(next.Lines().size(), 1u);
    }
}

TEST(EvaluateLineArguments, VariableArgumentsArriveAsReferences)
{
    CDebugLineCapture capture;
    QScope scope;
    scope.DefineWorld("#a", 10);
    scope.DefineWorld("#i", 1);
    // #i[0] holds 3 and #a[0] holds 4; the reference rows use these as subscripts.
    scope.SetNumber(3 * kFixedOne, "#i", 0);
    scope.SetNumber(4 * kFixedOne, "#a", 0);

    struct Case { const char* text; std::vector<QValue> values; };
    // Under a lower-case letter an argument arrives as a reference with its subscript evaluated,
    // so #a[#i+1] becomes index 4. An upper-case letter gets the evaluated value, so #i*2 arrives
    // as 6, but a one-token argument is passed on unevaluated.
    const Case cases[] = {
        {"@CLS #a", {Ref("#a")}},
        {"@CLS #a[2]", {Ref("#a", 2)}},
        {"@CLS #a[#i]", {Ref("#a", 3)}},
        {"@CLS #a[#a]", {Ref("#a", 4)}},     // the subscript is read, not taken for the name
        {"@CLS #a[#i+1]", {Ref("#a", 4)}},
        {"@CSA #a[1],#i*2,5", {Ref("#a", 1), Num(6 * kFixedOne), Num(5 * kFixedOne)}},
        {"@CIP #i,\"s\"", {Ref("#i"), Str("s")}},   // one token: handed over as is
    };
    // out is reused across rows, so the size check confirms each call replaces its contents.
    std::vector<QValue> out;
    for (const Case& c : cases) {
        QParsedLine line;
        CompileLine(c.text, 1, line);
        EvaluateLineArguments(line, scope, out);
        ASSERT_EQ(out.size(), c.values.size()) << c.text;
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].text, c.values[i].text) << c.text << " #" << i;
            EXPECT_EQ(out[i].number, c.values[i].number) << c.text << " #" << i;
        }
    }
    EXPECT_TRUE(capture.Lines().empty());

    // A value of the wrong kind is reported with the line and still handed over.
    scope.DefineWorld("$t", 1);
    QParsedLine line;
    CompileLine("@CWT $t + \"\"", 5, line);
    // $t holds a string where CWT's letter expects a number, so the argument is reported with the
    // line echo and still handed over as the empty string, text "\"".
    EvaluateLineArguments(line, scope, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text, "\"");
    EXPECT_EQ(capture.Lines(), (Lines{"【エラー】 引数が不適切です.", "→ [005] @CWT $t + \"\""}));
}

} // namespace
