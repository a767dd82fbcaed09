#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/FifoWatchdog.h"
#include "support/TempFolder.h"
#include "tools/blocktuner/lines/LineFile.h"
#include "tools/blocktuner/lines/ProjectLines.h"

namespace {

TEST(ProjectLinesText, CsvFields)
{
    struct Case {
        const char* value;
        int n;
        const char* field;
    } const cases[] = {
        {"5,15,80", 0, "5"},     {"5,15,80", 1, "15"},    {"5,15,80", 2, "80"}, {"5,15,80", 3, ""},
        {"5,15\r\n", 1, "15"},   {"5,15\n", 1, "15"},     {"5,15\r\n", 2, ""},  {" 5, 15 ,", 1, " 15 "},
        {" 5, 15 ,", 2, ""},     {"5,15", -1, ""},        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCsvField(c.value, c.n), c.field) << '"' << c.value << "\" n=" << c.n;
}

TEST(ProjectLinesText, KeyLines)
{
    struct Case {
        const char* line;
        const char* key;
        bool carries;
        const char* value;
    } const cases[] = {
        {"#GWS=800,600\r\n", "#GWS", true, "800,600\r\n"},
        {"#GWS = 800,600\r\n", "#GWS", false, ""},   // blanks are part of the name
        {"#GW=1", "#GWS", true, "1"},                // a name that is a prefix of the key
        {"#GWSX=1", "#GWS", false, ""},
        {"#gws=1", "#GWS", false, ""},               // case-sensitive
        {"#GWS=a=b", "#GWS", true, "a=b"},           // the first '=' splits
        {"=1\r\n", "#GWS", false, ""},               // an empty name carries no key
        {"#GWS\r\n", "#GWS", false, ""},
    };
    for (const Case& c : cases) {
        std::string value;
        EXPECT_EQ(MatchKey(c.line, c.key, &value), c.carries) << c.line;
        if (c.carries) {
            EXPECT_EQ(value, c.value) << c.line;
        }
    }
}

TEST(ProjectLinesText, QuoteAndUnquote)
{
    const std::string three = "a\"b";
    EXPECT_EQ(QuoteValue(three), "\"a\"\"b\"");
    EXPECT_EQ(UnquoteValue(QuoteValue(three)), three);
    EXPECT_EQ(QuoteValue(""), "\"\"");
    EXPECT_EQ(QuoteValue("x\r\n"), "\"x\"");
    EXPECT_EQ(QuoteValue("x\n"), "\"x\"");
    EXPECT_EQ(UnquoteValue("\""), "\"");
    EXPECT_EQ(UnquoteValue("\"x\"\r\n"), "x");
    EXPECT_EQ(UnquoteValue("\"\""), "");
    EXPECT_EQ(UnquoteValue("plain"), "plain");
    // Trail bytes of code page 932 are never '"': a kanji passes unchanged.
    EXPECT_EQ(UnquoteValue(QuoteValue("表\"示")), "表\"示");
}

// A CR LF file: a comment, a key twice, a 600-byte line, a line with only LF, a blank line
// and a last line without a line break.
class ProjectLinesFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Long = "$GAB=\"" + std::string(591, 'x') + "\"\r\n";
        ASSERT_EQ(m_Long.size(), 600u);
        m_Lines = {"; settings\r\n", "#UDN=5,15,80,15,80\r\n", m_Long, "#GWS=800,600\r\n", "#GW=1\n",
                   "\r\n",           "#UDN=7,7,7,7,7\r\n",     "#UPM=0\r\n", "$GCP=\"Block\""};
        Put(m_Lines);
    }
    void TearDown() override { SetLineFileFaultForTest(QLineFileFault::kNone); }

    void Put(const std::vector<std::string>& lines) const
    {
        std::string bytes;
        for (const std::string& line : lines)
            bytes += line;
        m_Folder.Write("Game.qls", bytes);
    }
    std::string Expected(const std::vector<std::string>& lines) const
    {
        std::string bytes;
        for (const std::string& line : lines)
            bytes += line;
        return bytes;
    }
    std::string Path() const { return m_Folder.Host("Game.qls"); }
    std::string Bytes() const { return m_Folder.Read("Game.qls"); }

    CTempFolder m_Folder;
    std::string m_Long;
    std::vector<std::string> m_Lines;
};

