// The tools' writes that replace a name itself: a link there gives way, its target is never
// written; what is no file or link is never replaced.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/fs/HostFile.h"
#include "platform/fs/HostPath.h"
#include "platform/fs/ReplaceName.h"
#include "support/FileSizeLimit.h"
#include "support/SocketNode.h"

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

// A file keeps its permission bits, never its set-user, set-group or sticky bits (the new file is
// this user's).
TEST_F(ReplaceNameTest, AFileKeepsItsPermissionsAndALinksTargetLendsNone)
{
    Put("game/Plain.bin", "old");
    ASSERT_EQ(::chmod((m_Dir + "/game/Plain.bin").c_str(), 0640), 0);
    Put("game/Setuid.bin", "old");
    ASSERT_EQ(::chmod((m_Dir + "/game/Setuid.bin").c_str(), 07755), 0);
    ASSERT_EQ(::chmod((m_Dir + "/victim.txt").c_str(), 0604), 0);
    fs::create_symlink("../victim.txt", m_Dir + "/game/Link.bin");
    ClearHostPathCache();
    ASSERT_EQ(ReplaceHostNameAt(m_Dir + "/game/Plain.bin", "a", 1), kHostWriteOk);
    ASSERT_EQ(ReplaceHostNameAt(m_Dir + "/game/Link.bin", "b", 1), kHostWriteOk);
    ASSERT_EQ(ReplaceHostNameAt(m_Dir + "/game/Setuid.bin", "c", 1), kHostWriteOk);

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
    struct stat setuid {};
    ASSERT_EQ(::lstat((m_Dir + "/game/Setuid.bin").c_str(), &setuid), 0);
    EXPECT_EQ(setuid.st_mode & 07777, 0755u);
}

// The new file is made only where no name stands: a stale temporary of the same name (an earlier
// process of this pid) keeps its bytes to itself, and the output holds exactly what was written.
TEST_F(ReplaceNameTest, AStaleTemporaryOfTheSameNameNeverEndsUpInTheOutput)
{
    const std::string prefix = ".qls-" + std::to_string(::getpid()) + "-";
    // The next temporary's number follows the one made and given up here.
    int number = -1;
    {
        CHostNameReplacement probe;
        ASSERT_TRUE(probe.CreateAt(m_Dir + "/game/Out.bin"));
        for (const auto& entry : fs::directory_iterator(m_Dir + "/game"))
            if (const std::string name = entry.path().filename().string(); name.starts_with(prefix))
                number = std::stoi(name.substr(prefix.size()));
    }
    ASSERT_GE(number, 0);
    const std::string stale = "game/" + prefix + std::to_string(number + 1) + ".tmp";
    Put(stale, "stale bytes that no output may hold");
    ASSERT_EQ(ReplaceHostNameAt(m_Dir + "/game/Out.bin", "new", 3), kHostWriteOk);
    EXPECT_EQ(Slurp("game/Out.bin"), "new");
    EXPECT_EQ(Slurp(stale), "stale bytes that no output may hold");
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

    // A folder, FIFO or socket put in the name's place while the new file was written, right
    // before the final rename, is not replaced either.
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        int error;
    } late[] = {
        {"Late.bin", [](const std::string& path) { fs::create_directory(path); }, EISDIR},
        {"Late.fifo", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, EINVAL},
        {"Late.sock", [](const std::string& path) { ASSERT_TRUE(MakeSocketNode(path)); }, EINVAL},
    };
    int entries = 1;
    for (const auto& l : late) {
        SCOPED_TRACE(l.name);
        const std::string path = m_Dir + "/game/" + l.name;
        CHostNameReplacement file;
        ASSERT_TRUE(file.CreateAt(path));
        ASSERT_TRUE(file.Write("x", 1));
        ASSERT_TRUE(file.Finish());
        l.make(path);
        errno = 0;
        EXPECT_FALSE(file.Replace());
        EXPECT_EQ(errno, l.error);
        EXPECT_EQ(GetHostNameKindAt(path), l.error == EISDIR ? HostNameKind::Folder : HostNameKind::Special);
        EXPECT_EQ(EntriesInGame(), ++entries) << "the new file is gone, what took the name stays";
    }
    EXPECT_EQ(ReplaceHostName("", "x", 1), kHostWriteOpenFailed);
}

// The output's folder reached through links: one that another user put in a shared folder (sticky
// and world-writable) is never followed wherever it stands on the way, in the first, a middle or
// the last folder, or after a link of the user's own; nothing is made or changed where it leads.
// The same links made by the user are followed.
TEST_F(ReplaceNameTest, AnotherUsersLinkOnTheWayToTheOutputsFolderIsNeverFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the links are another user's";
    for (const char* folder : {"shared", "shared/own", "shared/own/deep"}) {
        fs::create_directories(m_Dir + "/" + folder);
        fs::permissions(m_Dir + "/" + folder, fs::perms::all | fs::perms::sticky_bit);
    }
    fs::create_directories(m_Dir + "/victim/a/b");
    Put("victim/a/b/Out.bin", "the victim's");
    const struct {
        const char* what;
        const char* link;    // made by the owner under test
        const char* target;
        const char* output;  // the output's path
    } cases[] = {
        {"first folder", "shared/evil", "../victim", "shared/evil/a/b/Out.bin"},
        {"middle folder", "shared/own/evil", "../../victim/a", "shared/own/evil/b/Out.bin"},
        {"last folder", "shared/own/deep/evil", "../../../victim/a/b", "shared/own/deep/evil/Out.bin"},
        {"after the user's own link", "shared/evil", "../victim", "game/hop/b/Out.bin"},
    };
    fs::create_symlink("../shared/evil/a", m_Dir + "/game/hop");
    const auto victim = [this] {
        std::string listing;
        for (const auto& entry : fs::recursive_directory_iterator(m_Dir + "/victim"))
            listing += entry.path().string() + "=" + (entry.is_regular_file() ? Slurp(fs::relative(entry.path(), m_Dir)) : "") + ";";
        return listing;
    };
    const std::string before = victim();
    for (const uid_t owner : {12345u, 0u}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (owner == 0 ? ", the user's own link" : ", another user's link"));
            fs::remove(m_Dir + "/" + c.link);
            fs::create_symlink(c.target, m_Dir + "/" + c.link);
            ASSERT_EQ(::lchown((m_Dir + "/" + c.link).c_str(), owner, owner), 0);
            ClearHostPathCache();
            errno = 0;
            const int written = ReplaceHostNameAt(m_Dir + "/" + c.output, "new", 3);
            if (owner != 0) {
                EXPECT_EQ(written, kHostWriteOpenFailed);
                EXPECT_EQ(errno, EACCES);
                CHostNameReplacement file;
                EXPECT_FALSE(file.Create(Engine(c.output)));
                EXPECT_EQ(victim(), before);
            } else {
                EXPECT_EQ(written, kHostWriteOk);
                EXPECT_EQ(Slurp("victim/a/b/Out.bin"), "new");
                Put("victim/a/b/Out.bin", "the victim's");
            }
        }
    }
}

}  // namespace
