/*
 * Tests how QScriptFile loads a script or definition file into parsed lines: text, labels and
 * commands, each with a command id and the source line it came from. Definitions are kept by key
 * and read back through a value cursor. SelectKey chooses a key and moves the cursor to its first
 * value, and GetNumbers, GetStrings, NextNumber and NextString read on from there. The second
 * argument of Load and of CopyFrom sets m_ExecLine, and sets m_IsEnd when it is not below the line
 * count. The main parse test runs over the same content with CR LF and with LF line ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnginePath.h"
#include "foundation/debug/DebugLineCapture.h"
#include "foundation/log/ErrorLog.h"
#include "script/file/QScriptFile.h"

namespace {

// A command id is its three capital letters in base 26. For "CED" that is C=2, E=4, D=3, so 2*676
// + 4*26 + 3 = 1459.
constexpr std::int32_t kCed = ('C' - 'A') * 676 + ('E' - 'A') * 26 + ('D' - 'A');
// For "CIP" that is 2*676 + 8*26 + 15 = 1575.
constexpr std::int32_t kCip = ('C' - 'A') * 676 + ('I' - 'A') * 26 + ('P' - 'A');

// id is 0 for text, -1 for a label, or the command id. source is the source line, counted from 1,
// on which the parsed line ended, so joined text reports its last line.
struct ExpectedLine {
    std::int32_t id;
    std::int32_t source;
    std::string text;
};

// parse_crlf.qdf and parse_lf.qdf hold the same 18 lines with CR LF and LF ends.
const std::vector<ExpectedLine> kParsedLines = {
    {0, 7, "Helloworld#"},   // joined across the definition line between its parts
    {-1, 8, ":AB "},
    {-1, 10, ":1"},
    {kCed, 11, "@CED"},
    {-1, 13, ":1"},
    {0, 15, "Pending"},      // flushed by the command line after it
    {kCip, 16, "@CIP 100"},
    {0, 18, "last text"},    // flushed at the end of the file
};

// The parameter is the fixture file name, one for each line-end style.
class ScriptFileParse : public ::testing::TestWithParam<const char*> {};

TEST_P(ScriptFileParse, SplitsDefinitionsLabelsCommandsAndJoinedText)
{
    CDebugLineCapture capture;
    QScriptFile file;
    ASSERT_TRUE(file.Load(FixtureName(GetParam()), -1));

    // Only the 8 lines in the table count; definition lines are kept apart from them.
    ASSERT_EQ(file.GetLineCount(), static_cast<std::int32_t>(kParsedLines.size()));
    for (std::size_t i = 0; i < kParsedLines.size(); ++i) {
        SCOPED_TRACE(i);
        const auto index = static_cast<std::int32_t>(i);
        EXPECT_EQ(file.GetCommandId(index), kParsedLines[i].id);
        EXPECT_EQ(file.GetSourceLine(index), kParsedLines[i].source);
        EXPECT_EQ(file.GetLineText(index), kParsedLines[i].text);
    }
    // An index outside the parsed lines, past the end or negative, gives -2.
    EXPECT_EQ(file.GetCommandId(8), -2);
    EXPECT_EQ(file.GetSourceLine(-1), -2);

    // The too-long label and the definition line without '=' are each reported once and then left
    // out.
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{
                                   "【エラー】 長すぎるラベル(:ABCD)が定義されている.",
                                   "【エラー】 等号 = のない定義行があります.",
                               }));

    // Labels are matched on their exact text, trailing blank included, and the first of two equal
    // labels wins.
    EXPECT_EQ(file.FindLabel(""), 0);
    EXPECT_EQ(file.FindLabel(":AB"), -1);     // the label was written with a blank
    EXPECT_EQ(file.FindLabel(":AB "), 1);
    EXPECT_EQ(file.FindLabel(":ABCD"), -1);   // refused as too long
    EXPECT_EQ(file.FindLabel(":1"), 2);       // the first of two
    // A failed Goto leaves m_ExecLine at the -1 that Load was given.
    EXPECT_EQ(file.Goto(":none"), -1);
    EXPECT_EQ(file.m_ExecLine, -1);

    // "#GWS" holds 640 and 480, and "#WIN" holds four values whose last is 0.
    QFixed numbers[4] = {};
    file.SelectKey("#GWS");
    EXPECT_EQ(file.GetNumbers(numbers, 2), 0);
    EXPECT_EQ(numbers[0], 640 * kFixedOne);
    EXPECT_EQ(numbers[1], 480 * kFixedOne);
    file.SelectKey("#WIN");
    EXPECT_EQ(file.GetNumbers(numbers, 4), 0);
    EXPECT_EQ(numbers[3], 0);
    file.SelectKey("#ABC");   // two lines collect their values in order
    EXPECT_EQ(file.GetNumbers(numbers, 3), 0);
    EXPECT_EQ(numbers[0], 1 * kFixedOne);
    EXPECT_EQ(numbers[2], 3 * kFixedOne);

    std::string strings[2];
    file.SelectKey("$STR");
    EXPECT_EQ(file.GetStrings(strings, 2), 0);
    EXPECT_EQ(strings[0], "a");
    EXPECT_EQ(strings[1], "b");
}

INSTANTIATE_TEST_SUITE_P(LineEnds, ScriptFileParse, ::testing::Values("parse_crlf.qdf", "parse_lf.qdf"));

TEST(ScriptFileLoad, ALoneLfInACrLfFileStaysInItsLine)
{
    QScriptFile file;
    ASSERT_TRUE(file.Load(FixtureName("lone_lf.qdf"), -1));
    ASSERT_EQ(file.GetLineCount(), 2);
    EXPECT_EQ(file.GetLineText(0), "Hello\nworld#");
    EXPECT_EQ(file.GetSourceLine(1), 2);
}

// comments.qsn parses to no lines. A start of -1 leaves m_IsEnd false, while a start of 0 is not
// below a count of 0 and so marks the end. parse_crlf has 8 lines: start 7 is its last line, and
// start 8 is past the end.
TEST(ScriptFileLoad, StartLineSetsCursorAndEnd)
{
    QScriptFile file;
    ASSERT_TRUE(file.Load(FixtureName("comments.qsn"), -1));
    EXPECT_EQ(file.GetLineCount(), 0);
    EXPECT_FALSE(file.m_IsEnd);
    ASSERT_TRUE(file.Load(FixtureName("comments.qsn"), 0));
    EXPECT_TRUE(file.m_IsEnd);

    ASSERT_TRUE(file.Load(FixtureName("parse_crlf.qdf"), 7));
    EXPECT_EQ(file.m_ExecLine, 7);
    EXPECT_FALSE(file.m_IsEnd);
    ASSERT_TRUE(file.Load(FixtureName("parse_crlf.qdf"), 8));
    EXPECT_TRUE(file.m_IsEnd);
}

// A failed load still records the name and the folder, the path up to the file name. It drops the
// old lines and clears m_IsStop. An empty name also fails.
TEST(ScriptFileLoad, MissingFileIsClearedWithItsNameAndFolder)
{
    QScriptFile file;
    ASSERT_TRUE(file.Load(FixtureName("parse_crlf.qdf"), -1));
    file.m_IsStop = true;
    const std::string name = FixtureName("nothing_here.qdf");
    EXPECT_FALSE(file.Load(name, 0));
    EXPECT_EQ(file.GetFileName(), name);
    EXPECT_EQ(file.GetFolder(), name.substr(0, name.size() - std::string("nothing_here.qdf").size()));
    EXPECT_EQ(file.GetLineCount(), 0);
    EXPECT_FALSE(file.m_IsStop);
    EXPECT_FALSE(file.Load("", -1));
}

// Each test gets parse_crlf.qdf freshly loaded with no start line.
class DefinitionGetters : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_File.Load(FixtureName("parse_crlf.qdf"), -1)); }
    QScriptFile m_File;
};

// Asking for 3 values from a key that holds 2 returns -1, keeps the two it read, writes 0 to the
// missing slot and logs the file and the key.
TEST_F(DefinitionGetters, TooFewValuesKeepWhatWasReadAndLog)
{
    QFixed out[3] = {7, 7, 7};
    m_File.SelectKey("#GWS");
    EXPECT_EQ(m_File.GetNumbers(out, 3), -1);
    EXPECT_EQ(out[0], 640 * kFixedOne);
    EXPECT_EQ(out[1], 480 * kFixedOne);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), FixtureName("parse_crlf.qdf") + " の定義行 #GWS の引数の個数が不正.");

    std::string strings[3] = {"x", "x", "x"};
    m_File.SelectKey("$STR");
    EXPECT_EQ(m_File.GetStrings(strings, 3), -1);
    EXPECT_EQ(strings[2], "");
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), FixtureName("parse_crlf.qdf") + " の定義行 $STR の引数の個数が不正.");
}

// A key that is absent returns 1 and writes 0 to the first slot only, without logging. Asking for
// no values returns 0.
TEST_F(DefinitionGetters, AbsentKeyGivesOneAndZeroWithoutALogLine)
{
    g_ErrorLog.Write("before");
    QFixed out[2] = {7, 7};
    m_File.SelectKey("#NOPE");
    EXPECT_EQ(m_File.GetNumbers(out, 2), 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 7);
    EXPECT_EQ(m_File.GetNumbers(out, 0), 0);
    m_File.SelectKey("$GWS");   // the sigil is part of the key
    EXPECT_EQ(m_File.GetNumbers(out, 1), 1);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "before");
}

// Trace over 640, 480, 0, 0: take 1 gives 640; take 2 gives 480 and 0; take 2 finds one left and
// returns -1; take 1 finds none and returns 1.
TEST_F(DefinitionGetters, SurplusValuesStayForTheNextCall)
{
    QFixed out[2] = {};
    m_File.SelectKey("#WIN");   // 640, 480, 0, 0
    EXPECT_EQ(m_File.GetNumbers(out, 1), 0);
    EXPECT_EQ(out[0], 640 * kFixedOne);
    EXPECT_EQ(m_File.GetNumbers(out, 2), 0);
    EXPECT_EQ(out[0], 480 * kFixedOne);
    EXPECT_EQ(m_File.GetNumbers(out, 2), -1);   // one value left
    EXPECT_EQ(m_File.GetNumbers(out, 1), 1);    // none left

    m_File.SelectKey("#WIN");   // selecting again starts from the first value
    QFixed first = 0;
    EXPECT_TRUE(m_File.NextNumber(first, -1));
    EXPECT_EQ(first, 640 * kFixedOne);
}

// GetNumber and GetString select the key and read its first value. When a read fails they write
// the default and return false, and a key holding strings gives no numbers.
TEST_F(DefinitionGetters, OneByOneGettersUseTheirDefaults)
{
    QFixed number = 0;
    EXPECT_TRUE(m_File.GetNumber("#ABC", number, -1));
    EXPECT_EQ(number, kFixedOne);
    EXPECT_FALSE(m_File.GetNumber("#XYZ", number, -5));
    EXPECT_EQ(number, -5);
    EXPECT_FALSE(m_File.GetNumber("$STR", number, -6));   // a string key has no numbers
    EXPECT_EQ(number, -6);

    std::string text;
    EXPECT_TRUE(m_File.GetString("$STR", text, "d"));
    EXPECT_EQ(text, "a");
    EXPECT_TRUE(m_File.NextString(text, "d"));
    EXPECT_EQ(text, "b");
    EXPECT_FALSE(m_File.NextString(text, "d"));
    EXPECT_EQ(text, "d");
}

// The copy gets the lines, the name and the labels, and its m_ExecLine comes from the start
// argument. It has no key selected, and reading on the copy does not move the source's cursor,
// which goes on to 480.
TEST(ScriptFileCopy, CopiesShareContentButNotTheReadCursor)
{
    QScriptFile source;
    ASSERT_TRUE(source.Load(FixtureName("parse_crlf.qdf"), -1));
    source.SelectKey("#WIN");
    QFixed value = 0;
    source.NextNumber(value, 0);

    QScriptFile copy;
    copy.CopyFrom(source, 3);
    EXPECT_EQ(copy.GetLineCount(), source.GetLineCount());
    EXPECT_EQ(copy.GetFileName(), source.GetFileName());
    EXPECT_EQ(copy.m_ExecLine, 3);
    EXPECT_EQ(copy.FindLabel(":1"), 2);
    EXPECT_FALSE(copy.NextNumber(value, -1));   // no key selected in the copy

    source.NextNumber(value, 0);
    EXPECT_EQ(value, 480 * kFixedOne);

    // The start argument 8 equals the line count, so the copy is marked as ended.
    copy.CopyFrom(source, 8);
    EXPECT_TRUE(copy.m_IsEnd);
}

}  // namespace

namespace {

// An open quote, a zero byte inside a line, an unterminated string argument and a last
// line that stops after a lead byte without its CR LF.
TEST(ScriptFileLoad, DamagedFileLoadsWhatItCan)
{
    // The unclosed string keeps its text up to the cut lead byte. The "#NUM" line stops at its
    // zero byte, so it gives one value, 0, and then no more.
    QScriptFile file;
    ASSERT_TRUE(file.Load(FixtureName("damaged.qdf"), -1));
    std::string text;
    EXPECT_TRUE(file.GetString("$STR", text, ""));
    EXPECT_EQ(text, "ab\x95");
    QFixed number = -1;
    EXPECT_TRUE(file.GetNumber("#NUM", number, -1));   // the line ends at its zero byte
    EXPECT_EQ(number, 0);
    EXPECT_FALSE(file.NextNumber(number, -1));
    ASSERT_EQ(file.GetLineCount(), 3);
    EXPECT_EQ(file.GetLineText(0), "@CIP \"x");
    EXPECT_EQ(file.GetLineText(1), "end text");
    EXPECT_EQ(file.GetLineText(2), ":A\x95");
    EXPECT_EQ(file.FindLabel(":A\x95"), 2);
}

}  // namespace