TEST_F(ProjectLinesFile, ReadsTheFirstLineCarryingTheKey)
{
    std::string value;
    ASSERT_TRUE(ReadValueKey(Path(), "#UDN", value));
    EXPECT_EQ(value, "5,15,80,15,80");
    ASSERT_TRUE(ReadValueKey(Path(), "#UPM", value));
    EXPECT_EQ(value, "0");   // CR LF removed as one line break
    ASSERT_TRUE(ReadStringKey(Path(), "$GCP", value));
    EXPECT_EQ(value, "Block");
    EXPECT_FALSE(ReadValueKey(Path(), "#UBS", value));

    std::vector<std::string> about = {"stale"};
    ReadLinesKey(Path(), "$GAB", about);
    EXPECT_EQ(about, std::vector<std::string>{std::string(591, 'x')});
    ReadLinesKey("", "$GAB", about);   // an empty path leaves the list as it was
    EXPECT_EQ(about.size(), 1u);
}

TEST_F(ProjectLinesFile, ReplacingALineKeepsEveryOtherLineByteForByte)
{
    ASSERT_TRUE(WriteValueKey(Path(), "#GWS", "640,480"));
    std::vector<std::string> expected = m_Lines;
    expected[3] = "#GWS=640,480\r\n";
    EXPECT_EQ(Bytes(), Expected(expected));   // the 600-byte line, the LF line and the last line unchanged

    ASSERT_TRUE(WriteValueKey(Path(), "#UDN", "1,2,3,4,5"));   // only the first of two
    expected[1] = "#UDN=1,2,3,4,5\r\n";
    EXPECT_EQ(Bytes(), Expected(expected));
}

TEST_F(ProjectLinesFile, DeletingAndRewritingAKeyTakesEveryLineCarryingIt)
{
    ASSERT_TRUE(DeleteKey(Path(), "#UDN"));
    EXPECT_EQ(Bytes(), Expected({"; settings\r\n", m_Long, "#GWS=800,600\r\n", "#GW=1\n", "\r\n", "#UPM=0\r\n",
                                 "$GCP=\"Block\""}));

    // The appended lines start on a line of their own after the last line's new line break.
    ASSERT_TRUE(WriteLinesKey(Path(), "$GAB", {"one", "t\"wo"}));
    EXPECT_EQ(Bytes(), Expected({"; settings\r\n", "#GWS=800,600\r\n", "#GW=1\n", "\r\n", "#UPM=0\r\n",
                                 "$GCP=\"Block\"\r\n", "$GAB=\"one\"\r\n", "$GAB=\"t\"\"wo\"\r\n"}));
}

TEST_F(ProjectLinesFile, AKeyWithBlanksBeforeItsEqualsSignIsNotFound)
{
    Put({"#GWS = 800,600\r\n"});
    std::string value;
    EXPECT_FALSE(ReadValueKey(Path(), "#GWS", value));
    ASSERT_TRUE(WriteValueKey(Path(), "#GWS", "640,480"));
    EXPECT_EQ(Bytes(), "#GWS = 800,600\r\n#GWS=640,480\r\n");
}

TEST_F(ProjectLinesFile, AMissingFileReadsAsNothingAndIsCreatedByTheFirstWrite)
{
    const std::string path = m_Folder.Host("New.qls");
    std::string value;
    EXPECT_FALSE(ReadValueKey(path, "#UDN", value));
    std::vector<std::string> about = {"stale"};
    ReadLinesKey(path, "$GAB", about);
    EXPECT_TRUE(about.empty());
    ASSERT_TRUE(WriteStringKey(path, "$GCP", "ブロック"));
    EXPECT_EQ(m_Folder.Read("New.qls"), "$GCP=\"ブロック\"\r\n");
}

