/*
 * Tests QDataFileReader, which picks a numbered array (a "#DTn" or "$DTn" line) out of a data file
 * and hands out its values one at a time, and whose ReadArray turns the characters of '>' rows
 * into values through a "$DVL" character list and a "#DVN" value list. Files come either from the
 * fixture folder, as engine paths, or from in-memory files registered with g_ProxyFiles. Select
 * takes a file name and an array number, and an empty name keeps the file already held. Numbers
 * and Strings read the selected array until it runs out. The tests also check the debug window
 * lines and the error log that a bad file produces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/debug/DebugLineCapture.h"
#include "foundation/log/ErrorLog.h"
#include "platform/fs/HostPath.h"
#include "script/data/QDataFileReader.h"
#include "script/proxy/QProxyFiles.h"

namespace {


// Joins the host fixture folder and the name with '/', then converts the result to the engine's
// path form so the reader sees a path like a game would give.
std::string Fixture(const char* name)
{
    std::string engine;
    HostToEnginePath(std::string(QLS_TEST_FIXTURES) + "/" + name, engine);
    return engine;
}

// Adds each line to the in-memory file under this name and returns the name, so a call can be
// passed straight to Select or ReadArray.
std::string MemoryFile(const std::string& name, const std::vector<std::string>& lines)
{
    const std::int32_t index = g_ProxyFiles.AddFile(name);
    for (const std::string& line : lines)
        g_ProxyFiles.AppendLine(index, line);
    return name;
}

std::vector<QFixed> Numbers(QDataFileReader& reader)
{
    std::vector<QFixed> values;
    // Starts at -1 so the check below proves that the call which found no more values wrote 0,
    // rather than leaving the old value in place.
    QFixed value = -1;
    while (reader.NextNumber(value))
        values.push_back(value);
    EXPECT_EQ(value, 0);
    return values;
}

std::vector<std::string> Strings(QDataFileReader& reader)
{
    std::vector<std::string> values;
    // Same as Numbers: the "?" start proves that the last, failing NextString wrote an empty
    // string.
    std::string value = "?";
    while (reader.NextString(value))
        values.push_back(value);
    EXPECT_EQ(value, "");
    return values;
}

TEST(DataFileReader, ALineTooLongEndsTheFileWithAReport)
{
    // The arrays before the line stay; those after it are gone, and the debug window says why.
    CDebugLineCapture capture;
    QDataFileReader reader;
    const std::string fits = "$DT5=\"" + std::string(99991, 'z') + "\"";   // 99,998 bytes
    reader.Select(MemoryFile(":cut.qdt", {"#DT0=1,2", fits + " ", "#DT1=3"}), 0);
    // Array 0 comes before the long line, so both of its values survive, as 1 and 2 at fixed-point
    // scale.
    EXPECT_EQ(Numbers(reader), (std::vector<QFixed>{kFixedOne, 2 * kFixedOne}));
    // Array 1 sits after the cut line, so nothing of it was loaded.
    reader.Select("", 1);
    EXPECT_TRUE(Numbers(reader).empty());
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{"【エラー】 :cut.qdt の 2 行目が長すぎます(99998 バイトまで). "
                                                       "この行から後は読み込みません."});
    capture.Clear();
    // Without the trailing blank the same line fits exactly, so "#DT1" after it is read and no
    // report is written.
    reader.Select(MemoryFile(":cut.qdt", {"#DT0=1,2", fits, "#DT1=3"}), 1);
    EXPECT_EQ(Numbers(reader), std::vector<QFixed>{3 * kFixedOne});
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(DataFileReader, SelectsArraysByNumber)
{
    QDataFileReader reader;
    reader.Select(Fixture("values.qdt"), 0);
    // 250000000 is 2.5 at the eight decimal places that kFixedOne stands for here.
    EXPECT_EQ(Numbers(reader), (std::vector<QFixed>{kFixedOne, 250000000, -3 * kFixedOne}));
    reader.Select("", 5);   // an empty name keeps the file
    EXPECT_EQ(Strings(reader), (std::vector<std::string>{"x", "y"}));
    reader.Select("", 1);
    EXPECT_EQ(Numbers(reader), (std::vector<QFixed>{7 * kFixedOne}));
    // Array 4 gives no numbers at all, so the list comes back empty rather than failing.
    reader.Select("", 4);
    EXPECT_TRUE(Numbers(reader).empty());
    reader.Select("", 0);   // selecting again starts over
    EXPECT_EQ(Numbers(reader).size(), 3u);

    reader.Select(Fixture("values.qdt"), 10);   // a fresh load with no array selected
    EXPECT_TRUE(Numbers(reader).empty());
    EXPECT_TRUE(Strings(reader).empty());
    // A file that does not exist leaves the reader with nothing to give; the read ends empty
    // instead of failing.
    reader.Select(Fixture("missing.qdt"), 0);
    EXPECT_TRUE(Numbers(reader).empty());
}

TEST(DataFileReader, ArrayRowsMapCharactersToValues)
{
    QDataFileReader reader;
    std::vector<QFixed> values = {99};
    // "$DVL" lists the characters a, b and c, and "#DVN" gives them the values 1 and 2 in that
    // order. So the row ">ab" reads as 1, 2. The 99 already in values shows that ReadArray
    // replaces the vector rather than adding to it.
    const std::string name = MemoryFile(":simple.qar", {"$DVL=\"a\",\"b\",\"c\"", "#DVN=1,2", ">ab", "@CED"});
    reader.ReadArray(name, values);
    EXPECT_EQ(values, (std::vector<QFixed>{kFixedOne, 2 * kFixedOne}));

    // Clears the last message so the check below sees only what this read logs.
    g_ErrorLog.Write("");
    reader.ReadArray(MemoryFile(":simple.qar", {"$DVL=\"a\",\"b\",\"c\"", "#DVN=1,2", ">cxa"}), values);
    EXPECT_EQ(values, (std::vector<QFixed>{0, kFixedOne}));   // c has no value; x is unknown
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), ":simple.qarに定義されていない配列文字があった.");
}

TEST(DataFileReader, JoinedRowsAndDoubleByteCharacters)
{
    QDataFileReader reader;
    std::vector<QFixed> values;
    g_ErrorLog.Write("");
    // The fixture joins two rows and mixes in double-byte characters; the comment below traces
    // which of them count.
    reader.ReadArray(Fixture("chars.qar"), values);
    // ">a表壁b" joins ">czア": its '>', the 'z' and the full-width 'ア' (83 41, whose
    // trail byte is 'A') are unknown; "#DVN" collects 1,2,3,4 and 9, so 'A' has 0.
    EXPECT_EQ(values, (std::vector<QFixed>{kFixedOne, 3 * kFixedOne, 4 * kFixedOne, 2 * kFixedOne, 9 * kFixedOne, 2 * kFixedOne, 0}));
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), Fixture("chars.qar") + "に定義されていない配列文字があった.");

    reader.Select("", 0);   // the array file is now the file held
    EXPECT_TRUE(Numbers(reader).empty());
}

TEST(DataFileReader, LongRowsAndACutOffLeadByte)
{
    QDataFileReader reader;
    std::vector<QFixed> values;
    // One row of 1501 characters, far longer than a short buffer, which must still come through
    // whole.
    const std::string longRow = ">" + std::string(1500, 'a') + "b";
    reader.ReadArray(MemoryFile(":long.qar", {"$DVL=\"a\",\"b\"", "#DVN=1,2", longRow, "@CED", ">a\x95"}), values);
    // 1500 'a's, the 'b', and the 'a' of the row after "@CED". That row is still read, and its
    // lead byte, cut off at the end of the line, adds no value.
    ASSERT_EQ(values.size(), 1502u);
    EXPECT_EQ(values[1500], 2 * kFixedOne);
    EXPECT_EQ(values[1501], kFixedOne);
}

}  // namespace
