// Files read from memory and from pack archives, and the reader's size limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EnginePath.h"
#include "foundation/debug/DebugLineCapture.h"
#include "script/file/QScriptFile.h"
#include "script/proxy/QProxyFiles.h"
#include "script/scope/QScope.h"
#include "support/TempFolder.h"

namespace {

// Fills the in-memory file name with lines and returns the name.
std::string SourceMemoryFile(const std::string& name, const std::vector<std::string>& lines)
{
    // Registers the name with g_ProxyFiles, appends each line in order and returns the name for
    // Load.
    const std::int32_t index = g_ProxyFiles.AddFile(name);
    for (const std::string& line : lines)
        g_ProxyFiles.AppendLine(index, line);
    return name;
}

// A built-in name is found whatever its case, keeps the spelling it was asked by, and has no
// folder. An unknown built-in name fails to load.
TEST(ScriptFileSources, BuiltInNamesIgnoreCaseAndHaveNoFolder)
{
    QScriptFile file;
    ASSERT_TRUE(file.Load(":default.QSN", -1));
    EXPECT_EQ(file.GetFileName(), ":default.QSN");
    EXPECT_EQ(file.GetFolder(), "");
    EXPECT_EQ(file.GetLineCount(), 2);
    EXPECT_FALSE(file.Load(":nope", -1));
}

// An in-memory line is taken as one line even when it holds CR LF.
TEST(ScriptFileSources, InMemoryLinesAreNeverSplit)
{
    QScriptFile file;
    ASSERT_TRUE(file.Load(SourceMemoryFile(":split.qsn", {"a\r\nb#", "@CED"}), -1));
    ASSERT_EQ(file.GetLineCount(), 2);
    EXPECT_EQ(file.GetLineText(0), "a\r\nb#");
}

TEST(ScriptFileSources, NumberLabels)
{
    QScriptFile file;
    // ":0" to ":999" are plain numbers. A letter and two digits count from 1000: each letter adds
    // 100, so ":A00" is 1000, ":B00" is 1100 and ":Z99" is 1000 + 25*100 + 99 = 3599.
    ASSERT_TRUE(file.Load(SourceMemoryFile(":labels.qan", {":0", ":7", ":42", ":999", ":A00", ":A99", ":B00", ":Z99", ":05"}), -1));
    struct Case {
        std::int32_t n;
        std::int32_t line;
    };
    // ":05" is not found for 5, 3600 is past ":Z99", and 1001 has no label.
    const Case cases[] = {{0, 0}, {7, 1}, {42, 2}, {999, 3}, {1000, 4}, {1099, 5}, {1100, 6},
                          {3599, 7}, {5, -1}, {3600, -1}, {-1, -1}, {1001, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(file.FindNumberLabel(c.n), c.line);
    }
}

TEST(ScriptFileSources, ALineTooLongForTheBufferEndsTheReadingWithAReport)
{
    // What follows the line is lost: the debug window names the file and the line every time,
    // the terminal the first time in a run. A file on disk is named as it is spelt there.
    const std::string fits(99998, 'x');
    const std::string tooLong(99999, 'y');
    CTempFolder folder;
    // The file is written as "Long.qsn" but loaded as "long.QSN", so the report must show the
    // spelling on disk.
    folder.Write("Long.qsn", "@CED\r\n" + fits + "\r\n#\r\n" + tooLong + "\r\n@CED\r\n");
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {SourceMemoryFile(":long.qsn", {"@CED", fits, "#", tooLong, "@CED"}), ":long.qsn"},
        {folder.Engine("long.QSN"), folder.Host("Long.qsn")},
    };
    // Lets the terminal report appear in this test even if an earlier test already wrote one.
    ResetLongLineReportForTest();
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDebugLineCapture capture;
        QScriptFile file;
        EXPECT_TRUE(file.Load(c.name, -1));
        // "@CED" and the long-but-fitting line joined with "#"; the too-long line and everything
        // after it are gone.
        EXPECT_EQ(file.GetLineCount(), 2);
        EXPECT_EQ(file.GetLineText(1), fits + "#");
        EXPECT_EQ(capture.Lines(), std::vector<std::string>{"【エラー】 " + c.shown +
                                                           " の 4 行目が長すぎます(99998 バイトまで). "
                                                           "この行から後は読み込みません."});
    }
    // Two cases ran, yet the terminal holds only the first report, the one for the memory file.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              reinterpret_cast<const char*>(
                  u8"エラー: :long.qsn の 4 行目が長すぎます(99998 バイトまで). この行から後は読み込みません.\n"));
}

TEST(ScriptFileSources, LongTextRunsJoinWithoutLimit)
{
    // The three lines join to 180,001 characters, far beyond the per-line limit, which applies to
    // each source line and not to joined text.
    const std::string part(60000, 'k');
    QScriptFile file;
    ASSERT_TRUE(file.Load(SourceMemoryFile(":join.qsn", {part, part, part + "&"}), -1));
    ASSERT_EQ(file.GetLineCount(), 1);
    EXPECT_EQ(file.GetLineText(0).size(), 3 * part.size() + 1);
    EXPECT_EQ(file.GetSourceLine(0), 3);
}

