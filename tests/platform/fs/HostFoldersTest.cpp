// The host folders the engine needs, and listing and making folders by engine path.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fs/HostFile.h"
#include "platform/fs/HostFolders.h"
#include "platform/fs/HostPath.h"
#include "support/ScopedEnv.h"

namespace {

TEST(HostFolders, DataHomeAndTempInEngineForm)
{
    struct Case {
        const char* xdg;
        const char* home;
        bool ok;
        const char* engine;
    };
    const Case cases[] = {
        {"/data/share", "/home/u", true, "Z:\\data\\share\\"},
        {nullptr, "/home/u", true, "Z:\\home\\u\\.local\\share\\"},
        {"relative/path", "/home/u/", true, "Z:\\home\\u\\.local\\share\\"},  // not absolute: ignored
        {nullptr, nullptr, false, ""},
        {"/home/\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0", nullptr, true, "Z:\\home\\\x83\x51\x81\x5B\x83\x80\\"},
        {"/home/caf\xC3\xA9", nullptr, false, ""},  // no CP932 form
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        std::string engine;
        EXPECT_EQ(GetHostDataHomeFolder(engine), c.ok) << (c.xdg ? c.xdg : "-");
        EXPECT_EQ(engine, c.engine) << (c.xdg ? c.xdg : "-");
    }
    ScopedEnv tmp("TMPDIR", "/var/tmp/");
    std::string engine;
    ASSERT_TRUE(GetHostTempFolder(engine));
    EXPECT_EQ(engine, "Z:\\var\\tmp\\");
    ASSERT_TRUE(GetHostWorkingFolder(engine));
    EXPECT_EQ(engine.substr(0, 3), "Z:\\");
}

TEST(HostFolders, ConfigHomeInEngineForm)
{
    struct Case {
        const char* xdg;
        const char* home;
        bool ok;
        const char* engine;
    };
    const Case cases[] = {
        {"/conf", "/home/u", true, "Z:\\conf\\"},
        {nullptr, "/home/u", true, "Z:\\home\\u\\.config\\"},
        {"relative", "/home/u/", true, "Z:\\home\\u\\.config\\"},  // not absolute: ignored
        {nullptr, "relative", false, ""},
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        std::string engine;
        EXPECT_EQ(GetHostConfigHomeFolder(engine), c.ok) << (c.xdg ? c.xdg : "-");
        EXPECT_EQ(engine, c.engine) << (c.xdg ? c.xdg : "-");
    }
}

class HostFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = std::string(QLS_TEST_BINARY_DIR) + "/hostfolderXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
        ASSERT_TRUE(HostToEnginePath(m_Dir, m_EngineDir));
        m_EngineDir += "\\";
    }
    void TearDown() override { std::system(("rm -rf '" + m_Dir + "'").c_str()); }

    bool IsFolder(const std::string& relative)
    {
        struct stat st {};
        return ::stat((m_Dir + "/" + relative).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    std::string m_Dir;
    std::string m_EngineDir;
};

TEST_F(HostFolderTest, ListingGivesCodePage932NamesAndTellsFoldersFromLinks)
{
    ::mkdir((m_Dir + "/Sub").c_str(), 0777);
    std::ofstream(m_Dir + "/\xE7\x94\xBB\xE5\x83\x8F.bmp") << "x";  // "画像.bmp"
    ASSERT_EQ(::symlink((m_Dir + "/Sub").c_str(), (m_Dir + "/Link").c_str()), 0);
    std::vector<HostFolderEntry> entries;
    std::string bad;
    ASSERT_TRUE(ListHostFolder(m_EngineDir, entries, bad));
    std::sort(entries.begin(), entries.end(),
              [](const HostFolderEntry& a, const HostFolderEntry& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "Link");
    EXPECT_FALSE(entries[0].folder);  // a link to a folder is never walked into
    EXPECT_EQ(entries[1].name, "Sub");
    EXPECT_TRUE(entries[1].folder);
    EXPECT_EQ(entries[2].name, "\x89\xE6\x91\x9C.bmp");
    EXPECT_FALSE(entries[2].folder);
    EXPECT_TRUE(bad.empty());

    ASSERT_TRUE(ListHostFolder(m_EngineDir + "missing\\", entries, bad));
    EXPECT_TRUE(entries.empty());
}

TEST_F(HostFolderTest, ListingStopsAtANameWithoutACodePage932Form)
{
    std::ofstream(m_Dir + "/caf\xC3\xA9.txt") << "x";
    std::vector<HostFolderEntry> entries;
    std::string bad;
    EXPECT_FALSE(ListHostFolder(m_EngineDir, entries, bad));
    EXPECT_EQ(bad, m_Dir + "/caf\xC3\xA9.txt");
}

TEST_F(HostFolderTest, MakingAFolderMakesTheMissingOnesAboveItAndFindsThemAtOnce)
{
    ::mkdir((m_Dir + "/Save").c_str(), 0777);
    std::string cached;
    ASSERT_TRUE(EngineToHostPath(m_EngineDir + "save\\x", cached));  // the listing is now cached
    ASSERT_TRUE(MakeHostFolder(m_EngineDir + "save\\QLS\\Deep\\"));
    EXPECT_TRUE(IsFolder("Save/QLS/Deep"));
    EXPECT_TRUE(MakeHostFolder(m_EngineDir + "SAVE\\qls"));  // existing: any case will do
    EXPECT_TRUE(HostFileExists(m_EngineDir + "save\\qls\\deep", true));

    std::ofstream(m_Dir + "/Blocked") << "a file where a folder should be";
    EXPECT_FALSE(MakeHostFolder(m_EngineDir + "Blocked"));
    EXPECT_FALSE(MakeHostFolder(m_EngineDir + "Blocked\\Below"));
}

} // namespace
