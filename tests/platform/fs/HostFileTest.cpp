// Reading, safe whole-file writing, deleting and streams by engine path.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "platform/fs/HostChase.h"
#include "platform/fs/HostFile.h"
#include "platform/fs/HostFileFault.h"
#include "platform/fs/HostPath.h"
#include "support/AsUser.h"
#include "support/FifoWatchdog.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class HostFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = std::string(QLS_TEST_BINARY_DIR) + "/hostfileXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
        ASSERT_TRUE(HostToEnginePath(m_Dir, m_EngineDir));
        m_EngineDir += "\\";
    }
    void TearDown() override { std::system(("rm -rf '" + m_Dir + "'").c_str()); }

    std::string Slurp(const std::string& relative)
    {
        std::ifstream in(m_Dir + "/" + relative, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    int EntryCount()
    {
        int n = 0;
        DIR* d = ::opendir(m_Dir.c_str());
        while (dirent* e = ::readdir(d))
            n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
        ::closedir(d);
        return n;
    }

    std::string m_Dir;
    std::string m_EngineDir;
};

TEST_F(HostFileTest, ReadsSizeSeeksAndStopsAtTheEnd)
{
    std::ofstream(m_Dir + "/Blob.bin", std::ios::binary) << "0123456789";
    auto file = HostFile::OpenRead(m_EngineDir + "BLOB.BIN");
    ASSERT_NE(file, nullptr);
    std::uint64_t size = 0;
    ASSERT_TRUE(file->Size(size));
    EXPECT_EQ(size, 10u);
    ASSERT_TRUE(file->Seek(7));
    char buffer[8] = {};
    EXPECT_EQ(file->Read(buffer, sizeof buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
    ASSERT_TRUE(file->Seek(0));
    EXPECT_TRUE(file->ReadExact(buffer, 4));
    EXPECT_FALSE(file->ReadExact(buffer, 8));  // only 6 left
    EXPECT_TRUE(file->Close());
    EXPECT_TRUE(file->Close());

    EXPECT_EQ(HostFile::OpenRead(m_EngineDir + "none.bin"), nullptr);
    EXPECT_EQ(HostFile::OpenRead(m_EngineDir), nullptr);  // a folder is not a file
    EXPECT_EQ(HostFile::OpenRead(""), nullptr);
}

TEST_F(HostFileTest, InjectedFaultsFailOpensOrReadsOfOneFileOnly)
{
    std::ofstream(m_Dir + "/a.bin", std::ios::binary) << "0123";
    std::ofstream(m_Dir + "/b.bin", std::ios::binary) << "4567";
    {
        CScopedHostFileFault fault(m_EngineDir + "A.BIN", HostFileFault::Open, EACCES);
        errno = 0;
        EXPECT_EQ(HostFile::OpenRead(m_EngineDir + "a.bin"), nullptr);
        EXPECT_EQ(errno, EACCES);
        EXPECT_NE(HostFile::OpenRead(m_EngineDir + "b.bin"), nullptr);
    }
    {
        CScopedHostFileFault fault(m_EngineDir + "a.bin", HostFileFault::Read, EIO);
        auto file = HostFile::OpenRead(m_EngineDir + "a.bin");
        ASSERT_NE(file, nullptr);
        char bytes[4];
        EXPECT_EQ(file->Read(bytes, sizeof bytes), -1);
        EXPECT_FALSE(file->Seek(1));
    }
    auto file = HostFile::OpenRead(m_EngineDir + "a.bin");
    ASSERT_NE(file, nullptr);
    char bytes[4];
    EXPECT_EQ(file->Read(bytes, sizeof bytes), 4);
}

TEST_F(HostFileTest, WriteReplacesTheFileOfAnyCaseAndCreatesNewOnes)
{
    std::ofstream(m_Dir + "/Save.DAT") << "a much longer old content";
    ASSERT_EQ(WriteHostFileSafely(m_EngineDir + "save.dat", "new", 3), kHostWriteOk);
    EXPECT_EQ(Slurp("Save.DAT"), "new");
    EXPECT_EQ(::access((m_Dir + "/save.dat").c_str(), F_OK), -1);  // no second file

    ASSERT_EQ(WriteHostFileSafely(m_EngineDir + "Fresh.Txt", "", 0), kHostWriteOk);
    EXPECT_TRUE(HostFileExists(m_EngineDir + "fresh.txt"));
    EXPECT_EQ(Slurp("Fresh.Txt"), "");
    EXPECT_EQ(EntryCount(), 2);  // no temporary left behind

    EXPECT_EQ(WriteHostFileSafely(m_EngineDir + "no\\such\\folder.txt", "x", 1), kHostWriteOpenFailed);
    EXPECT_EQ(WriteHostFileSafely("", "x", 1), kHostWriteOpenFailed);
}

TEST_F(HostFileTest, FailedWriteLeavesTheOldFileIntact)
{
    std::ofstream(m_Dir + "/settings.ini") << "old settings";
    // A file-size limit makes write() fail part-way with EFBIG.
    int result = 0;
    {
        CFileSizeLimit limit(4);
        ASSERT_TRUE(limit.IsSet());
        result = WriteHostFileSafely(m_EngineDir + "Settings.ini", "brand new settings", 18);
    }

    EXPECT_EQ(result, kHostWriteWriteFailed);
    EXPECT_EQ(Slurp("settings.ini"), "old settings");
    EXPECT_EQ(EntryCount(), 1);  // the temporary was removed
}

TEST_F(HostFileTest, FileReplacedBehindTheCachesBackIsFound)
{
    std::ofstream(m_Dir + "/Cg.png") << "old";
    ASSERT_NE(HostFile::OpenRead(m_EngineDir + "cg.png"), nullptr);  // cached as "Cg.png"
    ASSERT_EQ(::unlink((m_Dir + "/Cg.png").c_str()), 0);
    std::ofstream(m_Dir + "/CG.PNG") << "new";
    auto file = HostFile::OpenRead(m_EngineDir + "cg.png");
    ASSERT_NE(file, nullptr);
    char buffer[3];
    ASSERT_TRUE(file->ReadExact(buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "new");

    // The checks for a name look again too, once its cached spelling is gone.
    const struct {
        const char* name;
        bool (*exists)(std::string_view);
    } checks[] = {
        {"File.ini", [](std::string_view name) { return HostFileExists(name); }},
        {"Name.ini", [](std::string_view name) { return HostNameExists(name); }},
    };
    for (const auto& c : checks) {
        std::string upper = c.name;
        for (char& letter : upper)
            letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        std::ofstream(m_Dir + "/" + c.name) << "old";
        ASSERT_TRUE(c.exists(m_EngineDir + upper)) << c.name;  // cached in its own spelling
        ASSERT_EQ(::unlink((m_Dir + "/" + c.name).c_str()), 0);
        std::ofstream(m_Dir + "/" + upper) << "new";
        EXPECT_TRUE(c.exists(m_EngineDir + c.name)) << c.name;
    }
}

TEST_F(HostFileTest, DeleteAndExists)
{
    std::ofstream(m_Dir + "/Gone.txt") << "x";
    EXPECT_TRUE(HostFileExists(m_EngineDir + "gone.TXT"));
    EXPECT_TRUE(DeleteHostFile(m_EngineDir + "GONE.txt"));
    EXPECT_FALSE(HostFileExists(m_EngineDir + "gone.txt"));
    EXPECT_FALSE(DeleteHostFile(m_EngineDir + "gone.txt"));
    EXPECT_FALSE(HostFileExists(m_EngineDir));
    EXPECT_TRUE(HostFileExists(m_EngineDir, true));
}

TEST_F(HostFileTest, RenameReplacesTheTargetOfAnyCaseAndTheCacheFollows)
{
    std::ofstream(m_Dir + "/Pack.DAT") << "old";
    std::ofstream(m_Dir + "/pack.tmp") << "new";
    ASSERT_TRUE(HostFileExists(m_EngineDir + "pack.tmp"));  // both names in the cache
    ASSERT_TRUE(RenameHostFile(m_EngineDir + "PACK.tmp", m_EngineDir + "pack.dat"));
    EXPECT_EQ(Slurp("Pack.DAT"), "new");
    EXPECT_EQ(EntryCount(), 1);
    EXPECT_FALSE(HostFileExists(m_EngineDir + "pack.tmp"));
    EXPECT_FALSE(RenameHostFile(m_EngineDir + "pack.tmp", m_EngineDir + "other.dat"));
    EXPECT_FALSE(RenameHostFile("", m_EngineDir + "other.dat"));
}

TEST_F(HostFileTest, ReadOnlyMeansARegularFileWithoutTheOwnersWriteBit)
{
    std::ofstream(m_Dir + "/Locked.ini") << "x";
    std::ofstream(m_Dir + "/Open.ini") << "x";
    ::chmod((m_Dir + "/Locked.ini").c_str(), 0444);
    EXPECT_TRUE(IsHostFileReadOnly(m_EngineDir + "locked.INI"));
    EXPECT_FALSE(IsHostFileReadOnly(m_EngineDir + "open.ini"));
    EXPECT_FALSE(IsHostFileReadOnly(m_EngineDir + "missing.ini"));
    ::chmod(m_Dir.c_str(), 0555);
    EXPECT_FALSE(IsHostFileReadOnly(m_EngineDir));  // a folder is not a file
    ::chmod(m_Dir.c_str(), 0755);
}

TEST_F(HostFileTest, StreamModeAwPlusAppends)
{
    for (const char* line : {"one\n", "two\n"}) {
        std::FILE* f = OpenHostStream(m_EngineDir + "ErrorLog.txt", "aw+");
        ASSERT_NE(f, nullptr);
        std::fputs(line, f);
        std::fclose(f);
    }
    EXPECT_EQ(Slurp("ErrorLog.txt"), "one\ntwo\n");
    EXPECT_EQ(OpenHostStream(m_EngineDir + "missing.txt", "r"), nullptr);
    EXPECT_EQ(OpenHostStream(m_EngineDir + "x.txt", "q"), nullptr);
}

TEST_F(HostFileTest, AFifoIsReportedMissingWithoutWaitingForItsOtherEnd)
{
    const std::string fifo = m_Dir + "/Window.qtx";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);

    const bool readWaited = WatchdogHadToFreeTheFifo(fifo, [&] {
        errno = 0;
        EXPECT_EQ(HostFile::OpenRead(m_EngineDir + "WINDOW.QTX"), nullptr);
        EXPECT_EQ(errno, ENOENT);
    });
    EXPECT_FALSE(readWaited) << "OpenRead waited for a writer";
    for (const char* mode : {"rb", "r+", "wb", "a", "aw+"}) {
        SCOPED_TRACE(mode);
        const bool streamWaited = WatchdogHadToFreeTheFifo(fifo, [&] {
            std::FILE* stream = OpenHostStream(m_EngineDir + "window.qtx", mode);
            EXPECT_EQ(stream, nullptr);
            if (stream)
                std::fclose(stream);
        });
        EXPECT_FALSE(streamWaited) << "OpenHostStream waited for the other end";
    }
    EXPECT_FALSE(HostFileExists(m_EngineDir + "window.qtx"));

    // A character device is no file either, and a regular file still opens for blocking reads.
    EXPECT_EQ(OpenHostStream("", "r"), nullptr);
    std::string nullDevice;
    ASSERT_TRUE(HostToEnginePath("/dev/null", nullDevice));
    EXPECT_EQ(HostFile::OpenRead(nullDevice), nullptr);
    EXPECT_EQ(OpenHostStream(nullDevice, "r"), nullptr);
    std::ofstream(m_Dir + "/Plain.txt") << "text";
    auto plain = HostFile::OpenRead(m_EngineDir + "plain.txt");
    ASSERT_NE(plain, nullptr);
    char bytes[4];
    EXPECT_TRUE(plain->ReadExact(bytes, 4));
    std::FILE* stream = OpenHostStream(m_EngineDir + "plain.txt", "r");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(std::fgetc(stream), 't');
    std::fclose(stream);
}

// The permission bits stay; set-user, set-group and sticky bits never come along: root writing
// over another user's file of mode 6777 would otherwise leave a set-user program of root's.
TEST_F(HostFileTest, ASafelyReplacedFileKeepsItsPermissionBits)
{
    const struct {
        mode_t before;
        uid_t owner;
        mode_t after;
    } cases[] = {{0640, 0, 0640}, {06777, 65534, 0777}, {04755, 0, 0755}, {02750, 0, 0750}, {01644, 0, 0644}};
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: a file of mode 6777 is another user's";
    const std::string path = m_Dir + "/Shared.ini";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        std::ofstream(path) << "old";
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
        ASSERT_EQ(WriteHostFileSafely(m_EngineDir + "shared.ini", "new", 3), kHostWriteOk);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after);
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(Slurp("Shared.ini"), "new");
        ASSERT_EQ(::unlink(path.c_str()), 0);
    }
}

// A file the owner could not read (mode 000) is written anew readable; other bits stay.
TEST_F(HostFileTest, ASafelyReplacedFileCanAlwaysBeReadAndWrittenByItsOwner)
{
    const struct {
        mode_t before;
        mode_t after;
    } cases[] = {{0000, 0600}, {0444, 0644}, {0200, 0600}, {0640, 0640}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        const std::string path = m_Dir + "/Foo.IPL";
        std::ofstream(path) << "old";
        ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
        ASSERT_EQ(WriteHostFileSafely(m_EngineDir + "Foo.IPL", "new", 3), kHostWriteOk);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after);
        ASSERT_EQ(::unlink(path.c_str()), 0);
    }
}

