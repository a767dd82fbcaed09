// Engine <-> host path mapping: case-insensitive lookup, the cache, double-byte names.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/fs/HostPath.h"

namespace {

// A fresh host folder per test, removed afterwards.
class HostPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = std::string(QLS_TEST_BINARY_DIR) + "/hostpathXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
        ASSERT_TRUE(HostToEnginePath(m_Dir, m_EngineDir));
        ClearHostPathCache();
    }
    void TearDown() override { std::system(("rm -rf '" + m_Dir + "'").c_str()); }

    void Touch(const std::string& relative, const std::string& content = "x")
    {
        std::ofstream(m_Dir + "/" + relative) << content;
    }
    std::string Host(const std::string& engineRelative)
    {
        std::string host;
        EXPECT_TRUE(EngineToHostPath(m_EngineDir + "\\" + engineRelative, host));
        return host;
    }

    std::string m_Dir;
    std::string m_EngineDir;
};

TEST_F(HostPathTest, ComponentsAreFoundWhateverTheirCase)
{
    ASSERT_EQ(::mkdir((m_Dir + "/Data").c_str(), 0755), 0);
    Touch("Data/Game.QMN");
    EXPECT_EQ(Host("data\\game.qmn"), m_Dir + "/Data/Game.QMN");
    EXPECT_EQ(Host("DATA/GAME.qmn"), m_Dir + "/Data/Game.QMN");
    // A name that does not exist keeps its own spelling (it names a file to create).
    EXPECT_EQ(Host("data\\New.txt"), m_Dir + "/Data/New.txt");
    EXPECT_EQ(Host("Missing\\Sub\\x.txt"), m_Dir + "/Missing/Sub/x.txt");
}

TEST_F(HostPathTest, ExactSpellingWinsOverAnotherCase)
{
    Touch("a.txt");
    Touch("A.txt");
    EXPECT_EQ(Host("A.txt"), m_Dir + "/A.txt");
    EXPECT_EQ(Host("a.txt"), m_Dir + "/a.txt");
}

TEST_F(HostPathTest, FileMadeAfterTheFolderWasCachedIsFoundAtOnce)
{
    Touch("first.txt");
    EXPECT_EQ(Host("FIRST.TXT"), m_Dir + "/first.txt");  // caches the folder
    Touch("Later.Dat");  // made behind the cache's back
    EXPECT_EQ(Host("later.dat"), m_Dir + "/Later.Dat");
    // The engine's own notes update the cache: a removed entry is forgotten.
    ASSERT_EQ(::unlink((m_Dir + "/Later.Dat").c_str()), 0);
    NoteHostPathRemoved(m_Dir + "/Later.Dat");
    Touch("LATER.DAT");
    EXPECT_EQ(Host("later.dat"), m_Dir + "/LATER.DAT");
}

// The folder's modification time, read and set.
timespec Modified(const std::string& folder)
{
    struct stat st {};
    EXPECT_EQ(::stat(folder.c_str(), &st), 0);
    return st.st_mtim;
}

void SetModified(const std::string& folder, timespec when)
{
    const timespec times[2] = {{0, UTIME_OMIT}, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

TEST_F(HostPathTest, AMissListsTheFolderAgainOnlyWhenItsModificationTimeMoved)
{
    Touch("a.txt");
    timespec old = Modified(m_Dir);
    old.tv_sec -= 3600;
    SetModified(m_Dir, old);
    EXPECT_EQ(Host("B.TXT"), m_Dir + "/B.TXT");  // a miss: the folder is listed
    // A file made behind the cache's back whose folder kept its time is not seen: the
    // miss costs no second listing.
    Touch("b.txt");
    SetModified(m_Dir, old);
    EXPECT_EQ(Host("B.TXT"), m_Dir + "/B.TXT");
    // Once the time moves, the next miss lists the folder again.
    old.tv_sec += 60;
    SetModified(m_Dir, old);
    EXPECT_EQ(Host("B.TXT"), m_Dir + "/b.txt");
}

TEST_F(HostPathTest, AListingMadeRightAfterAChangeDoesNotVouchForMisses)
{
    // The folder changed just now: a change within the same tick of the file system's
    // clock could keep its time, so misses keep listing it.
    Touch("a.txt");
    const timespec recent = Modified(m_Dir);
    EXPECT_EQ(Host("C.TXT"), m_Dir + "/C.TXT");
    Touch("c.txt");
    SetModified(m_Dir, recent);
    EXPECT_EQ(Host("C.TXT"), m_Dir + "/c.txt");
}

TEST_F(HostPathTest, DoubleByteNameWithBackslashTrailIsOneComponent)
{
    // "表" is 95 5C in code page 932: its second byte is the backslash's code.
    ASSERT_EQ(::mkdir((m_Dir + "/表示").c_str(), 0755), 0);
    Touch("表示/ソ.txt");
    const std::string table = "\x95\x5C\x8E\xA6";  // 表示
    const std::string so = "\x83\x5C.TXT";          // ソ.TXT, trail byte 0x5C again
    EXPECT_EQ(Host(table + "\\" + so), m_Dir + "/表示/ソ.txt");
}

TEST(HostPath, RootsAndDotsMapToTheHostRoot)
{
    struct Case {
        const char* engine;
        const char* host;
    };
    const Case cases[] = {
        {"C:\\", "/"},
        {"Z:\\..\\..\\..\\x", "/x"},
        {"C:\\a\\.\\b\\..\\c", "/a/c"},
        {"d:x", "/x"},
        {"\\\\srv\\share\\f", "/srv/share/f"},
        {"\\top", "/top"},
        {"rel\\x", "rel/x"},
    };
    ClearHostPathCache();
    for (const auto& c : cases) {
        std::string host;
        ASSERT_TRUE(EngineToHostPath(c.engine, host)) << c.engine;
        // Missing components keep their spelling, so these compare exactly.
        EXPECT_EQ(host, c.host) << c.engine;
    }
}

TEST(HostPath, HostPathsRoundTripThroughTheEngineForm)
{
    struct Case {
        const char* host;
        const char* engine;
    };
    const Case cases[] = {
        {"/", "Z:\\"},
        {"/home/user/ゲーム/Foo", "Z:\\home\\user\\\x83\x51\x81\x5B\x83\x80\\Foo"},
        {"/tmp/表/", "Z:\\tmp\\\x95\x5C\\"},
        {"rel/a.txt", "rel\\a.txt"},
    };
    for (const auto& c : cases) {
        std::string engine;
        ASSERT_TRUE(HostToEnginePath(c.host, engine)) << c.host;
        EXPECT_EQ(engine, c.engine) << c.host;
        std::string back;
        ASSERT_TRUE(EngineToHostPath(engine, back));
        std::string expected = c.host;
        if (expected.size() > 1 && expected.back() == '/')
            expected.pop_back();
        EXPECT_EQ(back, expected);
    }
}

TEST(HostPath, NamesWithoutACounterpartAreRefused)
{
    std::string out;
    EXPECT_FALSE(HostToEnginePath("/tmp/caf\xC3\xA9", out));  // é has no CP932 form
    EXPECT_FALSE(HostToEnginePath("/tmp/a\\b", out));         // would split in the engine
    EXPECT_FALSE(HostToEnginePath("/tmp/\xFF", out));          // not UTF-8
    EXPECT_FALSE(EngineToHostPath("C:\\\x81", out));           // lead byte cut short
    EXPECT_FALSE(EngineToHostPath("C:\\\xA0x", out));          // not a CP932 character
}

} // namespace