TEST_F(ProjectLinesFile, LongLinesAreWrittenWholeUpToTheRuntimeLineLimit)
{
    const std::string longest(kMaxWrittenLineBytes - 5, '1');   // "#UDN=" + value = the limit
    ASSERT_TRUE(WriteValueKey(Path(), "#UDN", longest));
    std::string value;
    ASSERT_TRUE(ReadValueKey(Path(), "#UDN", value));
    EXPECT_EQ(value, longest);

    const std::string before = Bytes();
    EXPECT_FALSE(WriteValueKey(Path(), "#UDN", longest + "1"));
    EXPECT_FALSE(WriteStringKey(Path(), "$GCP", std::string(kMaxWrittenLineBytes, 'a')));
    EXPECT_FALSE(WriteLinesKey(Path(), "$GAB", {"short", std::string(kMaxWrittenLineBytes, 'a')}));
    EXPECT_EQ(Bytes(), before);
}

TEST_F(ProjectLinesFile, AFailingWriteLeavesTheFileIntact)
{
    const std::string before = Bytes();
    for (const QLineFileFault fault : {QLineFileFault::kRead, QLineFileFault::kOpen, QLineFileFault::kWrite,
                                       QLineFileFault::kClose, QLineFileFault::kRename}) {
        SetLineFileFaultForTest(fault);
        EXPECT_FALSE(WriteValueKey(Path(), "#GWS", "640,480")) << static_cast<int>(fault);
        EXPECT_FALSE(DeleteKey(Path(), "#UDN")) << static_cast<int>(fault);
        EXPECT_EQ(Bytes(), before) << static_cast<int>(fault);
        // No temporary file is left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Folder.Host()), {}), 1);
    }
}