// A user file that is a symbolic link: the link stays and its final target takes the content,
// whether written whole or streamed into a temporary and renamed over it.
TEST_F(HostFileTest, ASymbolicLinkIsWrittenThroughToItsFinalTarget)
{
    const auto writeWhole = [](const std::string& engine) {
        return WriteHostFileSafely(engine, "new", 3) == kHostWriteOk;
    };
    const auto writeStream = [](const std::string& engine) {
        std::string temp;
        std::FILE* stream = OpenHostTempStreamBeside(engine, temp);
        if (!stream)
            return false;
        std::fputs("new", stream);
        std::fclose(stream);
        return RenameHostFile(temp, engine);
    };
    const struct {
        const char* what;
        const char* link;   // what "play/Foo.SGV" points at (through "play/Mid.lnk" when chained)
        bool chained;
        const char* target; // the file that takes the content, relative to the test folder
    } cases[] = {
        {"a link beside its target", "Real.SGV", false, "play/Real.SGV"},
        {"a link into another folder", "../keep/Real.SGV", false, "keep/Real.SGV"},
        {"a chain of two links", "../keep/Real.SGV", true, "keep/Real.SGV"},
        {"a link to a file not made yet", "../keep/New.SGV", false, "keep/New.SGV"},
    };
    using Write = std::function<bool(const std::string&)>;
    for (const Write& write : {Write(writeWhole), Write(writeStream)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            std::system(("rm -rf '" + m_Dir + "/play' '" + m_Dir + "/keep'").c_str());
            ASSERT_EQ(::mkdir((m_Dir + "/play").c_str(), 0755), 0);
            ASSERT_EQ(::mkdir((m_Dir + "/keep").c_str(), 0755), 0);
            std::ofstream(m_Dir + "/play/Real.SGV") << "old";
            std::ofstream(m_Dir + "/keep/Real.SGV") << "old";
            if (c.chained) {
                ASSERT_EQ(::symlink(c.link, (m_Dir + "/play/Mid.lnk").c_str()), 0);
                ASSERT_EQ(::symlink("Mid.lnk", (m_Dir + "/play/Foo.SGV").c_str()), 0);
            } else {
                ASSERT_EQ(::symlink(c.link, (m_Dir + "/play/Foo.SGV").c_str()), 0);
            }
            // The temporary goes beside the target, for the rename to replace it: the link's
            // own folder may take no new file (read-only to its user, or another file system).
            const bool elsewhere = std::string(c.target).starts_with("keep/");
            if (elsewhere)
                SetHostFileFault(m_EngineDir + "play", HostFileFault::Create, EACCES);
            const bool written = write(m_EngineDir + "play\\foo.sgv");
            ClearHostFileFaults();
            ASSERT_TRUE(written);
            struct stat st {};
            ASSERT_EQ(::lstat((m_Dir + "/play/Foo.SGV").c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
            EXPECT_EQ(Slurp(c.target), "new");
            EXPECT_EQ(Slurp("play/Foo.SGV"), "new");
            for (const char* folder : {"/play", "/keep"})
                for (const auto& entry : std::filesystem::directory_iterator(m_Dir + folder))
                    EXPECT_EQ(entry.path().extension(), entry.path().filename() == "Mid.lnk" ? ".lnk" : ".SGV")
                        << "left behind: " << entry.path();
        }
    }
    // A loop has no target: the name takes the file.
    ASSERT_EQ(::symlink("Loop.IPL", (m_Dir + "/Loop.IPL").c_str()), 0);
    ASSERT_EQ(WriteHostFileSafely(m_EngineDir + "Loop.IPL", "new", 3), kHostWriteOk);
    struct stat st {};
    ASSERT_EQ(::lstat((m_Dir + "/Loop.IPL").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(Slurp("Loop.IPL"), "new");
}

// A full disk, injected: the old file stays, no temporary is left and errno says why.
TEST_F(HostFileTest, AnInjectedWriteFaultFailsTheSafeWriteOfThatFileOnly)
{
    std::ofstream(m_Dir + "/Foo.INI") << "old";
    {
        CScopedHostFileFault fault(m_EngineDir + "foo.ini", HostFileFault::Write, ENOSPC);
        errno = 0;
        EXPECT_EQ(WriteHostFileSafely(m_EngineDir + "Foo.INI", "new", 3), kHostWriteWriteFailed);
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_EQ(Slurp("Foo.INI"), "old");
        EXPECT_EQ(EntryCount(), 1);
        EXPECT_EQ(WriteHostFileSafely(m_EngineDir + "Foo.IPL", "new", 3), kHostWriteOk);
    }
    EXPECT_EQ(WriteHostFileSafely(m_EngineDir + "Foo.INI", "new", 3), kHostWriteOk);
    EXPECT_EQ(Slurp("Foo.INI"), "new");
}

// Where a safe write would make its temporary file: beside the final target of a link.
TEST_F(HostFileTest, AFileCanBeMadeBesideTheTargetUnlessItsFolderTakesNone)
{
    ASSERT_EQ(::mkdir((m_Dir + "/play").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((m_Dir + "/keep").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("../keep/Real.SGV", (m_Dir + "/play/Foo.SGV").c_str()), 0);
    std::string folder;
    EXPECT_TRUE(CanMakeHostFileBeside(m_EngineDir + "play\\Foo.INI", folder));
    EXPECT_EQ(folder, m_EngineDir + "play");
    {
        CScopedHostFileFault fault(m_EngineDir + "keep", HostFileFault::Create, EROFS);
        EXPECT_TRUE(CanMakeHostFileBeside(m_EngineDir + "play\\Foo.INI", folder));
        errno = 0;
        EXPECT_FALSE(CanMakeHostFileBeside(m_EngineDir + "play\\Foo.SGV", folder));
        EXPECT_EQ(errno, EROFS);
        EXPECT_EQ(folder, m_EngineDir + "keep");
        EXPECT_EQ(OpenHostStream(m_EngineDir + "play\\Foo.SGV", "ab"), nullptr) << "a new file, made in keep";
    }
    // Nothing left behind: the link alone in play, keep empty.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Dir + "/play"), {}), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Dir + "/keep"), {}), 0);
}

// A link to nowhere names a file not made yet; a loop never will be one.
TEST_F(HostFileTest, ALinkToNowhereIsToldFromALoopAndFromAFile)
{
    ASSERT_EQ(::symlink("Loop.IPL", (m_Dir + "/Loop.IPL").c_str()), 0);
    ASSERT_EQ(::symlink("Nowhere.IPL", (m_Dir + "/Dangling.IPL").c_str()), 0);
    ASSERT_EQ(::symlink("File.IPL", (m_Dir + "/Linked.IPL").c_str()), 0);
    std::ofstream(m_Dir + "/File.IPL") << "x";
    EXPECT_TRUE(IsHostLinkToNowhere(m_EngineDir + "dangling.ipl"));
    for (const char* name : {"loop.ipl", "linked.ipl", "file.ipl", "missing.ipl"})
        EXPECT_FALSE(IsHostLinkToNowhere(m_EngineDir + name)) << name;
}

// Whatever stands under a name counts, even what no file can be read from.
TEST_F(HostFileTest, ANameExistsForAnyKindOfEntry)
{
    ASSERT_EQ(::mkfifo((m_Dir + "/Fifo.INI").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("Loop.INI", (m_Dir + "/Loop.INI").c_str()), 0);
    ASSERT_EQ(::symlink("Nowhere", (m_Dir + "/Dangling.INI").c_str()), 0);
    ASSERT_EQ(::mkdir((m_Dir + "/Folder.INI").c_str(), 0755), 0);
    std::ofstream(m_Dir + "/File.INI") << "x";
    for (const char* name : {"fifo.ini", "loop.ini", "dangling.ini", "folder.ini", "file.ini"})
        EXPECT_TRUE(HostNameExists(m_EngineDir + name)) << name;
    EXPECT_FALSE(HostNameExists(m_EngineDir + "missing.ini"));
    EXPECT_FALSE(HostNameExists(""));
}

// A special file is what is neither file nor folder, also at the end of links; it is only looked
// at, so that a FIFO never waits for its other end.
TEST_F(HostFileTest, ASpecialFileIsNeitherFileNorFolder)
{
    const std::string fifo = m_Dir + "/Fifo.S00";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(::symlink("Fifo.S00", (m_Dir + "/ToFifo.S01").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", (m_Dir + "/Null.S02").c_str()), 0);
    ASSERT_EQ(::symlink("Loop.S03", (m_Dir + "/Loop.S03").c_str()), 0);
    ASSERT_EQ(::symlink("Nowhere", (m_Dir + "/Dangling.S04").c_str()), 0);
    ASSERT_EQ(::mkdir((m_Dir + "/Folder.S05").c_str(), 0755), 0);
    std::ofstream(m_Dir + "/File.S06") << "x";
    ASSERT_EQ(::symlink("File.S06", (m_Dir + "/ToFile.S07").c_str()), 0);
    const bool waited = WatchdogHadToFreeTheFifo(fifo, [&] {
        for (const char* name : {"fifo.s00", "tofifo.s01", "null.s02"})
            EXPECT_TRUE(IsHostSpecialFile(m_EngineDir + name)) << name;
        for (const char* name : {"loop.s03", "dangling.s04", "folder.s05", "file.s06", "tofile.s07", "missing.s08"})
            EXPECT_FALSE(IsHostSpecialFile(m_EngineDir + name)) << name;
        EXPECT_FALSE(IsHostSpecialFile(""));
        const std::pair<const char*, HostNodeKind> kinds[] = {
            {"fifo.s00", HostNodeKind::Fifo},      {"tofifo.s01", HostNodeKind::Fifo},
            {"null.s02", HostNodeKind::Device},    {"loop.s03", HostNodeKind::Missing},
            {"dangling.s04", HostNodeKind::Missing}, {"folder.s05", HostNodeKind::Folder},
            {"file.s06", HostNodeKind::File},      {"tofile.s07", HostNodeKind::File},
        };
        for (const auto& [name, kind] : kinds)
            EXPECT_EQ(GetHostNodeKind(m_EngineDir + name), kind) << name;
    });
    EXPECT_FALSE(waited);
}

// What is no regular file is never replaced by a write or a rename, whether it stands under the
// name or at the end of its link: the node stays as it was.
TEST_F(HostFileTest, NoWriteOrRenameReplacesWhatIsNoRegularFile)
{
    const std::string fifo = m_Dir + "/Pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(::symlink("Pipe", (m_Dir + "/ToPipe.SGV").c_str()), 0);
    ASSERT_EQ(::mkdir((m_Dir + "/Folder.SGV").c_str(), 0755), 0);
    const struct {
        const char* name;
        int error;
        mode_t type;  // of what stays at the end of the name
    } cases[] = {{"Pipe", EINVAL, S_IFIFO}, {"ToPipe.SGV", EINVAL, S_IFIFO}, {"Folder.SGV", EISDIR, S_IFDIR}};
    const bool waited = WatchdogHadToFreeTheFifo(fifo, [&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            errno = 0;
            EXPECT_EQ(WriteHostFileSafely(m_EngineDir + c.name, "new", 3), kHostWriteOpenFailed);
            EXPECT_EQ(errno, c.error);
            std::ofstream(m_Dir + "/New.tmp") << "new";
            EXPECT_FALSE(RenameHostFile(m_EngineDir + "New.tmp", m_EngineDir + c.name));
            struct stat st {};
            ASSERT_EQ(::stat((m_Dir + "/" + c.name).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & S_IFMT, c.type);
        }
    });
    EXPECT_FALSE(waited);
    EXPECT_EQ(EntryCount(), 4) << "no temporary left behind";
}

// A file this user may not replace (another user's in a sticky folder; injected, as the tests
// run as root, who may replace any): it is said so, and a write over it fails and keeps it.
TEST_F(HostFileTest, AFileThatCannotBeReplacedIsToldAndKept)
{
    std::ofstream(m_Dir + "/Foo.SGV") << "old";
    ASSERT_EQ(::symlink("Foo.SGV", (m_Dir + "/Link.SGV").c_str()), 0);
    EXPECT_TRUE(CanReplaceHostFile(m_EngineDir + "Foo.SGV"));
    CScopedHostFileFault fault(m_EngineDir + "Foo.SGV", HostFileFault::Replace, EPERM);
    for (const char* name : {"Foo.SGV", "Link.SGV"}) {
        SCOPED_TRACE(name);
        errno = 0;
        EXPECT_FALSE(CanReplaceHostFile(m_EngineDir + name));
        EXPECT_EQ(errno, EPERM);
        errno = 0;
        EXPECT_EQ(WriteHostFileSafely(m_EngineDir + name, "new", 3), kHostWriteCloseFailed);
        EXPECT_EQ(errno, EPERM);
    }
    EXPECT_EQ(Slurp("Foo.SGV"), "old");
    EXPECT_EQ(EntryCount(), 2);
    EXPECT_TRUE(CanReplaceHostFile(m_EngineDir + "Missing.SGV")) << "made, not replaced";
}

// The rule itself, as another user meets it: in a folder of mode 1777 (as /tmp), root's file may
// not be replaced by that user, though its own mode would let anyone write it; the user's own
// file may.
TEST(HostStickyFolder, AnotherUsersFileCannotBeReplacedAndOnesOwnCan)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the case makes files of two users";
    char pattern[] = "/tmp/qls-sticky-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    std::ofstream(folder + "/Root.SGV") << "root's";
    ASSERT_EQ(::chmod((folder + "/Root.SGV").c_str(), 0666), 0);
    std::ofstream(folder + "/Own.SGV") << "the user's";
    ASSERT_EQ(::chown((folder + "/Own.SGV").c_str(), 65534, 65534), 0);
    std::string engine;
    ASSERT_TRUE(HostToEnginePath(folder, engine));
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(10);
        errno = 0;
        if (CanReplaceHostFile(engine + "\\Root.SGV") || errno != EPERM)
            ::_exit(11);
        if (WriteHostFileSafely(engine + "\\Root.SGV", "new", 3) == kHostWriteOk)
            ::_exit(12);
        if (!CanReplaceHostFile(engine + "\\Own.SGV") || WriteHostFileSafely(engine + "\\Own.SGV", "new", 3) != kHostWriteOk)
            ::_exit(13);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no other user, 11 root's file said replaceable, 12 replaced, 13 own refused";
    std::ifstream root(folder + "/Root.SGV");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(root), {}), "root's");
    std::filesystem::remove_all(folder);
}

// A link another user put in a sticky, world-writable folder is never followed, by root either:
// no write, rename or read goes through it, whether it is the name itself or a link further down
// the chain. One of this user's, or of the folder's owner, is followed.
TEST_F(HostFileTest, AnotherUsersLinkInAStickyFolderIsNeverFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the links are another user's";
    ASSERT_EQ(::chmod(m_Dir.c_str(), 01777), 0);
    ASSERT_EQ(::mkdir((m_Dir + "/own").c_str(), 0755), 0);
    std::ofstream(m_Dir + "/own/notes.txt") << "notes";
    const auto plant = [&](const std::string& target, const std::string& link, uid_t owner) {
        ASSERT_EQ(::symlink(target.c_str(), (m_Dir + "/" + link).c_str()), 0);
        ASSERT_EQ(::lchown((m_Dir + "/" + link).c_str(), owner, owner), 0);
    };
    plant("own/notes.txt", "Planted.IPL", 12345);
    // The player's own link, in a folder of its own, to the planted one.
    plant("../Planted.IPL", "own/Chain.IPL", 0);
    plant("own/notes.txt", "Mine.IPL", 0);
    for (const char* name : {"Planted.IPL", "own/Chain.IPL"}) {
        SCOPED_TRACE(name);
        const std::string engine = m_EngineDir + name;
        EXPECT_TRUE(IsHostForeignLink(engine));
        errno = 0;
        EXPECT_EQ(WriteHostFileSafely(engine, "new", 3), kHostWriteOpenFailed);
        EXPECT_EQ(errno, EACCES);
        std::ofstream(m_Dir + "/New.tmp") << "new";
        EXPECT_FALSE(RenameHostFile(m_EngineDir + "New.tmp", engine));
        EXPECT_EQ(HostFile::OpenRead(engine), nullptr);
        EXPECT_EQ(OpenHostStream(engine, "ab"), nullptr);
        EXPECT_FALSE(CanReplaceHostFile(engine));
        std::string folder;
        EXPECT_FALSE(CanMakeHostFileBeside(engine, folder));
    }
    EXPECT_EQ(Slurp("own/notes.txt"), "notes");
    EXPECT_FALSE(IsHostForeignLink(m_EngineDir + "Mine.IPL"));
    EXPECT_EQ(WriteHostFileSafely(m_EngineDir + "Mine.IPL", "mine", 4), kHostWriteOk);
    EXPECT_EQ(Slurp("own/notes.txt"), "mine");
    ::chmod(m_Dir.c_str(), 0755);
}

// Which links the sticky-folder rule leaves to be followed, at the name and in a folder position:
// the folder owner's link in a shared folder (sticky and world-writable), as the player's own, and
// a group member's link in a sticky folder only a group may write (mode 1775), which is no shared
// folder. A stranger's link in a shared folder is the one refused.
TEST_F(HostFileTest, OnlyAStrangersLinkInASharedFolderIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the folders and links are other users'";
    ASSERT_EQ(::mkdir((m_Dir + "/own").c_str(), 0755), 0);
    const struct {
        const char* what;
        mode_t mode;
        uid_t folderOwner;
        bool followed;
    } cases[] = {
        {"the folder owner's link in a shared folder", 01777, 12345, true},
        {"a group member's link in a sticky folder of mode 1775", 01775, 0, true},
        {"a stranger's link in a shared folder", 01777, 0, false},
    };
    int n = 0;
    for (const bool fallbacks : {false, true})
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (fallbacks ? ", without openat2" : ""));
        SetHostChaseFallbacksForTest(fallbacks);
        const std::string folder = "shared" + std::to_string(n++);
        ASSERT_EQ(::mkdir((m_Dir + "/" + folder).c_str(), 0755), 0);
        ASSERT_EQ(::chmod((m_Dir + "/" + folder).c_str(), c.mode), 0);
        ASSERT_EQ(::chown((m_Dir + "/" + folder).c_str(), c.folderOwner, 0), 0);
        std::ofstream(m_Dir + "/own/" + folder + ".IPL") << "notes";
        using Link = std::pair<std::string, std::string>;
        for (const auto& [link, target] : {Link{"/Foo.IPL", "../own/" + folder + ".IPL"}, Link{"/hop", "../own"}}) {
            ASSERT_EQ(::symlink(target.c_str(), (m_Dir + "/" + folder + link).c_str()), 0);
            ASSERT_EQ(::lchown((m_Dir + "/" + folder + link).c_str(), 12345, 12345), 0);
        }
        // At the name.
        const std::string atName = m_EngineDir + folder + "\\Foo.IPL";
        EXPECT_EQ(IsHostForeignLink(atName), !c.followed);
        EXPECT_EQ(WriteHostFileSafely(atName, "new", 3) == kHostWriteOk, c.followed);
        EXPECT_EQ(Slurp("own/" + folder + ".IPL"), c.followed ? "new" : "notes");
        // In a folder position.
        const std::string through = m_EngineDir + folder + "\\hop\\" + folder + ".IPL";
        EXPECT_EQ(IsHostForeignLink(through), !c.followed);
        EXPECT_EQ(HostFile::OpenRead(through) != nullptr, c.followed);
    }
    SetHostChaseFallbacksForTest(false);
}

// Only a file or a link is deleted: a folder, FIFO or socket under the name stays, and a link goes
// without its target.
TEST_F(HostFileTest, DeleteRemovesFilesAndLinksOnly)
{
    ASSERT_EQ(::mkfifo((m_Dir + "/Pipe.SGV").c_str(), 0644), 0);
    ASSERT_EQ(::mkdir((m_Dir + "/Folder.SGV").c_str(), 0755), 0);
    std::ofstream(m_Dir + "/Target.SGV") << "kept";
    ASSERT_EQ(::symlink("Target.SGV", (m_Dir + "/Link.SGV").c_str()), 0);
    for (const auto& [name, error] : {std::pair{"Pipe.SGV", EINVAL}, std::pair{"Folder.SGV", EISDIR}}) {
        errno = 0;
        EXPECT_FALSE(DeleteHostFile(m_EngineDir + name)) << name;
        EXPECT_EQ(errno, error) << name;
    }
    EXPECT_TRUE(DeleteHostFile(m_EngineDir + "Link.SGV"));
    EXPECT_EQ(Slurp("Target.SGV"), "kept");
    EXPECT_EQ(EntryCount(), 3);
}

// Setting a file aside never replaces what stands at the new name; a file is moved, a link stays
// and its target's bytes are copied.
TEST_F(HostFileTest, SettingAsideNeverReplacesAndKeepsALinkAsALink)
{
    std::ofstream(m_Dir + "/Foo.SGV") << "damaged";
    std::ofstream(m_Dir + "/Foo.SGV.damaged") << "older";
    errno = 0;
    EXPECT_FALSE(SetHostFileAside(m_EngineDir + "Foo.SGV", m_EngineDir + "Foo.SGV.damaged"));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(Slurp("Foo.SGV.damaged"), "older");
    ASSERT_TRUE(SetHostFileAside(m_EngineDir + "Foo.SGV", m_EngineDir + "Foo.SGV.damaged.1"));
    EXPECT_EQ(Slurp("Foo.SGV.damaged.1"), "damaged");
    EXPECT_FALSE(HostNameExists(m_EngineDir + "Foo.SGV"));

    std::ofstream(m_Dir + "/Real.IPL") << "damaged lines";
    ASSERT_EQ(::symlink("Real.IPL", (m_Dir + "/Foo.IPL").c_str()), 0);
    ASSERT_TRUE(SetHostFileAside(m_EngineDir + "Foo.IPL", m_EngineDir + "Foo.IPL.damaged"));
    EXPECT_EQ(Slurp("Foo.IPL.damaged"), "damaged lines");
    struct stat st {};
    ASSERT_EQ(::lstat((m_Dir + "/Foo.IPL").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    errno = 0;
    EXPECT_FALSE(SetHostFileAside(m_EngineDir + "Foo.IPL", m_EngineDir + "Foo.IPL.damaged"));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(Slurp("Foo.IPL.damaged"), "damaged lines");
}

// What was looked at is what is opened: a name another process swaps between the look and the
// open never leads the open elsewhere, whether the file is opened again through its descriptor or,
// where the system has no /proc, by its name once more. The step hook swaps it at that moment, once.
TEST_F(HostFileTest, ANameSwappedAfterItsLookIsNeverOpenedInItsPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: one link swapped in is another user's";
    ASSERT_EQ(::mkdir((m_Dir + "/outside").c_str(), 0755), 0);
    std::ofstream(m_Dir + "/outside/secret") << "secret";
    const auto swapOnce = [](const std::string& ending, std::function<void(const std::string&)> swap) {
        auto done = std::make_shared<bool>(false);
        SetHostFileStepHook([=](const std::string& host) {
            if (!*done && host.ends_with(ending)) {
                *done = true;
                swap(host);
            }
        });
    };
    for (const bool fallbacks : {false, true}) {
        SCOPED_TRACE(fallbacks ? "without openat2 and /proc" : "as the system offers");
        SetHostChaseFallbacksForTest(fallbacks);
        // A file read: a link to someone's secret, or a copy of it, put in its place.
        const std::function<void(const std::string&)> swaps[] = {
            [&](const std::string& host) { ASSERT_EQ(::symlink("outside/secret", host.c_str()), 0); },
            [&](const std::string& host) { std::filesystem::copy_file(m_Dir + "/outside/secret", host); },
        };
        for (const auto& swap : swaps) {
            std::ofstream(m_Dir + "/Foo.SGV") << "mine";
            swapOnce("/Foo.SGV", [&](const std::string& host) {
                ASSERT_EQ(::rename(host.c_str(), (m_Dir + "/Foo.SGV.old").c_str()), 0);
                swap(host);
            });
            if (std::unique_ptr<HostFile> file = HostFile::OpenRead(m_EngineDir + "Foo.SGV")) {
                char bytes[16] = {};
                const std::int64_t read = file->Read(bytes, sizeof bytes);
                EXPECT_EQ(std::string(bytes, read > 0 ? static_cast<std::size_t>(read) : 0), "mine");
            }
            std::filesystem::remove(m_Dir + "/Foo.SGV");
        }
        // A settings file made at start in a shared folder: another user's link put at the free name.
        ASSERT_EQ(::chmod(m_Dir.c_str(), 01777), 0);
        swapOnce("/New.INI", [&](const std::string& host) {
            ASSERT_EQ(::symlink("outside/new", host.c_str()), 0);
            ASSERT_EQ(::lchown(host.c_str(), 12345, 12345), 0);
        });
        if (std::FILE* stream = OpenHostStream(m_EngineDir + "New.INI", "ab"))
            std::fclose(stream);
        ::chmod(m_Dir.c_str(), 0755);
        EXPECT_FALSE(std::filesystem::exists(m_Dir + "/outside/new")) << "made through another user's link";
        std::filesystem::remove(m_Dir + "/New.INI");
        // Without a swap the same steps read and make the files.
        SetHostFileStepHook(nullptr);
        std::ofstream(m_Dir + "/Foo.SGV") << "mine";
        std::unique_ptr<HostFile> file = HostFile::OpenRead(m_EngineDir + "Foo.SGV");
        ASSERT_NE(file, nullptr);
        char bytes[16] = {};
        EXPECT_EQ(file->Read(bytes, sizeof bytes), 4);
        bool made = false;
        std::FILE* stream = OpenHostStream(m_EngineDir + "New.INI", "ab", &made);
        ASSERT_NE(stream, nullptr);
        std::fclose(stream);
        EXPECT_TRUE(made);
        std::filesystem::remove(m_Dir + "/New.INI");
        std::filesystem::remove(m_Dir + "/Foo.SGV.old");
    }
    SetHostChaseFallbacksForTest(false);
}

// Runs the step once, at the first step between a look and what is done with it whose path ends
// so; the hook is removed with the object.
class CStepOnce {
public:
    CStepOnce(std::string ending, std::function<void(const std::string&)> step)
    {
        auto done = std::make_shared<bool>(false);
        SetHostFileStepHook([=](const std::string& host) {
            if (!*done && host.ends_with(ending)) {
                *done = true;
                step(host);
            }
        });
    }
    ~CStepOnce() { SetHostFileStepHook(nullptr); }
    CStepOnce(const CStepOnce&) = delete;
    CStepOnce& operator=(const CStepOnce&) = delete;
};

// A name swapped between the look and an open for writing (which empties the file) never leads
// the open to what took it: a link is not followed, and a second name of another file is found
// out before anything is emptied. Without /proc the name is opened again; with it, the file
// looked at is opened through its descriptor.
TEST_F(HostFileTest, AnOpenForWritingNeverEmptiesWhatTookTheNameAfterTheLook)
{
    ASSERT_EQ(::mkdir((m_Dir + "/outside").c_str(), 0755), 0);
    const std::string secret = m_Dir + "/outside/secret";
    const struct {
        const char* what;
        std::function<void(const std::string& name)> swap;
        bool watched;  // the other file is never even opened (a second name of it must be)
    } cases[] = {
        {"a link", [&](const std::string& name) { fs::create_symlink("outside/secret", name); }, true},
        {"a second name", [&](const std::string& name) { fs::create_hard_link(secret, name); }, false},
    };
    for (const bool fallbacks : {true, false}) {
        SetHostChaseFallbacksForTest(fallbacks);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (fallbacks ? ", without /proc" : ", through /proc"));
            std::ofstream(secret) << "secret";
            std::ofstream(m_Dir + "/Foo.INI") << "mine";
            const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            ASSERT_GE(watch, 0);
            ASSERT_GE(::inotify_add_watch(watch, secret.c_str(), IN_OPEN), 0);
            {
                CStepOnce swap("/Foo.INI", [&](const std::string& name) {
                    fs::rename(name, name + ".old");
                    c.swap(name);
                });
                if (std::FILE* stream = OpenHostStream(m_EngineDir + "Foo.INI", "wb")) {
                    std::fputs("new", stream);
                    std::fclose(stream);
                }
            }
            char events[4096];
            const bool opened = ::read(watch, events, sizeof events) > 0;
            ::close(watch);
            EXPECT_EQ(Slurp("outside/secret"), "secret");
            if (c.watched) {
                EXPECT_FALSE(opened) << "what took the name was opened";
            }
            fs::remove(m_Dir + "/Foo.INI");
            fs::remove(m_Dir + "/Foo.INI.old");
        }
    }
    SetHostChaseFallbacksForTest(false);
}

// An open for writing empties the file it opened, after making sure it is the one looked at:
// a shorter write leaves no tail of what stood there, through /proc and by the name again.
TEST_F(HostFileTest, AnOpenForWritingEmptiesTheFileItOpened)
{
    for (const bool fallbacks : {false, true}) {
        SCOPED_TRACE(fallbacks ? "by the name again" : "through /proc");
        SetHostChaseFallbacksForTest(fallbacks);
        std::ofstream(m_Dir + "/Foo.INI") << "0123456789";
        if (std::FILE* stream = OpenHostStream(m_EngineDir + "Foo.INI", "wb")) {
            std::fputs("ab", stream);
            std::fclose(stream);
        }
        EXPECT_EQ(Slurp("Foo.INI"), "ab");
    }
    SetHostChaseFallbacksForTest(false);
}

// A temporary is made only where no name stands: a stale one of the same name (left by an earlier
// process of this pid) keeps its bytes to itself, and the save holds exactly what was written.
TEST_F(HostFileTest, AStaleTemporaryOfTheSameNameNeverEndsUpInASave)
{
    std::ofstream(m_Dir + "/Foo.SGV") << "old";
    // The next temporary's number follows the one made and dropped here.
    std::string probe;
    std::FILE* stream = OpenHostTempStreamBeside(m_EngineDir + "Foo.SGV", probe);
    ASSERT_NE(stream, nullptr);
    std::fclose(stream);
    ASSERT_TRUE(DeleteHostFile(probe));
    std::string host;
    ASSERT_TRUE(EngineToHostPath(probe, host));
    const std::string prefix = ".qls-" + std::to_string(::getpid()) + "-";
    const std::string name = fs::path(host).filename().string();
    ASSERT_TRUE(name.starts_with(prefix) && name.ends_with(".tmp")) << name;
    const int number = std::stoi(name.substr(prefix.size()));
    const std::string stale = prefix + std::to_string(number + 1) + ".tmp";
    std::ofstream(m_Dir + "/" + stale) << "stale bytes that no save may hold";

    ASSERT_EQ(WriteHostFileSafely(m_EngineDir + "Foo.SGV", "new", 3), kHostWriteOk);
    EXPECT_EQ(Slurp("Foo.SGV"), "new");
    EXPECT_EQ(Slurp(stale), "stale bytes that no save may hold");
}

// A file that took the aside name after the look is never replaced, whether the file set aside is
// moved there or, behind a link, copied there.
TEST_F(HostFileTest, ASetAsideNeverReplacesAFileThatTookItsNameAfterTheLook)
{
    std::ofstream(m_Dir + "/Foo.SGV") << "damaged";
    std::ofstream(m_Dir + "/Real.IPL") << "damaged lines";
    fs::create_symlink("Real.IPL", m_Dir + "/Foo.IPL");
    for (const char* name : {"Foo.SGV", "Foo.IPL"}) {
        SCOPED_TRACE(name);
        const std::string aside = std::string(name) + ".damaged";
        {
            CStepOnce take("", [&](const std::string&) { std::ofstream(m_Dir + "/" + aside) << "an older one"; });
            errno = 0;
            EXPECT_FALSE(SetHostFileAside(m_EngineDir + name, m_EngineDir + aside));
            EXPECT_EQ(errno, EEXIST);
        }
        EXPECT_EQ(Slurp(aside), "an older one");
        EXPECT_EQ(Slurp(name), std::string(name) == "Foo.SGV" ? "damaged" : "damaged lines");
    }
}

// A FIFO put at a free name after the look (a settings file made at start) is never opened: the
// exclusive make fails, the walk looks again and finds no regular file. Nothing waits.
TEST_F(HostFileTest, AFifoPutAtAFreeNameAfterTheLookIsNeverOpened)
{
    const std::string fifo = m_Dir + "/New.INI";
    std::FILE* stream = nullptr;
    const bool waited = WatchdogHadToFreeTheFifo(fifo, [&] {
        CStepOnce put("/New.INI", [](const std::string& name) { ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0); });
        bool made = true;
        stream = OpenHostStream(m_EngineDir + "New.INI", "ab", &made);
        EXPECT_FALSE(made);
    });
    EXPECT_FALSE(waited) << "the FIFO was opened";
    EXPECT_EQ(stream, nullptr);
    if (stream)
        std::fclose(stream);
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The owner of a sticky folder may replace any file in it, another user's too, as the kernel lets
// it: such a folder is not passed over. Played as that owner, an ordinary user.
TEST(HostStickyFolder, ItsOwnerMayReplaceAnotherUsersFileInIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the case makes files of two users";
    CTempFolder dir;
    ASSERT_EQ(::chmod(dir.Host().c_str(), 0755), 0);
    fs::create_directory(dir.Host("mine"));
    ASSERT_EQ(::chown(dir.Host("mine").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(dir.Host("mine").c_str(), 01777), 0);
    dir.Write("mine/Root.SGV", "root's");
    ASSERT_EQ(::chmod(dir.Host("mine/Root.SGV").c_str(), 0644), 0);
    const std::string engine = dir.Engine("mine/Root.SGV");
    const int code = RunAsUser(65534, [&] {
        if (!CanReplaceHostFile(engine))
            return 11;
        return WriteHostFileSafely(engine, "new", 3) == kHostWriteOk ? 0 : 12;
    });
    EXPECT_EQ(code, 0) << "11 said not replaceable, 12 not replaced";
    EXPECT_EQ(dir.Read("mine/Root.SGV"), "new");
}

TEST(HostTempFile, IsMadeEmptyWithItsPrefix)
{
    std::string engine;
    ASSERT_TRUE(CreateHostTempFile(engine));
    std::string host;
    ASSERT_TRUE(EngineToHostPath(engine, host));
    EXPECT_NE(host.find("/QLS"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(host.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_TRUE(DeleteHostFile(engine));
}

} // namespace
