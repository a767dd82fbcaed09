/*
 * Checks the line compiler end to end. CompileLine turns a script line into a QParsedLine: a
 * command id, one argument per comma-separated piece with its signature letter and postfix tokens,
 * the source text and the line number. Reports are captured through CDebugLineCapture and compared
 * line by line. The command table's signatures and operator ranks, and the way GetSignatureLetter
 * walks a signature, are checked on their own. Constant arguments are expected to fold into one
 * token, with numbers in fixed point where one unit is 100000000, as "@CIP 100" folding to
 * 10000000000 shows.
 */
#include "script/compiler/CompileLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/debug/DebugLineCapture.h"
#include "script/compiler/QCommandTable.h"

namespace {

using Lines = std::vector<std::string>;

// Renders each argument's signature letter as one character, with '0' for an argument the
// signature has no letter for, so "@CWT 1,2" compares as "N0".
std::string Letters(const QParsedLine& line)
{
    std::string s;
    for (const QParsedArg& a : line.m_Args)
        s += a.m_Letter ? a.m_Letter : '0';
    return s;
}

// One table row: the line, its expected id (-1 for lines rejected before a command is known, 0 for
// plain text and empty lines), the letters, and the exact report lines in order.
struct LineCase {
    const char* text;
    std::int32_t id;
    const char* letters;   // one per argument, '0' beyond the signature
    Lines reports;
};

// Echo prefix that follows most reports: the script line number padded to three digits, here the 7
// every row passes to CompileLine.
const std::string kLine = "→ [007] ";

TEST(CompileLine, MessagesArgumentCountsAndLetters)
{
    // Ids are built from three letters. Unknown names such as XYZ still get a number, so a line
    // reported as unknown keeps that id, while a lower-case name gets -1.
    const std::int32_t CED = CommandNumber('C', 'E', 'D');
    const std::int32_t CFM = CommandNumber('C', 'F', 'M');
    const std::int32_t CWT = CommandNumber('C', 'W', 'T');
    const std::int32_t CLS = CommandNumber('C', 'L', 'S');
    // Pairs here differ by a single byte. "@CFM" reports too few arguments while "@CFM " reports
    // nothing, and "@CIP 1,2," yields two arguments, since the trailing empty piece adds none.
    const LineCase cases[] = {
        {":ABC", -1, "", {}},
        {"text line", 0, "", {}},
        {"", 0, "", {}},
        {"@CED", CED, "", {}},
        {"@CED extra", CED, "", {}},
        {"@CEDX", -1, "", {"【エラー】 @CEDX", "【エラー】 命令と引数の間に空白がありません."}},
        {"@cfm 1", -1, "", {"【エラー】 未知の命令が存在します.", kLine + "@cfm 1"}},
        {"@CF", -1, "", {"【エラー】 未知の命令が存在します.", kLine + "@CF"}},
        {"@XYZ 1", CommandNumber('X', 'Y', 'Z'), "", {"【エラー】 未知の命令が存在します.", kLine + "@XYZ 1"}},
        {"@SBR", CommandNumber('S', 'B', 'R'), "", {}},
        {"@AER", CommandNumber('A', 'E', 'R'), "", {}},
        {"@CFM", CFM, "", {"【エラー】 引数が少なすぎます.", kLine + "@CFM"}},
        {"@CFM ", CFM, "", {}},
        {"@CFM\t1", CFM, "A", {}},
        {"@CIP 1,2,3", CommandNumber('C', 'I', 'P'), "AAA", {}},
        {"@CIP 1,2,", CommandNumber('C', 'I', 'P'), "AA", {}},
        {"@CIF 1", CommandNumber('C', 'I', 'F'), "N", {}},
        {"@CWT 1,2", CWT, "N0", {"【エラー】 引数が多すぎます."}},
        {"@CSA #a,1,2,3", CommandNumber('C', 'S', 'A'), "aNNN", {}},
        {"@SBC \"x\",1,$s", CommandNumber('S', 'B', 'C'), "SAA", {}},
        {"@SBA #a,$b", CommandNumber('S', 'B', 'A'), "aa", {}},
        {"@CLS #abc", CLS, "n", {}},
        {"@CLS $abc", CLS, "n", {"【エラー】 引数が不適切です.", kLine + "@CLS $abc"}},
        {"@CLS", CLS, "", {"【エラー】 引数が少なすぎます.", kLine + "@CLS"}},
        {"@CLS 5", CLS, "n",
         {"【エラー】 不適切な引数か、不適切な文字があります.", kLine + "@CLS 5",
          "【エラー】 引数が不適切です.", kLine + "@CLS 5", "【エラー】 引数が不適切です.", kLine + "@CLS 5"}},
        {"@CLS #a#b", CLS, "n", {"【エラー】 引数が不適切です.", kLine + "@CLS #a#b"}},
        {"@CLS #abcde", CLS, "n", {"【エラー】 変数名に問題があります.", kLine + "@CLS #abcde"}},
        {"@CWT \"s\"", CWT, "N", {"【エラー】 引数が不適切です.", kLine + "@CWT \"s\""}},
        {"@CWT 1.2.3", CWT, "N", {"【エラー】 小数点が重複しています.", kLine + "@CWT 1.2.3"}},
        {"@CWT #abcd", CWT, "N", {"【エラー】 変数名に問題があります.", kLine + "@CWT #abcd"}},
        {"@CWT 1 ! 2", CWT, "N0",
         {"【エラー】 数式もしくは文字式に誤りがあります.", kLine + "@CWT 1 ! 2", "【エラー】 引数が多すぎます."}},
        {"@CWT 1 ? 2", CWT, "N0",
         {"【エラー】 不適切な文字が使われています.", kLine + "@CWT 1 ? 2", "【エラー】 引数が多すぎます."}},
        {"@CWT 1)", CWT, "N", {"【エラー】 数式もしくは文字式に誤りがあります.", kLine + "@CWT 1)"}},
        {"@CWT \"open", CWT, "N", {}},   // the open literal is dropped: an empty expression
    };
    for (const LineCase& c : cases) {
        CDebugLineCapture capture;
        QParsedLine line;
        // The stale id and the three leftover arguments make each row prove that CompileLine
        // overwrites the id and rebuilds the argument list rather than appending to it.
        line.m_Id = 1234;   // a stale id must never survive
        line.m_Args.resize(3);
        CompileLine(c.text, 7, line);
        EXPECT_EQ(line.m_Id, c.id) << c.text;
        EXPECT_EQ(Letters(line), c.letters) << c.text;
        EXPECT_EQ(line.m_Text, c.text);
        EXPECT_EQ(line.m_Line, 7);
        EXPECT_EQ(capture.Lines(), c.reports) << c.text;
    }
}

TEST(CompileLine, FoldsConstantArgumentsIntoOneValue)
{
    CDebugLineCapture capture;
    // Each row names the single token the first argument must reduce to: its fixed-point number,
    // its text ("n" for a number, a leading quote for a string, the name for a variable) and the
    // folded flag. For example, "#a[1+2*3]" folds its subscript 7 into 700000000 beside the name
    // #a.
    struct Case { const char* text; QFixed number; const char* tokenText; bool folded; };
    const Case cases[] = {
        {"@CIP 100", 10000000000, "n", true},
        {"@CIP \"a\"\"b\"", 0, "\"a\"b", true},
        {"@CIP ", 0, "", false},                   // no argument at all
        {"@CFM ,", 0, "n", true},                  // an empty argument folds to 0
        {"@CLS #a[2]", 200000000, "#a", true},
        {"@CLS #abc", 0, "#abc", true},
        {"@CLS #a[1+2*3]", 700000000, "#a", true},
        {"@CWT (1+2)*3", 900000000, "n", true},
        {"@CLS #a[#i]", 0, "#i", false},            // a variable subscript stays a list
        {"@CWT #t", 0, "#t", false},
    };
    for (const Case& c : cases) {
        QParsedLine line;
        CompileLine(c.text, 1, line);
        // An empty tokenText marks the row whose line has no argument at all.
        if (c.tokenText[0] == 0) {
            EXPECT_TRUE(line.m_Args.empty()) << c.text;
            continue;
        }
        ASSERT_FALSE(line.m_Args.empty()) << c.text;
        const QParsedArg& arg = line.m_Args.front();
        // Unfolded rows also hold one token here, a lone variable such as #t or the subscript
        // variable #i, so only the flag tells them apart.
        ASSERT_EQ(arg.m_Tokens.size(), 1u) << c.text;
        EXPECT_EQ(arg.m_Tokens[0].number, c.number) << c.text;
        EXPECT_EQ(arg.m_Tokens[0].text, c.tokenText) << c.text;
        EXPECT_EQ(arg.m_Folded, c.folded) << c.text;
    }
    // One capture spans every row, so none of these lines may report anything.
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(CompileLine, UnbalancedBracketsReportAndKeepTheLine)
{
    // Each text breaks bracket balance or holds a lone operator or a stray byte. Whatever it
    // reports, the line must still yield exactly one argument reduced to one token.
    const char* texts[] = {"@CWT ]]]", "@CWT [[[", "@CWT )(", "@CLS #a[1]]", "@CLS #a]", "@CWT (((1",
                           "@CWT 1[2]", "@CLS #a[", "@CWT -", "@CWT ^", "@CWT \x82"};
    for (const char* text : texts) {
        CDebugLineCapture capture;
        QParsedLine line;
        CompileLine(text, 3, line);
        EXPECT_EQ(line.m_Args.size(), 1u) << text;
        EXPECT_EQ(line.m_Args[0].m_Tokens.size(), 1u) << text;   // folded to one value
    }
}

TEST(CommandTable, HoldsTheVocabulary)
{
    // Counts the cells whose signature is not the "-" placeholder that unknown names such as ZZZ
    // return.
    int filled = 0;
    for (const auto& cell : g_CommandTable.m_Signatures)
        if (std::string_view(cell.data()) != "-")
            ++filled;
    EXPECT_EQ(filled, 124);
    // In a signature, '.' repeats the letter before it and "" is a command with no arguments.
    struct Case { const char* name; const char* signature; };
    const Case cases[] = {
        {"SBR", "A."}, {"SBA", "a."}, {"AER", "N."}, {"CED", ""}, {"CFM", " A."},
        {"LPA", " NNNNNNNNNNN"}, {"SEA", ""}, {"ZZZ", "-"}, {"AAA", "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g_CommandTable.Signature(CommandNumber(c.name[0], c.name[1], c.name[2])), c.signature) << c.name;
    // The subscript operator '`' ranks 1 and assignment ranks 9, matching the postfix output where
    // '`' is applied before '-' and '=' comes last. A parenthesis and a non-operator byte both get
    // 0.
    EXPECT_EQ(g_CommandTable.Precedence('`'), 1);
    EXPECT_EQ(g_CommandTable.Precedence('='), 9);
    EXPECT_EQ(g_CommandTable.Precedence('('), 0);
    EXPECT_EQ(g_CommandTable.Precedence('\x82'), 0);
}

TEST(GetSignatureLetter, RepeatsAndRunsOut)
{
    CDebugLineCapture capture;
    // Index 0 is the first letter after the leading blank. Past the last letter, a trailing '.'
    // keeps returning the letter before it, so index 9 of " aNN." is 'N'.
    EXPECT_EQ(GetSignatureLetter(" aNN.", 0), 'a');
    EXPECT_EQ(GetSignatureLetter(" aNN.", 2), 'N');
    EXPECT_EQ(GetSignatureLetter(" aNN.", 9), 'N');
    EXPECT_EQ(GetSignatureLetter("A.", 0), 'A');
    EXPECT_EQ(GetSignatureLetter("A.", 5), 'A');
    EXPECT_TRUE(capture.Lines().empty());
    // Without a '.', an index past the end returns 0 and writes exactly one report.
    EXPECT_EQ(GetSignatureLetter(" NS", 2), 0);
    EXPECT_EQ(capture.Lines(), Lines{"【エラー】 引数が多すぎます."});
}

} // namespace
