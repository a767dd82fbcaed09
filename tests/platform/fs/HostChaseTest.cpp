// The walk's edges: how many links it follows, whose links in a shared folder, when /proc is
// trusted to open a looked-at file again, and that no folder is made through a link to nowhere.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "platform/fs/HostChase.h"
#include "platform/fs/HostFile.h"
#include "platform/fs/HostFileFault.h"
#include "platform/fs/HostFolders.h"
#include "platform/fs/HostPath.h"
#include "support/AsUser.h"
#include "support/FifoWatchdog.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kPlayer = 65534;    // an ordinary user
constexpr uid_t kStranger = 12345;  // someone else

std::string Engine(const std::string& host)
{
    std::string engine;
    EXPECT_TRUE(HostToEnginePath(host, engine));
    return engine;
}

std::string ReadAll(std::string_view engine)
{
    std::unique_ptr<HostFile> file = HostFile::OpenRead(engine);
    if (!file)
        return "(not opened)";
    char bytes[64] = {};
    const std::int64_t read = file->Read(bytes, sizeof bytes);
    return std::string(bytes, read > 0 ? static_cast<std::size_t>(read) : 0);
}

// As the kernel's own walk: a chain of 40 links reaches its file, one of 41 is ELOOP.
TEST(HostChase, AChainOfFortyLinksIsFollowedAndOneMoreIsALoop)
{
    CTempFolder dir;
    dir.Write("end.txt", "end");
    for (const int links : {40, 41}) {
        SCOPED_TRACE(std::to_string(links) + " links");
        // c<links>-1 -> c<links>-2 -> ... -> c<links>-<links> -> end.txt
        const auto name = [&](int at) {
            std::string chain = "c";
            chain += std::to_string(links);
            chain += '-';
            chain += std::to_string(at);
            return chain;
        };
        for (int at = 1; at <= links; ++at)
            fs::create_symlink(at == links ? "end.txt" : name(at + 1), dir.Host(name(at)));
        const bool followed = links <= 40;
        const int kernel = ::open(dir.Host(name(1)).c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_EQ(kernel >= 0, followed) << "the kernel's own count";
        if (kernel >= 0)
            ::close(kernel);
        HostPlace place;
        errno = 0;
        EXPECT_EQ(ChaseHostPath(dir.Host(name(1)), HostChaseEnd::FollowLinks, place), followed);
        if (followed) {
            EXPECT_TRUE(place.IsRegular());
            EXPECT_EQ(ReadAll(Engine(dir.Host(name(1)))), "end");
        } else {
            EXPECT_EQ(errno, ELOOP);
            EXPECT_EQ(HostFile::OpenRead(Engine(dir.Host(name(1)))), nullptr);
        }
    }
}

// In a shared folder (mode 1777) that another user owns, as /tmp is root's, the player's own link
// is followed, at a file's name and in a folder position; a stranger's beside it is not.
TEST(HostChase, ThePlayersOwnLinkInAnotherUsersSharedFolderIsFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the case makes files of other users";
    CTempFolder dir;
    ASSERT_EQ(::chmod(dir.Host().c_str(), 0755), 0);
    fs::create_directory(dir.Host("shared"));
    ASSERT_EQ(::chmod(dir.Host("shared").c_str(), 01777), 0);
    fs::create_directory(dir.Host("own"));
    dir.Write("own/notes.txt", "notes");
    const auto plant = [&](const char* target, const std::string& link, uid_t owner) {
        fs::create_symlink(target, dir.Host(link));
        ASSERT_EQ(::lchown(dir.Host(link).c_str(), owner, owner), 0);
    };
    for (const char* own : {"own", "own/notes.txt"})
        ASSERT_EQ(::chown(dir.Host(own).c_str(), kPlayer, kPlayer), 0);
    plant("../own/notes.txt", "shared/Foo.IPL", kPlayer);
    plant("../own", "shared/hop", kPlayer);
    plant("../own/notes.txt", "shared/Their.IPL", kStranger);
    const std::string atName = Engine(dir.Host("shared/Foo.IPL"));
    const std::string through = Engine(dir.Host("shared/hop/notes.txt"));
    const std::string theirs = Engine(dir.Host("shared/Their.IPL"));
    const int code = RunAsUser(kPlayer, [&] {
        if (IsHostForeignLink(atName) || IsHostForeignLink(through))
            return 11;
        if (ReadAll(through) != "notes")
            return 12;
        if (WriteHostFileSafely(atName, "mine", 4) != kHostWriteOk)
            return 13;
        if (!IsHostForeignLink(theirs) || HostFile::OpenRead(theirs) != nullptr)
            return 14;
        return 0;
    });
    EXPECT_EQ(code, 0) << "11 own link called another user's, 12 not read through, 13 not written through, "
                          "14 the stranger's followed";
    EXPECT_EQ(dir.Read("own/notes.txt"), "mine");
    EXPECT_TRUE(fs::is_symlink(dir.Host("shared/Foo.IPL")));
}

// Where /proc is procfs, a looked-at file is opened again through its descriptor: a file renamed
// away after the look is still the one read, though its name now holds another.
TEST(HostProc, ProcfsOpensTheFileLookedAtThroughItsDescriptor)
{
    CTempFolder dir;
    dir.Write("Foo.SGV", "mine");
    SetHostProcFolderForTest({});
    SetHostFileStepHook([&](const std::string&) {
        SetHostFileStepHook(nullptr);
        fs::rename(dir.Host("Foo.SGV"), dir.Host("Foo.SGV.old"));
        dir.Write("Foo.SGV", "another");
    });
    EXPECT_EQ(ReadAll(dir.Engine("Foo.SGV")), "mine");
    SetHostFileStepHook(nullptr);
}

// A /proc that is not procfs (a tmpfs that anyone may write, mounted there) holds what a stranger
// put under self/fd: here links to a FIFO for every descriptor. It is never trusted: the file is
// opened by its name, no FIFO is opened (the start would wait for good) and messages name the
// folder as walked. Returns 0, or the first check that failed.
int UseFilesBesideAFakeProc(const std::string& folder, const std::string& fifo)
{
    std::ofstream(folder + "/Foo.INI") << "mine";
    int failed = 0;
    const bool waited = WatchdogHadToFreeTheFifo(fifo, [&] {
        if (ReadAll(Engine(folder + "/Foo.INI")) != "mine")
            failed = 21;
        else if (std::FILE* stream = OpenHostStream(Engine(folder + "/Foo.INI"), "ab")) {
            std::fputs("+", stream);
            std::fclose(stream);
        } else {
            failed = 22;
        }
    });
    if (waited)
        return 20;
    if (failed != 0)
        return failed;
    std::string named;
    if (!CanMakeHostFileBeside(Engine(folder + "/Foo.INI"), named) || named != Engine(folder))
        return 23;
    std::ifstream in(folder + "/Foo.INI");
    return std::string(std::istreambuf_iterator<char>(in), {}) == "mine+" ? 0 : 24;
}

void PlantStrangersProc(const std::string& proc, const std::string& fifo)
{
    fs::create_directories(proc + "/self/fd");
    for (int fd = 0; fd < 256; ++fd)
        fs::create_symlink(fifo, proc + "/self/fd/" + std::to_string(fd));
}

// Mounts a world-writable tmpfs on /proc in a mount namespace of the child's own, as
// "mount -t tmpfs none /proc" would. 0 when mounted; 77 where the kernel allows no namespace.
int MountTmpfsOnProc()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        // Without the right to mount: as the root of a user namespace of its own.
        const uid_t user = ::geteuid();
        const gid_t group = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return 77;
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << user << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << group << " 1";
    }
    // Private first, so that nothing mounted here reaches the system's own namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return 77;
    if (::mount("none", "/proc", "tmpfs", 0, "mode=1777") != 0)
        return 77;
    return 0;
}

