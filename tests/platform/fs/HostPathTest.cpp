// Engine <-> host path mapping: case-insensitive lookup, the cache, double-byte names.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/fs/HostFile.h"
#include "platform/fs/HostPath.h"
#include "platform/text/HostNameText.h"
#include "support/SharedCodePairs.h"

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

    std::string ReadBack(const std::string& relative)
    {
        std::ifstream in(m_Dir + "/" + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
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

TEST(HostPath, HostNamesKeepTheirBytesThroughTheEngine)
{
    const char* const hosts[] = {
        "/tmp/\xE9\x96\x8B\xE7\x99\xBA\xE3\x80\x9C/b",  // 開発〜: U+301C, not U+FF5E
        "/tmp/a\xC2\xA5" "b/G",                          // a¥b: one folder, not a\b
        "/tmp/\xE2\x88\x92\xE2\x80\x96\xE2\x80\x94\xC2\xA2\xC2\xA3\xC2\xAC",
        "/tmp/caf\xC3\xA9",  // no code page 932 form
        "/tmp/caf\xE9/x",     // not UTF-8
        "/tmp/a\\b",          // a backslash in a name
    };
    for (const char* host : hosts) {
        std::string engine, back;
        ASSERT_TRUE(HostToEnginePath(host, engine)) << host;
        ASSERT_TRUE(EngineToHostPath(engine, back)) << host;
        EXPECT_EQ(back, host);
        // Each name is one component to the engine: one step back leaves its folder.
        const std::string host_ = host;
        ASSERT_TRUE(EngineToHostPath(engine + "\\..\\x", back));
        EXPECT_EQ(back, host_.substr(0, host_.find_last_of('/')) + "/x") << host;
    }
    std::string out;
    EXPECT_FALSE(EngineToHostPath("C:\\\x81", out));  // lead byte cut short
    EXPECT_FALSE(EngineToHostPath("C:\\\xA0x", out));  // not a CP932 character
}

TEST_F(HostPathTest, AFolderTheHostNamedKeepsTheHostsSpelling)
{
    ASSERT_EQ(::mkdir((m_Dir + "/Data").c_str(), 0755), 0);
    // A folder the host names that is not there yet is made as the host spelt it, never taken
    // for a folder of another case that someone else made.
    std::string engine, host;
    ASSERT_TRUE(HostToEnginePath(m_Dir + "/data/", engine));
    ASSERT_TRUE(EngineToHostPath(engine + "QLS", host));
    EXPECT_EQ(host, m_Dir + "/data/QLS");
    std::string spelling;
    EXPECT_FALSE(FindHostNameSpelling(m_Dir, "data", HostNameMatch::GameName, spelling));
    // The names a game writes are still found whatever their case.
    EXPECT_EQ(Host("DATA"), m_Dir + "/Data");
}

TEST_F(HostPathTest, AStepUpTheHostWroteIsLeftForTheWalk)
{
    ASSERT_EQ(::mkdir((m_Dir + "/deep").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((m_Dir + "/deep/er").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((m_Dir + "/b").c_str(), 0755), 0);
    ASSERT_EQ(::symlink((m_Dir + "/deep/er").c_str(), (m_Dir + "/b/ln").c_str()), 0);
    // After a link, ".." is the parent of the link's target (deep), not the folder b: the host
    // path keeps it for the walk, which resolves it as the system does.
    std::string engine, host;
    ASSERT_TRUE(HostToEnginePath(m_Dir + "/b/ln/../data/", engine));
    ASSERT_TRUE(EngineToHostPath(engine + "QLS\\Foo.INI", host));
    EXPECT_EQ(host, m_Dir + "/b/ln/../data/QLS/Foo.INI");
    // A step back the engine takes along its own text stays one.
    ASSERT_TRUE(EngineToHostPath(engine + "QLS\\..\\Foo.INI", host));
    EXPECT_EQ(host, m_Dir + "/b/ln/../data/Foo.INI");
}

TEST_F(HostPathTest, EitherCharacterOfASharedCodeIsFoundByTheCode)
{
    for (const SharedCodePair& pair : kSharedCodePairs) {
        SCOPED_TRACE(pair.other);
        const std::string other = std::string("o") + pair.other + ".txt";
        const std::string read = std::string("r") + pair.read + ".txt";
        // Both spellings there: the code page's own reading is the exact one.
        const std::string both = std::string("b") + pair.read + ".txt";
        Touch(other);
        Touch(read);
        Touch(std::string("b") + pair.other + ".txt");
        Touch(both);
        ClearHostPathCache();
        EXPECT_EQ(Host(std::string("O") + pair.code + ".TXT"), m_Dir + "/" + other);
        EXPECT_EQ(Host(std::string("r") + pair.code + ".txt"), m_Dir + "/" + read);
        EXPECT_EQ(Host(std::string("b") + pair.code + ".txt"), m_Dir + "/" + both);
    }
}

// A game's name is found exact first, then in another letter case, then with the other
// character of a shared code, whichever order the folder lists them in.
TEST_F(HostPathTest, TheExactSpellingThenLetterCaseThenASharedCodeWhateverTheFoldersOrder)
{
    int round = 0;
    for (const SharedCodePair& pair : kSharedCodePairs) {
        for (const bool caseTwinFirst : {true, false}) {
            SCOPED_TRACE(std::string(pair.other) + (caseTwinFirst ? ", case twin made first" : ", code twin made first"));
            const std::string folder = "round" + std::to_string(++round);
            ASSERT_EQ(::mkdir((m_Dir + "/" + folder).c_str(), 0755), 0);
            const std::string caseTwin = folder + "/Bx" + pair.read + ".qsn";
            const std::string codeTwin = folder + "/bx" + pair.other + ".qsn";
            // Two of another case: the first in byte order, not the first listed.
            const std::string laterCase = folder + "/bX" + pair.read + ".qsn";
            for (const std::string& name : caseTwinFirst ? std::vector{laterCase, caseTwin, codeTwin}
                                                         : std::vector{codeTwin, caseTwin, laterCase})
                Touch(name);
            ClearHostPathCache();
            const std::string asked = folder + "\\bx" + pair.code + ".qsn";
            EXPECT_EQ(Host(asked), m_Dir + "/" + caseTwin);
            ASSERT_EQ(::unlink((m_Dir + "/" + caseTwin).c_str()), 0);
            ASSERT_EQ(::unlink((m_Dir + "/" + laterCase).c_str()), 0);
            ClearHostPathCache();
            EXPECT_EQ(Host(asked), m_Dir + "/" + codeTwin);
            Touch(folder + "/bx" + pair.read + ".qsn");
            ClearHostPathCache();
            EXPECT_EQ(Host(asked), m_Dir + "/" + folder + "/bx" + pair.read + ".qsn");
        }
    }
}

// A name made from a host name ("x〜" from a program "x〜.x86_64") is that name: found as spelt
// or in another letter case, never as the other character of its shared code, both when it is
// looked up and when a file is written or read under it; a game's name beside it still is.
TEST_F(HostPathTest, ANameMadeFromAHostNameIsNeverItsSharedCodeTwin)
{
    int round = 0;
    for (const SharedCodePair& pair : kSharedCodePairs) {
        for (const bool madeFromOther : {true, false}) {
            const std::string mine = madeFromOther ? pair.other : pair.read;
            const std::string theirs = madeFromOther ? pair.read : pair.other;
            SCOPED_TRACE("made from " + mine);
            const std::string folder = "round" + std::to_string(++round);
            ASSERT_EQ(::mkdir((m_Dir + "/" + folder).c_str(), 0755), 0);
            Touch(folder + "/x" + theirs + ".INI", "theirs");
            Touch(folder + "/x" + theirs + ".SGV", "theirs");
            Touch(folder + "/G" + theirs + ".qsn", "game");
            ClearHostPathCache();
            const std::string engineFolder = m_EngineDir + "\\" + folder + "\\";
            const std::string prefix = engineFolder + HostNameToEngineText("x" + mine + ".");
            NoteHostMadeNames(prefix + "INI");
            NoteHostMadeNames(prefix + "S");

            std::string host;
            ASSERT_TRUE(EngineToHostPath(prefix + "INI", host));
            EXPECT_EQ(host, m_Dir + "/" + folder + "/x" + mine + ".INI");
            EXPECT_EQ(HostFile::OpenRead(prefix + "SGV"), nullptr);
            ASSERT_EQ(WriteHostFileSafely(prefix + "SGV", "mine", 4), kHostWriteOk);
            EXPECT_EQ(ReadBack(folder + "/x" + mine + ".SGV"), "mine");
            EXPECT_EQ(ReadBack(folder + "/x" + theirs + ".SGV"), "theirs");
            EXPECT_EQ(ReadBack(folder + "/x" + theirs + ".INI"), "theirs");
            // Another letter case is still the same name.
            Touch(folder + "/X" + mine + ".INI", "mine");
            ClearHostPathCache();
            ASSERT_TRUE(EngineToHostPath(prefix + "INI", host));
            EXPECT_EQ(host, m_Dir + "/" + folder + "/X" + mine + ".INI");
            // A game's name in the same folder finds either character.
            ASSERT_TRUE(EngineToHostPath(engineFolder + "g" + pair.code + ".qsn", host));
            EXPECT_EQ(host, m_Dir + "/" + folder + "/G" + theirs + ".qsn");
        }
    }
}

// A name made from a host name finds its letter-case twin whatever letters differ, the ends of the
// alphabet too: "ZOO.INI" is the settings of "zoo.x86_64", and "zoo.ini" those of "ZOO.x86_64".
TEST_F(HostPathTest, ALetterCaseTwinOfAMadeNameMayDifferInAnyLetter)
{
    const struct {
        const char* onDisk;
        const char* made;
    } cases[] = {
        {"ZOO.INI", "zoo.INI"}, {"zoo.ini", "ZOO.ini"}, {"AAA.INI", "aaa.INI"}, {"aaa.ini", "AAA.ini"},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.onDisk);
        const std::string folder = "case" + std::to_string(++round);
        ASSERT_EQ(::mkdir((m_Dir + "/" + folder).c_str(), 0755), 0);
        Touch(folder + "/" + c.onDisk);
        const std::string made = m_EngineDir + "\\" + folder + "\\" + c.made;
        NoteHostMadeNames(made);
        std::string host;
        ASSERT_TRUE(EngineToHostPath(made, host));
        EXPECT_EQ(host, m_Dir + "/" + folder + "/" + c.onDisk);
    }
}

} // namespace
