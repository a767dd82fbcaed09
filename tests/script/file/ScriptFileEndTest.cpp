// A file read while the play is ending (the game core's answer, here a stand-in's): the reading of
// its lines and of its keys stops where it is, a line of a key is read whole or not at all, and a
// script cut short keeps the read marks of its whole self.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/files/DataFile.h"
#include "foundation/log/ErrorLog.h"
#include "platform/dialog/MessageBox.h"
#include "script/file/QScriptFile.h"
#include "script/passed/QPassedLine.h"
#include "support/FakeSystemCore.h"
#include "support/ScopedThreadEndCheck.h"
#include "support/TempFolder.h"

namespace {

constexpr int kLines = 10000;

// The play is ending from the given question on.
class CEndingCore : public CFakeSystemCore {
public:
    explicit CEndingCore(int endFrom) : m_EndFrom(endFrom) {}
    bool IsEndAsked() override { return ++m_Asked >= m_EndFrom; }

    int m_EndFrom;
    int m_Asked = 0;
};

// kLines lines of "#NUM" with two values each (the line's number twice).
std::string NumberLines()
{
    std::string text;
    for (int i = 0; i < kLines; ++i)
        text += "#NUM = " + std::to_string(i) + ", " + std::to_string(i) + "\r\n";
    return text;
}

// The whole lines of "#NUM" the file gives, each checked to be whole. The count stops at the
// first torn line, and one past kLines for a file that gives more lines than it has.
int CountNumberLines(QScriptFile& file)
{
    file.SelectKey("#NUM");
    int count = 0;
    for (QFixed line[2]; count <= kLines && file.GetNumbers(line, 2) == 0; ++count) {
        if (line[0] != line[1]) {
            ADD_FAILURE() << "line " << count << " reads " << line[0] << ", " << line[1];
            break;
        }
    }
    return count;
}

TEST(ScriptFileEnd, ALoadStopsReadingItsLinesOnceThePlayIsEnding)
{
    CTempFolder folder;
    folder.Write("big.qdf", NumberLines());
    const struct {
        const char* name;
        int endFrom;
        bool whole;
    } cases[] = {{"going on", 1 << 30, true}, {"ending", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QScriptFile file;
        {
            CEndingCore core(c.endFrom);
            EXPECT_TRUE(file.Load(folder.Engine("big.qdf"), -1));
        }
        EXPECT_EQ(file.IsCutShort(), !c.whole);
        // Read after the load, with no one ending: only what the load kept is there.
        const int lines = CountNumberLines(file);
        if (c.whole)
            EXPECT_EQ(lines, kLines);
        else
            EXPECT_LT(lines, kLines / 10);
    }
}

TEST(ScriptFileEnd, AFileOfMoreThanABlockIsCutShortNotMissingWhenItsReadStopsForTheEnd)
{
    // A short script followed by two and a half blocks of nothing.
    CTempFolder folder;
    folder.Write("big.qsn", "@CWT 10\r\n");
    std::filesystem::resize_file(folder.Host("big.qsn"), CDataFile::kEndAskBlock * 5 / 2);
    for (const bool ending : {false, true}) {
        SCOPED_TRACE(ending ? "ending" : "going on");
        CScopedThreadEndCheck check(ending ? 1 : 0);
        QScriptFile file;
        EXPECT_TRUE(file.Load(folder.Engine("big.qsn"), -1));
        EXPECT_EQ(file.IsCutShort(), ending);
        // Ending: the read stops before taking memory, and the load asks why it failed.
        EXPECT_EQ(check.Looks(), ending ? 2 : 3);
        EXPECT_EQ(file.GetLineCount() >= 1, !ending);
    }
    // A missing file is missing, ending or not.
    CScopedThreadEndCheck ending(1);
    QScriptFile missing;
    EXPECT_FALSE(missing.Load(folder.Engine("none.qsn"), -1));
}

TEST(ScriptFileEnd, AKeyReadsAsIfItHadNoMoreValuesOnceThePlayIsEnding)
{
    CTempFolder folder;
    folder.Write("big.qdf", NumberLines());
    QScriptFile file;
    ASSERT_TRUE(file.Load(folder.Engine("big.qdf"), -1));
    g_ErrorLog.Write("before");
    CEndingCore core(1);
    // A line at a time: never cut inside a line, so no line reads as one of too few values.
    EXPECT_LT(CountNumberLines(file), kLines / 10);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "before");
    // A value at a time: the one that stops has the default. The reads stop at the bound the
    // values must stay under, so that a key that reads on for ever fails here.
    file.SelectKey("#NUM");
    int values = 0;
    QFixed number = 5;
    while (values < kLines / 10 && file.NextNumber(number, -1))
        ++values;
    EXPECT_LT(values, kLines / 10);
    EXPECT_EQ(number, -1);
}

// A script saved in UTF-8 that the end cuts short is not judged: no box, no line, while the play
// ends. Loaded whole, the same file is.
TEST(ScriptFileEnd, AScriptCutShortByTheEndGetsNoEncodingBox)
{
    CTempFolder folder;
    std::string script;
    for (int i = 0; i < kLines; ++i)
        script += "\xE3\x81\x82#\r\n";  // "あ#" in UTF-8, which code page 932 cannot read
    folder.Write("utf8.qsn", script);
    int boxes = 0;
    MessageBoxResponder previous = SetMessageBoxResponder([&](const CMessageBoxRequest&) {
        ++boxes;
        return kAnswerOk;
    });
    for (const bool ending : {true, false}) {
        SCOPED_TRACE(ending ? "ending" : "going on");
        CEndingCore core(ending ? 1 : 1 << 30);
        testing::internal::CaptureStderr();
        QScriptFile file;
        EXPECT_TRUE(file.Load(folder.Engine("utf8.qsn"), -1));
        const std::string terminal = testing::internal::GetCapturedStderr();
        EXPECT_EQ(file.IsCutShort(), ending);
        EXPECT_GT(file.GetLineCount(), 0) << "the lines before the end were read";
        EXPECT_EQ(terminal.find("UTF-8") == std::string::npos, ending) << terminal;
        if (ending) {
            EXPECT_EQ(boxes, 0);
        }
    }
    SetMessageBoxResponder(previous);
}

TEST(ScriptFileEnd, AScriptCutShortKeepsTheReadMarksOfItsWholeSelf)
{
    CTempFolder folder;
    std::string script;
    for (int i = 0; i < kLines; ++i)
        script += "@CFM\r\n";
    folder.Write("long.qsn", script);
    QPassedLine record;
    const int index = record.AddFile(folder.Engine("long.qsn"), kLines);
    record.SetPassed(index, 0);
    {
        CEndingCore core(1);
        QScriptFile file;
        EXPECT_TRUE(file.Load(folder.Engine("long.qsn"), -1));
        EXPECT_LT(file.GetLineCount(), kLines);
        EXPECT_EQ(file.m_PassedIndex, -1);
    }
    EXPECT_TRUE(record.IsPassed(index, 0));
    // Loaded whole, it is the same script and finds its marks.
    QScriptFile file;
    EXPECT_TRUE(file.Load(folder.Engine("long.qsn"), -1));
    EXPECT_EQ(file.m_PassedIndex, index);
    EXPECT_TRUE(record.IsPassed(index, 0));
}

} // namespace