TEST(HostProc, AProcThatIsNotProcfsIsNeverTrusted)
{
    CTempFolder dir;
    const std::string fifo = dir.Host("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);

    // A folder of the test's own stands for /proc: it is on no procfs.
    fs::create_directory(dir.Host("files"));
    PlantStrangersProc(dir.Host("proc"), fifo);
    SetHostProcFolderForTest(dir.Host("proc"));
    EXPECT_EQ(UseFilesBesideAFakeProc(dir.Host("files"), fifo), 0)
        << "20 a FIFO opened, 21 not read, 22 not opened for appending, 23 folder misnamed, 24 not appended";
    SetHostProcFolderForTest({});

    // A tmpfs on /proc itself, in a child of its own mount namespace where the kernel allows one.
    fs::create_directory(dir.Host("mounted"));
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);  // a FIFO opened waits for good: the child ends instead
        const int mounted = MountTmpfsOnProc();
        if (mounted != 0)
            ::_exit(mounted);
        PlantStrangersProc("/proc", fifo);
        SetHostProcFolderForTest({});  // what the parent found is no longer so
        ::_exit(UseFilesBesideAFakeProc(dir.Host("mounted"), fifo));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child waited (a FIFO opened) or failed";
    if (WEXITSTATUS(status) == 77) {
        std::printf("No mount namespace here: only the folder standing for /proc was tried.\n");
        return;
    }
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "20 a FIFO opened, 21 not read, 22 not opened for appending, 23 folder misnamed, 24 not appended";
}

// The player's own link to nowhere on the way (saves -> a mount point's folder, nothing mounted):
// no folder is made through it, and nothing appears in the mount point. Once the folder is there,
// the link leads to it as any other.
TEST(HostFolderMaking, NoFolderIsMadeThroughALinkToNowhere)
{
    CTempFolder dir;
    fs::create_directory(dir.Host("usb"));
    fs::create_symlink(dir.Host("usb/qls"), dir.Host("saves"));
    for (const std::string& folder : {Engine(dir.Host("saves")), Engine(dir.Host("saves")) + "\\QLS\\"}) {
        SCOPED_TRACE(folder);
        EXPECT_FALSE(MakeHostFolder(folder));
        EXPECT_TRUE(fs::is_empty(dir.Host("usb"))) << "made under the mount point";
    }
    fs::create_directory(dir.Host("usb/qls"));
    EXPECT_TRUE(MakeHostFolder(Engine(dir.Host("saves")) + "\\QLS\\"));
    EXPECT_TRUE(fs::is_directory(dir.Host("usb/qls/QLS")));
}

} // namespace
