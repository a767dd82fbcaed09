/*
 * Tests QPassedLine, the per-script record of which lines have been read. Names are matched
 * regardless of case and stored in lower case, a changed line count clears a file's flags, and bad
 * indices are logged. The fixture points the read-line flags path at a file in a per-test folder,
 * so Save and Load go through real host files. That includes an injected write fault and damaged
 * contents. QScriptFile::Load registers only .qsn files, and only once a record exists.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "foundation/log/ErrorLog.h"
#include "foundation/serialize/QSerialize.h"
#include "foundation/services/EnvPath.h"
#include "platform/fs/HostFileFault.h"
#include "platform/fs/HostPath.h"
#include "script/file/QScriptFile.h"
#include "script/passed/QPassedLine.h"
#include "script/proxy/QProxyFiles.h"

namespace {

namespace fs = std::filesystem;

TEST(PassedLine, NamesDifferingInCaseShareOneRecord)
{
    QPassedLine record;
    // AddFile returns the existing index for a name that differs only in case, stores the later
    // spelling in lower case and keeps flags when the line count is unchanged.
    const int index = record.AddFile("Game\\Start.QSN", 3);
    record.SetPassed(index, 1);
    EXPECT_EQ(record.AddFile("game\\start.qsn", 3), index);   // same count: flags kept
    EXPECT_TRUE(record.IsPassed(index, 1));
    EXPECT_FALSE(record.IsPassed(index, 0));
    EXPECT_EQ(record.GetFileName(index), "game\\start.qsn");
    // A new name takes the next index.
    EXPECT_EQ(record.AddFile("Other.qsn", 2), index + 1);
}

TEST(PassedLine, AChangedLineCountResetsTheFlags)
{
    QPassedLine record;
    const int index = record.AddFile("a.qsn", 40);
    record.SetPassed(index, 0);
    record.SetPassed(index, 39);
    EXPECT_EQ(record.AddFile("A.QSN", 41), index);
    EXPECT_FALSE(record.IsPassed(index, 0));
    EXPECT_FALSE(record.IsPassed(index, 39));
    record.SetPassed(index, 40);
    EXPECT_TRUE(record.IsPassed(index, 40));
}

TEST(PassedLine, BadIndicesAreLoggedAndLinesOutsideIgnored)
{
    QPassedLine record;
    const int index = record.AddFile("a.qsn", 2);
    // Index 5 does not exist, so IsPassed returns false and logs the method name with the index.
    EXPECT_FALSE(record.IsPassed(5, 0));
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "QPassedLine::IsPassed 5");
    record.SetPassed(-1, 0);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "QPassedLine::SetPassed -1");
    record.SetPassed(index, 2);
    record.SetPassed(index, -3);
    EXPECT_FALSE(record.IsPassed(index, 2));
    EXPECT_FALSE(record.IsPassed(index, -3));
}

TEST(PassedLine, ScriptLoadingRegistersOnlyQsnFiles)
{
    // A name with a leading colon is served from g_ProxyFiles; here it is a one-line script that
    // ends at @CED.
    const std::int32_t index = g_ProxyFiles.AddFile(":Track.QSN");
    g_ProxyFiles.AppendLine(index, "@CED");
    g_ProxyFiles.AppendLine(g_ProxyFiles.AddFile(":track.qdf"), "@CED");

    QScriptFile file;
    ASSERT_TRUE(file.Load(":Track.QSN", -1));
    EXPECT_EQ(file.m_PassedIndex, -1);   // no record exists

    // Once a QPassedLine exists, loading the .qsn file adds it at index 0 under its lower-case
    // name. The .qdf file gets -1 and is not added.
    QPassedLine record;
    ASSERT_TRUE(file.Load(":Track.QSN", -1));
    EXPECT_EQ(file.m_PassedIndex, 0);
    EXPECT_EQ(record.GetFileName(0), ":track.qsn");
    ASSERT_TRUE(file.Load(":track.qdf", -1));
    EXPECT_EQ(file.m_PassedIndex, -1);
    EXPECT_EQ(record.GetFileCount(), 1);
}

class PassedLineFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test gets a folder named after itself, removed and recreated first so that
        // leftovers from an earlier run cannot pass for results.
        m_Dir = fs::path(QLS_TEST_BINARY_DIR) / (std::string("passed_") + info->name());
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        m_Host = m_Dir / "flags.ipl";
        // m_Engine is the engine form of the flag file path; it is what SetReadLineFlagsPath and
        // QSerialize::Save take.
        ASSERT_TRUE(HostToEnginePath(m_Host.string(), m_Engine));
        SetReadLineFlagsPath(m_Engine);
    }
    void TearDown() override
    {
        // Clearing the path first means nothing saves into this folder after it is removed.
        SetReadLineFlagsPath("");
        fs::remove_all(m_Dir);
    }
    // The bytes of a store as it is saved.
    std::string Saved(QSerialize store) const
    {
        // Saves a hand-built store to the flag file and reads the bytes back, so a case can
        // produce the bytes of any dump.
        EXPECT_TRUE(store.Save(m_Engine, false));
        std::ifstream in(m_Host, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    fs::path m_Dir;
    fs::path m_Host;
    std::string m_Engine;
};

// The game core names a read-line file that could not be written at exit: Save says so.
TEST_F(PassedLineFile, ASaveThatIsNotWrittenSaysWhy)
{
    QPassedLine record;
    record.SetPassed(record.AddFile("One.qsn", 3), 1);
    {
        // While the fault is in scope, writes to this path fail with ENOSPC; errno is cleared so
        // the check shows it was Save that set it.
        CScopedHostFileFault fault(m_Engine, HostFileFault::Write, ENOSPC);
        errno = 0;
        EXPECT_FALSE(record.Save());
        EXPECT_EQ(errno, ENOSPC);
    }
    // The failed save left no file behind, and once the fault ends the same record saves.
    EXPECT_FALSE(fs::exists(m_Host));
    EXPECT_TRUE(record.Save());
    SetReadLineFlagsPath("");
    EXPECT_TRUE(record.Save());  // no file to write
}

TEST_F(PassedLineFile, SaveAndLoadRoundTrip)
{
    {
        QPassedLine record;
        record.SetPassed(record.AddFile("One.qsn", 33), 32);
        record.SetPassed(record.AddFile("two.qsn", 1), 0);
        record.AddFile("three.qsn", 0);
        record.Save();
    }
    ASSERT_TRUE(fs::exists(m_Host));

    QPassedLine loaded;
    loaded.AddFile("stale.qsn", 4);   // replaced by the file's content
    loaded.Load();
    ASSERT_EQ(loaded.GetFileCount(), 3);
    EXPECT_EQ(loaded.GetFileName(0), "one.qsn");
    EXPECT_TRUE(loaded.IsPassed(0, 32));
    EXPECT_FALSE(loaded.IsPassed(0, 31));
    EXPECT_TRUE(loaded.IsPassed(1, 0));
    // Adding again with the same count but another case maps to the loaded index and keeps its
    // flags.
    EXPECT_EQ(loaded.AddFile("TWO.QSN", 1), 1);
    EXPECT_TRUE(loaded.IsPassed(1, 0));
    EXPECT_EQ(loaded.AddFile("three.qsn", 0), 2);
}

TEST_F(PassedLineFile, AnEmptyPathReadsAndWritesNothing)
{
    // With an empty path, Save writes nothing into the folder and Load leaves the record as it
    // was.
    SetReadLineFlagsPath("");
    QPassedLine record;
    record.AddFile("a.qsn", 1);
    record.Save();
    EXPECT_TRUE(fs::is_empty(m_Dir));
    record.Load();
    EXPECT_EQ(record.GetFileCount(), 1);
}

TEST_F(PassedLineFile, AMissingFileKeepsTheRecord)
{
    QPassedLine record;
    record.AddFile("a.qsn", 1);
    // When no file exists at the path, Load keeps the record that is already there.
    record.Load();
    EXPECT_EQ(record.GetFileCount(), 1);
}

// A file that is no whole record of read lines (cut short, a count it cannot hold or one that
// leaves words over, another group, nothing at all) is damage: nothing is made for it, and the
// record stays as it was. The game core sets such a file aside.
TEST_F(PassedLineFile, ADamagedFileIsToldAndKeepsTheRecord)
{
    // The dump of one group: tag, count, then one name with its flags per name given.
    const auto dump = [](const char* tag, std::uint32_t count, int names, bool emptyNameAfter = false) {
        QSerialize store;
        // The group is built by hand in save mode so that the count can disagree with the names
        // that follow it.
        store.SetSaveMode(true);
        store.Start(tag);
        store.Set(count, "");
        for (int i = 0; i < names; ++i) {
            // 'a' a char: GCC 12 at -O2 warns falsely (-Wstringop-overflow) on a literal + a temporary.
            std::string name = 'a' + std::to_string(i) + ".qsn";
            QBoolArray bits;
            bits.Resize(3);
            // Each name's flags cover three lines, with only the last one set.
            bits.Set(2, true);
            store.Set(name, "");
            store.Set(&bits, "");
        }
        // An empty name placed after the names stands where one more name would be, for the case
        // whose count is one higher than its names.
        if (emptyNameAfter) {
            std::string none;
            store.Set(none, "");
        }
        store.End();
        return store;
    };
    {
        // A well-formed group of two names, saved once; its bytes serve as the base that the first
        // case cuts short.
        QSerialize whole = dump("IPL", 2, 2);
        ASSERT_TRUE(whole.Save(m_Engine, false));
    }
    std::ifstream in(m_Host, std::ios::binary);
    const std::string honest((std::istreambuf_iterator<char>(in)), {});
    // Each case writes its bytes over the flag file and loads into a record holding one name.
    // Damaged must be reported and that name kept.
    const struct {
        const char* what;
        std::function<std::string()> bytes;
    } cases[] = {
        {"cut by one byte", [&] { return honest.substr(0, honest.size() - 1); }},
        {"a count past its names", [&] { return Saved(dump("IPL", 0xFFFFFFFF, 1)); }},
        {"a count short of its names", [&] { return Saved(dump("IPL", 1, 2)); }},
        // Read to its end without a fault: only the count tells the missing name.
        {"a count promising a name where an empty one stands", [&] { return Saved(dump("IPL", 2, 1, true)); }},
        {"another group", [&] { return Saved(dump("IPX", 2, 2)); }},
        {"empty", [] { return std::string(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = c.bytes();
        // Truncation replaces the whole file, so no bytes from the previous case remain.
        std::ofstream(m_Host, std::ios::binary | std::ios::trunc) << bytes;
        QPassedLine record;
        record.AddFile("b.qsn", 1);
        EXPECT_EQ(record.Load(), QPassedLine::LoadResult::Damaged);
        ASSERT_EQ(record.GetFileCount(), 1);
        EXPECT_EQ(record.GetFileName(0), "b.qsn");
    }
    // The undamaged bytes load into a fresh record as two files, so the cases above failed on
    // their damage alone.
    std::ofstream(m_Host, std::ios::binary | std::ios::trunc) << honest;
    QPassedLine record;
    EXPECT_EQ(record.Load(), QPassedLine::LoadResult::Loaded);
    EXPECT_EQ(record.GetFileCount(), 2);
}

}  // namespace