TEST(ScriptFileSources, RefilledMemoryFileIsReadAnew)
{
    QScriptFile file;
    ASSERT_TRUE(file.Load(SourceMemoryFile(":again.qdf", {"#ABC=1"}), -1));
    // Filling the same name again replaces its lines, and the load sees only the new "#ABC=2,3".
    ASSERT_TRUE(file.Load(SourceMemoryFile(":again.qdf", {"#ABC=2,3"}), -1));
    QFixed values[2] = {};
    file.SelectKey("#ABC");
    EXPECT_EQ(file.GetNumbers(values, 2), 0);
    EXPECT_EQ(values[0], 200000000);
}

// A folder "game" shipped as "game.dat" in the oldest layout: one raw member.
void WritePackArchive(const std::filesystem::path& path, const std::string& member, const std::string& data)
{
    // A 12-byte header and one 40-byte entry. put32 writes 32-bit values little-endian. The header
    // holds an 8-byte tag and a member count of 1. The entry holds a 32-byte name, then the data
    // offset, 52 because the data follows the entry, then the data size.
    std::vector<char> bytes(12 + 40, 0);
    std::memcpy(bytes.data(), "quorpack", 8);
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int b = 0; b < 4; ++b)
            bytes[at + b] = static_cast<char>((v >> (8 * b)) & 0xFF);
    };
    put32(8, 1);
    std::memcpy(bytes.data() + 12, member.data(), member.size());
    put32(12 + 32, static_cast<std::uint32_t>(bytes.size()));
    put32(12 + 36, static_cast<std::uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The member is stored as START.QDF under game.dat, yet loading game\start.qdf finds it. Its parse
// must match the same bytes loaded from a plain folder.
TEST(ScriptFileSources, AScriptInAPackArchiveParsesLikeTheFileOnDisk)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(QLS_TEST_BINARY_DIR) / "script_file_pack";
    fs::remove_all(root);
    fs::create_directories(root / "disk");
    std::ifstream in(fs::path(QLS_TEST_FIXTURES) / "parse_crlf.qdf", std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(root / "disk" / "start.qdf", std::ios::binary) << data;
    WritePackArchive(root / "game.dat", "START.QDF", data);

    QScriptFile onDisk;
    QScriptFile packed;
    ASSERT_TRUE(onDisk.Load(EnginePathOf((root / "disk").string()) + "\\start.qdf", -1));
    ASSERT_TRUE(packed.Load(EnginePathOf(root.string()) + "\\game\\start.qdf", -1));
    ASSERT_EQ(packed.GetLineCount(), onDisk.GetLineCount());
    for (std::int32_t i = 0; i < onDisk.GetLineCount(); ++i) {
        EXPECT_EQ(packed.GetLineText(i), onDisk.GetLineText(i));
        EXPECT_EQ(packed.GetCommandId(i), onDisk.GetCommandId(i));
        EXPECT_EQ(packed.GetSourceLine(i), onDisk.GetSourceLine(i));
    }
    QFixed a[4] = {};
    QFixed b[4] = {};
    onDisk.SelectKey("#WIN");
    packed.SelectKey("#WIN");
    EXPECT_EQ(onDisk.GetNumbers(a, 4), 0);
    EXPECT_EQ(packed.GetNumbers(b, 4), 0);
    EXPECT_TRUE(std::equal(a, a + 4, b));
    // The folder of a packed script is the folder the archive stands for.
    EXPECT_EQ(packed.GetFolder(), EnginePathOf(root.string()) + "\\game\\");
    fs::remove_all(root);
}

}  // namespace

namespace {

// "#v" holds 41, so "#v+1" evaluates to 42. The quoted argument comes back with its opening quote
// and without its closing one.
TEST(ScriptFileSources, CommandArgumentsEvaluateOverTheGivenScope)
{
    const std::int32_t index = g_ProxyFiles.AddFile(":args.qsn");
    g_ProxyFiles.AppendLine(index, "@CIP 100, #v+1, \"t\"");
    QScriptFile file;
    ASSERT_TRUE(file.Load(":args.qsn", -1));
    QScope scope;
    scope.DefineWorld("#v", 1);
    scope.SetNumber(41 * 100000000LL, "#v", 0);
    file.EvaluateArguments(0, scope);
    ASSERT_EQ(file.Argument.size(), 3u);
    EXPECT_EQ(file.Argument[0].number, 100 * 100000000LL);
    EXPECT_EQ(file.Argument[1].number, 42 * 100000000LL);
    EXPECT_EQ(file.Argument[2].text, "\"t");
}

}  // namespace

namespace {

TEST(ScriptFileSources, TextJoinsAcrossEmptyLinesAndEndsAtALoneSigil)
{
    QScriptFile file;
    ASSERT_TRUE(file.Load(SourceMemoryFile(":join2.qsn", {"one", "", "#", "two", "$", ";note", "three?", "four&", "#X", "five"}), -1));
    ASSERT_EQ(file.GetLineCount(), 4);
    EXPECT_EQ(file.GetLineText(0), "one#");
    EXPECT_EQ(file.GetSourceLine(0), 3);
    EXPECT_EQ(file.GetLineText(1), "two$three?");
    EXPECT_EQ(file.GetSourceLine(1), 7);
    EXPECT_EQ(file.GetLineText(2), "four&");
    EXPECT_EQ(file.GetLineText(3), "five");   // "#X" has no '=' and is dropped
    EXPECT_EQ(file.GetSourceLine(3), 10);
}

}  // namespace
