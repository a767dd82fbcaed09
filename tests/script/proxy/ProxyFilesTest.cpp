/*
 * Tests QProxyFiles, the table of in-memory files whose names begin with a colon, and
 * QProxyReader, which reads them line by line. The cases cover adding and refilling files,
 * appending lines, formatted lines cut to 1024 bytes, and reader return codes. They also cover
 * saving the table into a QSerialize group "FPX" and loading it back, including counts that
 * disagree with the stored entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/serialize/QSerialize.h"
#include "script/proxy/QProxyFiles.h"
#include "script/proxy/QProxyReader.h"

namespace {

TEST(ProxyFiles, AddFileNamesAndIndices)
{
    QProxyFiles files;
    // An empty name gives -1 and a name without the leading colon gives -2; neither marks the
    // table as modified.
    EXPECT_EQ(files.AddFile(""), -1);
    EXPECT_EQ(files.AddFile("BackCG.qan"), -2);
    EXPECT_FALSE(files.IsModified());

    // The first added file follows the eight built-in ones, at index 8.
    const std::int32_t index = files.AddFile(":BackCG.qan");
    EXPECT_EQ(index, 8);
    EXPECT_TRUE(files.IsModified());
    files.AppendLine(index, "#A=1");
    EXPECT_EQ(files.AddFile(":BACKCG.QAN"), index);   // same file, emptied
    EXPECT_TRUE(files.GetFile(index).Lines.empty());
    EXPECT_EQ(files.GetFile(index).FileName, ":backcg.qan");
    EXPECT_EQ(files.AddFile(":Default.qsn"), 1);      // a built-in file can be refilled too
    EXPECT_TRUE(files.GetFile(1).Lines.empty());
}

TEST(ProxyFiles, AppendAndFormatLines)
{
    QProxyFiles files;
    const std::int32_t index = files.AddFile(":gen.qdf");
    // Lines aimed at unknown indices are dropped and do not change the table.
    files.AppendLine(-1, "x");
    files.AppendLine(99, "x");
    files.AddLine(99, "%d", 1);
    files.AddLine(index, "#BLK=%d,%d", 3, -4);
    files.AddLine(index, "$MSG=\"%s\"", "100%s");   // outside text stays an argument
    // A 2000-byte formatted line is cut to 1024 bytes.
    files.AddLine(index, "%s", std::string(2000, 'z').c_str());
    const auto& lines = files.GetFile(index).Lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "#BLK=3,-4");
    EXPECT_EQ(lines[1], "$MSG=\"100%s\"");
    EXPECT_EQ(lines[2], std::string(1024, 'z'));
}

TEST(ProxyReader, OpenCodes)
{
    QProxyReader reader;
    // Open returns 0 on success, 7 for a colon name that is not in the table, -1 for an empty
    // name, and some other nonzero code for a missing host file.
    EXPECT_EQ(reader.Open(":default.QSN"), 0);
    EXPECT_EQ(reader.Open(":nope"), 7);
    EXPECT_EQ(reader.Open(""), -1);
    EXPECT_NE(reader.Open("no such folder\\no such file.qsn"), 0);
}

TEST(ProxyReader, ReturnsStoredLinesWholeAndRefusesLongOnes)
{
    const std::int32_t index = g_ProxyFiles.AddFile(":reader.qsn");
    g_ProxyFiles.AppendLine(index, "a\r\nb");
    g_ProxyFiles.AppendLine(index, "12345");
    g_ProxyFiles.AppendLine(index, "1234");

    QProxyReader reader;
    ASSERT_EQ(reader.Open(":READER.qsn"), 0);
    char buffer[6];
    // A stored line comes back whole, with its embedded CR LF.
    ASSERT_EQ(reader.ReadLine(buffer, 6), 0);
    EXPECT_EQ(std::string(buffer), "a\r\nb");
    EXPECT_EQ(reader.ReadLine(buffer, 5), 2);   // 5 bytes need 6 with the terminator
    // The refused line was not consumed, so a large enough buffer receives it next.
    ASSERT_EQ(reader.ReadLine(buffer, 6), 0);
    EXPECT_EQ(std::string(buffer), "12345");
    ASSERT_EQ(reader.ReadLine(buffer, 6), 0);
    // After the last line, ReadLine returns 1.
    EXPECT_EQ(reader.ReadLine(buffer, 6), 1);
    reader.Close();
}

std::vector<QProxyFile> Table(const QProxyFiles& files)
{
    // Copies every entry so that whole tables can be compared with EXPECT_EQ.
    std::vector<QProxyFile> table;
    for (std::int32_t i = 0; i < files.GetFileCount(); ++i)
        table.push_back(files.GetFile(i));
    return table;
}

TEST(ProxyFilesSave, NothingAddedSavesOnlyACountOfZero)
{
    QProxyFiles unchanged;
    QSerialize store;
    unchanged.Save(store);

    QProxyFiles target;
    target.AddFile(":kept.qdf");
    const auto before = Table(target);
    // An unmodified table saves only a zero count, and loading that leaves the target's own entry
    // in place.
    target.Load(store);
    EXPECT_EQ(Table(target), before);
    EXPECT_TRUE(target.IsModified());   // its own AddFile, not the load
}

TEST(ProxyFilesSave, RoundTripReplacesTheTableAndMarksItModified)
{
    QProxyFiles source;
    const std::int32_t a = source.AddFile(":Stage.qdf");
    source.AppendLine(a, "#BLK=1,2");
    source.AppendLine(a, "");
    source.AddFile(":empty.qan");
    source.AddFile(":second.qdf");
    QSerialize store;
    source.Save(store);

    QProxyFiles target;   // fewer files than saved: the table grows to 11
    target.Load(store);
    // Load replaces the whole table, built-in files included, with the saved one and marks it
    // modified.
    EXPECT_EQ(Table(target), Table(source));
    EXPECT_TRUE(target.IsModified());

    QSerialize again;
    target.Save(again);   // a restored table is saved again
    QProxyFiles third;
    third.AddFile(":a");
    third.Load(again);
    EXPECT_EQ(Table(third), Table(source));
}

TEST(ProxyFilesSave, LoadingFewerFilesDropsTheLastOnes)
{
    QProxyFiles source;
    source.AddFile(":one.qdf");
    QSerialize store;
    source.Save(store);

    QProxyFiles target;
    for (int i = 0; i < 5; ++i)
        target.AddFile(":extra" + std::to_string(i));
    // Eight built-ins plus five extras make thirteen entries; the load leaves exactly the nine
    // that were saved.
    target.Load(store);
    EXPECT_EQ(Table(target), Table(source));
}

TEST(ProxyFilesSave, DamagedCountsReadOnlyWhatTheGroupHolds)
{
    // Counts far above, or just above, the single stored entry make Load read only what is
    // present, so the table ends up holding just that one file.
    for (const std::uint32_t count : {0xFFFFFFFFu, 3u}) {
        SCOPED_TRACE(count);
        QSerialize store;
        store.SetSaveMode(true);
        store.Start("FPX");
        std::uint32_t n = count;
        store.Set(n, "m_Proxy.size()");
        std::string name = ":only.qdf";
        std::vector<std::string> lines = {"#A=1"};
        store.Set(name, "");
        store.Set(&lines, "");
        store.End();

        QProxyFiles target;
        target.Load(store);
        ASSERT_EQ(target.GetFileCount(), 1);
        EXPECT_EQ(target.GetFile(0).FileName, ":only.qdf");
        EXPECT_EQ(target.GetFile(0).Lines, lines);
    }

    QSerialize missing;   // no "FPX" group at all
    QProxyFiles untouched;
    untouched.Load(missing);
    // Without an FPX group, Load leaves the eight built-in files in place.
    EXPECT_EQ(untouched.GetFileCount(), 8);
}

}  // namespace
