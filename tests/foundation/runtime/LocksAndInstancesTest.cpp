// The re-entrant lock, named mutexes and the module path.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "foundation/runtime/CriticalLock.h"
#include "foundation/runtime/NamedMutex.h"
#include "platform/runtime/ModulePath.h"

namespace {

// Both Enter calls by the owning thread return. Another thread's try_lock is refused while the
// lock is held, and succeeds once both entries are matched by Leave.
TEST(CriticalLock, OwnerMayEnterAgainOthersWait)
{
    CCriticalLock lock;
    lock.Enter();
    lock.Enter();
    bool otherGot = true;
    // The probe runs on its own thread because try_lock from the owner would simply enter again.
    // The join makes sure otherGot is written before it is checked.
    std::thread([&] { otherGot = lock.try_lock(); }).join();
    EXPECT_FALSE(otherGot);
    lock.Leave();
    lock.Leave();
    std::thread([&] {
        otherGot = lock.try_lock();
        // The probe unlocks what it took, so the lock is not left held by a thread that has ended.
        if (otherGot)
            lock.unlock();
    }).join();
    EXPECT_TRUE(otherGot);
}

// Lock files go to a private runtime folder of the test's own.
class InstanceTest : public ::testing::Test {
protected:
    // Each case gets a fresh runtime folder. Lock files and links from one case never meet
    // another's.
    void SetUp() override
    {
        std::string pattern = std::string(QLS_TEST_BINARY_DIR) + "/runXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
        // Mode 0700 is required: RuntimeFolderOpenToOthersIsNotUsed shows that a folder others can
        // write to is passed over for one under /tmp.
        ASSERT_EQ(::chmod(m_Dir.c_str(), 0700), 0);
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // TearDown needs to know whether the variable existed, so it can unset it rather than
        // leave it set to an empty value.
        m_HadOld = old != nullptr;
        if (old)
            m_Old = old;
        ::setenv("XDG_RUNTIME_DIR", m_Dir.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_HadOld)
            ::setenv("XDG_RUNTIME_DIR", m_Old.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        // Removes the folder with every lock file and link the case made.
        std::system(("rm -rf '" + m_Dir + "'").c_str());
    }
    std::string m_Dir, m_Old;
    bool m_HadOld = false;
};

// MakeMutexName turns "\\" into "+". LockFilePath also turns "/" into "+" and adds ".lock" inside
// the runtime folder. A 300-character name is replaced by a "hashed-" file name, and the same name
// always gives the same file.
TEST_F(InstanceTest, MutexNameFromTheModulePath)
{
    EXPECT_EQ(CSingleInstanceGuard::MakeMutexName("C:\\Games\\Foo.exe"), "C:+Games+Foo.exe");
    EXPECT_EQ(HostInstanceLock::LockFilePath("Z:+home+a/b"), m_Dir + "/Z:+home+a+b.lock");
    std::string longName(300, 'x');
    std::string hashed = HostInstanceLock::LockFilePath(longName);
    EXPECT_EQ(hashed.rfind(m_Dir + "/hashed-", 0), 0u) << hashed;
    EXPECT_EQ(hashed, HostInstanceLock::LockFilePath(longName));  // stable
}

// A second guard on the same path is not first while the first one lives, and a different path
// gets its own lock. After the scope ends, a new guard on the first path is first again, so
// destroying a guard releases its lock.
TEST_F(InstanceTest, SecondGuardOfOneModuleIsNotFirst)
{
    {
        CSingleInstanceGuard first("Z:\\games\\Foo");
        EXPECT_TRUE(first.IsFirstInstance());
        CSingleInstanceGuard second("Z:\\games\\Foo");
        EXPECT_FALSE(second.IsFirstInstance());
        CSingleInstanceGuard other("Z:\\games\\Bar");  // another game, same runtime
        EXPECT_TRUE(other.IsFirstInstance());
    }
    CSingleInstanceGuard again("Z:\\games\\Foo");
    EXPECT_TRUE(again.IsFirstInstance());
}

TEST_F(InstanceTest, EveryWayOfTypingOneProgramsPathTakesOneLock)
{
    // probe/ holds the program Foo and a second link Bar; alias is a link to probe.
    const std::string probe = m_Dir + "/probe";
    ASSERT_EQ(::mkdir(probe.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((probe + "/sub").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(probe.c_str(), (m_Dir + "/alias").c_str()), 0);
    char* cwd = ::getcwd(nullptr, 0);
    const std::string previous = cwd;
    std::free(cwd);
    // Each guard is started as the program would be: its path as typed, from a working folder.
    const auto guardAs = [](const std::string& folder, const char* typed) {
        EXPECT_EQ(::chdir(folder.c_str()), 0);
        SetHostModulePath(typed);
        return std::make_unique<CSingleInstanceGuard>();
    };
    // first lives to the end of the case. Each later guard is a temporary that is destroyed,
    // releasing nothing it was refused, once its own check is done.
    const auto first = guardAs(probe, "./Foo");
    EXPECT_TRUE(first->IsFirstInstance());
    EXPECT_FALSE(guardAs(probe + "/sub", "../Foo")->IsFirstInstance());
    // The path goes through the alias link to the folder. It must still land on probe/Foo, so the
    // guard is refused like the plainer spellings.
    EXPECT_FALSE(guardAs(m_Dir, "alias/Foo")->IsFirstInstance());
    EXPECT_FALSE(guardAs(m_Dir, (probe + "/./sub/../Foo").c_str())->IsFirstInstance());
    // Another link to the same runtime plays its own game beside it.
    EXPECT_TRUE(guardAs(probe, "./Bar")->IsFirstInstance());
    // Restores the working folder and clears the module path, so later tests start as before.
    EXPECT_EQ(::chdir(previous.c_str()), 0);
    SetHostModulePath("");
}

// The child takes the lock and reports through one pipe, then waits on the other before calling
// _exit. _exit runs no destructors, so only the process ending can free the lock.
TEST_F(InstanceTest, LockDiesWithItsProcess)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    int release[2];
    ASSERT_EQ(::pipe(release), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HostInstanceLock lock;
        char c = lock.Open("Z:+games+Foo") == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(release[0], &c, 1);
        ::_exit(0);  // dies holding the lock
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    CNamedMutex mutex;
    // Open returns 1 while another process holds the name, and 0 once it is taken here.
    EXPECT_EQ(mutex.Open("Z:+games+Foo"), 1);
    (void)!::write(release[1], "x", 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(mutex.Open("Z:+games+Foo"), 0);
    EXPECT_TRUE(mutex.IsHeld());
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);
}

TEST_F(InstanceTest, RuntimeFolderOpenToOthersIsNotUsed)
{
    // Opening the folder to everyone makes LockFilePath fall back to a per-user folder under /tmp.
    // lstat checks that folder itself, not a link target, and requires mode 0700.
    ASSERT_EQ(::chmod(m_Dir.c_str(), 0777), 0);
    std::string path = HostInstanceLock::LockFilePath("name");
    EXPECT_EQ(path, "/tmp/qls-" + std::to_string(::getuid()) + "/name.lock");
    struct stat st {};
    ASSERT_EQ(::lstat(("/tmp/qls-" + std::to_string(::getuid())).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A relative path is made absolute against the working folder; an absolute one is kept.
// GetModulePath gives the engine spelling, "Z:" with "\\". An empty path makes GetModulePath fail.
TEST(ModulePath, IsTheStartedPathNotTheLinkTarget)
{
    char* cwd = ::getcwd(nullptr, 0);
    std::string here = cwd;
    std::free(cwd);
    SetHostModulePath("./games/Foo.x86_64");
    EXPECT_EQ(GetHostModulePath(), here + "/games/Foo.x86_64");
    SetHostModulePath("/opt/qls/Foo");
    EXPECT_EQ(GetHostModulePath(), "/opt/qls/Foo");
    std::string engine;
    ASSERT_TRUE(GetModulePath(engine));
    EXPECT_EQ(engine, "Z:\\opt\\qls\\Foo");
    SetHostModulePath("sh");  // a bare name is looked up on $PATH
    EXPECT_EQ(GetHostModulePath().substr(GetHostModulePath().size() - 3), "/sh");
    SetHostModulePath("");
    EXPECT_FALSE(GetModulePath(engine));
}

} // namespace
