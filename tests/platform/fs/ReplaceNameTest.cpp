// The tools' writes that replace a name itself: a link there gives way, its target is never
// written; what is no file or link is never replaced.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/fs/HostFile.h"
#include "platform/fs/HostPath.h"
#include "platform/fs/ReplaceName.h"
#include "support/FileSizeLimit.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder holding the folder the name is in ("game"), a file and a folder outside it.
class ReplaceNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = std::string(QLS_TEST_BINARY_DIR) + "/replacenameXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
        fs::create_directories(m_Dir + "/game");
        fs::create_directories(m_Dir + "/elsewhere");
        Put("victim.txt", "precious");
        ClearHostPathCache();
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    void Put(const std::string& relative, const std::string& content)
    {
        std::ofstream(m_Dir + "/" + relative, std::ios::binary) << content;
    }
    std::string Slurp(const std::string& relative)
    {
        std::ifstream in(m_Dir + "/" + relative, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string Engine(const std::string& relative)
    {
        std::string engine;
        EXPECT_TRUE(HostToEnginePath(m_Dir + "/" + relative, engine));
        return engine;
    }
    // Names in the game folder, the output among them.
    int EntriesInGame()
    {
        return static_cast<int>(std::distance(fs::directory_iterator(m_Dir + "/game"), {}));
    }

    std::string m_Dir;
};

// What may stand at the output's name, made in the game folder as "Out.bin".
enum class OutputSetup { Missing, Plain, LinkToFileOutside, DanglingLink, LinkToFolder, Folder, Fifo };

struct ReplaceNameCase {
    const char* what;
    OutputSetup setup;
    HostNameKind kind;
    bool replaced;
};

const ReplaceNameCase kReplaceNameCases[] = {
    {"nothing", OutputSetup::Missing, HostNameKind::Missing, true},
    {"a plain file", OutputSetup::Plain, HostNameKind::File, true},
    {"a link to a file outside", OutputSetup::LinkToFileOutside, HostNameKind::Link, true},
    {"a link leading nowhere", OutputSetup::DanglingLink, HostNameKind::Link, true},
    {"a link to a folder", OutputSetup::LinkToFolder, HostNameKind::Link, true},
    {"a folder", OutputSetup::Folder, HostNameKind::Folder, false},
    {"a FIFO", OutputSetup::Fifo, HostNameKind::Special, false},
};

TEST_F(ReplaceNameTest, TheNameItselfIsReplacedNeverWhatALinkThereLeadsTo)
{
    for (const ReplaceNameCase& c : kReplaceNameCases) {
        SCOPED_TRACE(c.what);
        const std::string out = m_Dir + "/game/Out.bin";
        Put("victim.txt", "precious");
        switch (c.setup) {
        case OutputSetup::Missing: break;
        case OutputSetup::Plain: Put("game/Out.bin", "old"); break;
        case OutputSetup::LinkToFileOutside: fs::create_symlink("../victim.txt", out); break;
        case OutputSetup::DanglingLink: fs::create_symlink("../made-by-link.txt", out); break;
        case OutputSetup::LinkToFolder: fs::create_symlink("../elsewhere", out); break;
        case OutputSetup::Folder: fs::create_directory(out); break;
        case OutputSetup::Fifo: ASSERT_EQ(::mkfifo(out.c_str(), 0644), 0); break;
        }
        ClearHostPathCache();
        // Found whatever its letter case, as the tools name their outputs.
        EXPECT_EQ(GetHostNameKind(Engine("game/OUT.BIN")), c.kind);

        errno = 0;
        // A name not there yet is made as it is spelt.
        const int result =
            ReplaceHostName(Engine(c.setup == OutputSetup::Missing ? "game/Out.bin" : "game/OUT.BIN"), "new", 3);
        if (c.replaced) {
            EXPECT_EQ(result, kHostWriteOk);
            EXPECT_EQ(GetHostNameKindAt(out), HostNameKind::File);
            EXPECT_EQ(Slurp("game/Out.bin"), "new");
        } else {
            EXPECT_EQ(result, kHostWriteOpenFailed);
            EXPECT_EQ(errno, c.setup == OutputSetup::Folder ? EISDIR : EINVAL);
            EXPECT_EQ(GetHostNameKindAt(out), c.kind);
        }
        // Nothing outside the folder was written or made, and no temporary file is left.
        EXPECT_EQ(Slurp("victim.txt"), "precious");
        EXPECT_FALSE(fs::exists(m_Dir + "/made-by-link.txt"));
        EXPECT_TRUE(fs::is_empty(m_Dir + "/elsewhere"));
        EXPECT_EQ(EntriesInGame(), 1);
        fs::remove_all(out);
    }
}

TEST_F(ReplaceNameTest, AFileKeepsItsPermissionsAndALinksTargetLendsNone)
{
    Put("game/Plain.bin", "old");
    ASSERT_EQ(::chmod((m_Dir + "/game/Plain.bin").c_str(), 0640), 0);
    ASSERT_EQ(::chmod((m_Dir + "/victim.txt").c_str(), 0604), 0);
    fs::create_symlink("../victim.txt", m_Dir + "/game/Link.bin");
    ClearHostPathCache();
    ASSERT_EQ(ReplaceHostNameAt(m_Dir + "/game/Plain.bin", "a", 1), kHostWriteOk);
    ASSERT_EQ(ReplaceHostNameAt(m_Dir + "/game/Link.bin", "b", 1), kHostWriteOk);

    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat plain {}, link {}, victim {};
    ASSERT_EQ(::lstat((m_Dir + "/game/Plain.bin").c_str(), &plain), 0);
    ASSERT_EQ(::lstat((m_Dir + "/game/Link.bin").c_str(), &link), 0);
    ASSERT_EQ(::stat((m_Dir + "/victim.txt").c_str(), &victim), 0);
    EXPECT_EQ(plain.st_mode & 07777, 0640u);
    EXPECT_TRUE(S_ISREG(link.st_mode));
    EXPECT_EQ(link.st_mode & 07777, 0666u & ~mask);
    EXPECT_EQ(victim.st_mode & 07777, 0604u);
}

TEST_F(ReplaceNameTest, AFailedStepLeavesTheNameAsItWasAndNoTemporaryFile)
{
    fs::create_symlink("../victim.txt", m_Dir + "/game/Out.bin");
    ClearHostPathCache();
    {
        // A full disk: the write fails part-way.
        CFileSizeLimit limit(4);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_EQ(ReplaceHostNameAt(m_Dir + "/game/Out.bin", "far more than four bytes", 24), kHostWriteWriteFailed);
    }
    EXPECT_TRUE(fs::is_symlink(m_Dir + "/game/Out.bin"));
    EXPECT_EQ(EntriesInGame(), 1);

    // Given up, or gone out of scope, before it replaced the name.
    for (const bool giveUp : {true, false}) {
        CHostNameReplacement file;
        ASSERT_TRUE(file.CreateAt(m_Dir + "/game/Out.bin"));
        ASSERT_TRUE(file.Write("x", 1));
        EXPECT_EQ(EntriesInGame(), 2);
        if (giveUp) {
            file.GiveUp();
            EXPECT_EQ(EntriesInGame(), 1);
        }
    }
    EXPECT_EQ(EntriesInGame(), 1);
    EXPECT_TRUE(fs::is_symlink(m_Dir + "/game/Out.bin"));
    EXPECT_EQ(Slurp("victim.txt"), "precious");

    // A folder put in the name's place while the new file was written is not replaced either.
    CHostNameReplacement file;
    ASSERT_TRUE(file.CreateAt(m_Dir + "/game/Late.bin"));
    fs::create_directory(m_Dir + "/game/Late.bin");
    ASSERT_TRUE(file.Finish());
    errno = 0;
    EXPECT_FALSE(file.Replace());
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(fs::is_directory(m_Dir + "/game/Late.bin"));
    EXPECT_EQ(EntriesInGame(), 2);
    EXPECT_EQ(ReplaceHostName("", "x", 1), kHostWriteOpenFailed);
}

}  // namespace