TEST_F(ProjectLinesFile, AnUnreadableFileIsNotTreatedAsEmpty)
{
    SetLineFileFaultForTest(QLineFileFault::kRead);
    std::string value;
    EXPECT_FALSE(ReadValueKey(Path(), "#UDN", value));
    EXPECT_FALSE(WriteValueKey(Path(), "#UBS", "20,20"));
    SetLineFileFaultForTest(QLineFileFault::kNone);
    EXPECT_EQ(Bytes(), Expected(m_Lines));

    // A folder in the file's place cannot be read either.
    const std::string folder = m_Folder.Host("Folder.qls");
    std::filesystem::create_directory(folder);
    EXPECT_FALSE(WriteValueKey(folder, "#UBS", "20,20"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_FALSE(WriteValueKey("", "#UBS", "20,20"));
}

TEST_F(ProjectLinesFile, TheRewrittenFileKeepsItsPermissions)
{
    ASSERT_EQ(::chmod(Path().c_str(), 0640), 0);
    ASSERT_TRUE(WriteValueKey(Path(), "#UBS", "20,20"));
    struct stat info {};
    ASSERT_EQ(::stat(Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    std::string value;
    EXPECT_TRUE(ReadValueKey(Path(), "#UBS", value));
}

// A game folder received from someone else keeps its links: a Game.qls that is one gives way
// to the rewritten file, and what it leads to (outside the folder) is never written or made.
TEST_F(ProjectLinesFile, ALinkAtTheNameGivesWayAndItsTargetIsNeverWritten)
{
    enum class LinkedQls { Missing, Plain, LinkToFileOutside, DanglingLink, LinkToFolder };
    struct Case {
        const char* what;
        LinkedQls setup;
        bool written;
        std::string after;  // the folder's Game.qls once written
    };
    const std::string outside = m_Folder.Host("outside");
    std::filesystem::create_directory(outside);
    std::filesystem::create_directory(outside + "/folder");
    const std::string victim = outside + "/victim.txt";
    const std::string nowhere = outside + "/nowhere.qls";
    const std::string game = m_Folder.Host("game");
    std::filesystem::create_directory(game);
    const std::string qls = game + "/Game.qls";
    const Case cases[] = {
        {"nothing", LinkedQls::Missing, true, "#UBS=20,20\r\n"},
        {"a plain file", LinkedQls::Plain, true, "#GWS=800,600\r\n#UBS=20,20\r\n"},
        // Its lines are read through the link, and the new file in its place holds them.
        {"a link to a file outside", LinkedQls::LinkToFileOutside, true, "#GWS=800,600\r\n#UBS=20,20\r\n"},
        {"a link leading nowhere", LinkedQls::DanglingLink, true, "#UBS=20,20\r\n"},
        // Not read as a file, so not written either (the form refuses it at start).
        {"a link to a folder", LinkedQls::LinkToFolder, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Folder.Write("outside/victim.txt", "#GWS=800,600\r\n");
        switch (c.setup) {
        case LinkedQls::Missing: break;
        case LinkedQls::Plain: m_Folder.Write("game/Game.qls", "#GWS=800,600\r\n"); break;
        case LinkedQls::LinkToFileOutside: std::filesystem::create_symlink("../outside/victim.txt", qls); break;
        case LinkedQls::DanglingLink: std::filesystem::create_symlink("../outside/nowhere.qls", qls); break;
        case LinkedQls::LinkToFolder: std::filesystem::create_symlink("../outside/folder", qls); break;
        }
        EXPECT_EQ(WriteValueKey(qls, "#UBS", "20,20"), c.written);
        if (c.written) {
            EXPECT_FALSE(std::filesystem::is_symlink(qls));
            EXPECT_EQ(m_Folder.Read("game/Game.qls"), c.after);
        } else {
            EXPECT_TRUE(std::filesystem::is_symlink(qls));
        }
        EXPECT_EQ(m_Folder.Read("outside/victim.txt"), "#GWS=800,600\r\n");
        EXPECT_FALSE(std::filesystem::exists(nowhere));
        EXPECT_TRUE(std::filesystem::is_empty(outside + "/folder"));
        // No temporary file is left beside the name or beside the link's target.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(game), {}), 1);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside), {}), 2);
        std::filesystem::remove(qls);
    }
}

TEST_F(ProjectLinesFile, OnlyARegularFileOfAProjectFilesSizeIsReadOrWritten)
{
    struct Case {
        const char* what;
        std::string name;
    };
    // A FIFO without a writer, a link to a device that yields bytes without end, and a file
    // one byte over the bound (sparse: nothing of it is ever read).
    ASSERT_EQ(::mkfifo(m_Folder.Host("Fifo.qls").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", m_Folder.Host("Zero.qls"));
    m_Folder.Write("Huge.qls", "#UBS=20,20\r\n");
    std::filesystem::resize_file(m_Folder.Host("Huge.qls"), kMaxProjectFileBytes + 1);
    const Case cases[] = {{"a FIFO", "Fifo.qls"}, {"a link to /dev/zero", "Zero.qls"}, {"a huge file", "Huge.qls"}};
    for (const Case& c : cases) {
        const std::string path = m_Folder.Host(c.name);
        std::string value;
        bool read = true, written = true;
        const bool waited = WatchdogHadToFreeTheFifo(m_Folder.Host("Fifo.qls"), [&] {
            read = ReadValueKey(path, "#UBS", value);
            written = WriteValueKey(path, "#UBS", "30,30");
        });
        EXPECT_FALSE(waited) << c.what << ": the open waited";
        EXPECT_FALSE(read) << c.what;
        EXPECT_FALSE(written) << c.what;
    }
    // Nothing was written in their place.
    struct stat info {};
    ASSERT_EQ(::lstat(m_Folder.Host("Fifo.qls").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(std::filesystem::is_symlink(m_Folder.Host("Zero.qls")));
    EXPECT_EQ(std::filesystem::file_size(m_Folder.Host("Huge.qls")), kMaxProjectFileBytes + 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Folder.Host()), {}), 4);
}

}  // namespace
