// The host folders the engine needs, and listing and making folders by engine path.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/fs/HostFile.h"
#include "platform/fs/HostFolders.h"
#include "platform/fs/HostPath.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace {

// Each case sets one XDG variable and HOME, calls one getter, and checks both its result and the
// engine-form folder it wrote; every expected engine form ends in one backslash.
TEST(HostFolders, DataHomeConfigHomeAndTempInEngineForm)
{
    // One getter call. The function, the variable it reads, the values for that variable and for
    // HOME, whether the call succeeds, and the folder it should give.
    struct Case {
        bool (*get)(std::string&);
        const char* variable;
        const char* xdg;
        const char* home;
        bool ok;
        const char* engine;
    };
    // Per these cases, an absolute XDG value is used as it stands. A null or relative one falls
    // back to .local/share or .config under HOME. With no absolute HOME either, the getter fails
    // and leaves the result empty. A HOME of "/home/u/" gives no doubled separator.
    const Case cases[] = {
        {GetHostDataHomeFolder, "XDG_DATA_HOME", "/data/share", "/home/u", true, "Z:\\data\\share\\"},
        {GetHostDataHomeFolder, "XDG_DATA_HOME", nullptr, "/home/u", true, "Z:\\home\\u\\.local\\share\\"},
        // Not absolute: ignored.
        {GetHostDataHomeFolder, "XDG_DATA_HOME", "relative/path", "/home/u/", true, "Z:\\home\\u\\.local\\share\\"},
        {GetHostDataHomeFolder, "XDG_DATA_HOME", nullptr, nullptr, false, ""},
        {GetHostDataHomeFolder, "XDG_DATA_HOME", "/home/\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0", nullptr, true,
         "Z:\\home\\\x83\x51\x81\x5B\x83\x80\\"},
        // A name without a code page 932 form is kept as the host's bytes.
        {GetHostDataHomeFolder, "XDG_DATA_HOME", "/home/caf\xC3\xA9", nullptr, true, "Z:\\home\\caf\x86\x84\x86\x69\\"},
        {GetHostConfigHomeFolder, "XDG_CONFIG_HOME", "/conf", "/home/u", true, "Z:\\conf\\"},
        {GetHostConfigHomeFolder, "XDG_CONFIG_HOME", nullptr, "/home/u", true, "Z:\\home\\u\\.config\\"},
        {GetHostConfigHomeFolder, "XDG_CONFIG_HOME", "relative", "/home/u/", true, "Z:\\home\\u\\.config\\"},
        {GetHostConfigHomeFolder, "XDG_CONFIG_HOME", nullptr, "relative", false, ""},
    };
    // Both ScopedEnv objects are made inside the loop body, so each case sets its own pair of
    // values.
    for (const auto& c : cases) {
        ScopedEnv xdg(c.variable, c.xdg);
        ScopedEnv home("HOME", c.home);
        std::string engine;
        // The variable and its value label a failing case; "-" marks a null value.
        EXPECT_EQ(c.get(engine), c.ok) << c.variable << "=" << (c.xdg ? c.xdg : "-");
        EXPECT_EQ(engine, c.engine) << c.variable << "=" << (c.xdg ? c.xdg : "-");
    }
    // A trailing slash in TMPDIR still yields one trailing backslash: "/var/tmp/" gives
    // "Z:\var\tmp\".
    ScopedEnv tmp("TMPDIR", "/var/tmp/");
    std::string engine;
    ASSERT_TRUE(GetHostTempFolder(engine));
    EXPECT_EQ(engine, "Z:\\var\\tmp\\");
    // The working folder depends on where the test runs, so only its drive prefix is checked.
    ASSERT_TRUE(GetHostWorkingFolder(engine));
    EXPECT_EQ(engine.substr(0, 3), "Z:\\");
}

// True only when stat succeeds and names a folder. stat follows links, so a link to a folder
// counts too.
bool IsHostFolder(const std::string& hostPath)
{
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder holds a real folder, a file with a UTF-8 name and a link to the folder. The listing
// must give names in the engine's code page and mark only the real folder as a folder.
TEST(HostFolders, ListingGivesCodePage932NamesAndTellsFoldersFromLinks)
{
    CTempFolder dir;
    ::mkdir(dir.Host("Sub").c_str(), 0777);
    dir.Write("\xE7\x94\xBB\xE5\x83\x8F.bmp", "x");  // "画像.bmp"
    ASSERT_EQ(::symlink(dir.Host("Sub").c_str(), dir.Host("Link").c_str()), 0);
    std::vector<HostFolderEntry> entries;
    std::string bad;
    // Starting at -1 proves that a successful listing writes 0.
    int error = -1;
    ASSERT_TRUE(ListHostFolder(dir.Engine(), entries, bad, error));
    EXPECT_EQ(error, 0);
    // No listing order is relied on, so entries are sorted by bytes. That puts "Link" before
    // "Sub", and the name with high bytes last.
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
}

// A folder that cannot be listed is no empty folder: the walk that asked would miss its files.
TEST(HostFolders, AFolderThatCannotBeListedSaysWhy)
{
    // A missing path and a path naming a file must each fail with the host's errno and report that
    // folder's host path.
    CTempFolder dir;
    dir.Write("file", "x");
    const struct {
        const char* what;
        std::string engine;
        std::string shown;  // the folder's host path
        int error;
    } cases[] = {
        {"missing", dir.Engine("missing") + "\\", dir.Host("missing"), ENOENT},
        {"a file", dir.Engine("file") + "\\", dir.Host("file"), ENOTDIR},
    };
    for (const auto& c : cases) {
        // entries starts non-empty and error at 0, so the checks show a failed listing clears the
        // entries and sets the error.
        std::vector<HostFolderEntry> entries(1);
        std::string bad;
        int error = 0;
        EXPECT_FALSE(ListHostFolder(c.engine, entries, bad, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(bad, c.shown) << c.what;
        EXPECT_TRUE(entries.empty()) << c.what;
    }
}

// One name with no code page 932 form fails the whole listing. Its host path goes in bad, and
// error stays 0 because the host reported nothing.
TEST(HostFolders, ListingStopsAtANameWithoutACodePage932Form)
{
    CTempFolder dir;
    dir.Write("caf\xC3\xA9.txt", "x");
    std::vector<HostFolderEntry> entries;
    std::string bad;
    int error = -1;
    EXPECT_FALSE(ListHostFolder(dir.Engine(), entries, bad, error));
    EXPECT_EQ(bad, dir.Host("caf\xC3\xA9.txt"));
    EXPECT_EQ(error, 0);
}

// Save exists before its parent is cached. MakeHostFolder must find it under another case, make
// QLS and Deep in it, and the cache must see them at once.
TEST(HostFolders, MakingAFolderMakesTheMissingOnesAboveItAndFindsThemAtOnce)
{
    CTempFolder dir;
    ::mkdir(dir.Host("Save").c_str(), 0777);
    std::string cached;
    ASSERT_TRUE(EngineToHostPath(dir.Engine("save"), cached));  // the listing is now cached
    ASSERT_TRUE(MakeHostFolder(dir.Engine("save") + "\\QLS\\Deep\\"));
    EXPECT_TRUE(IsHostFolder(dir.Host("Save/QLS/Deep")));
    EXPECT_TRUE(MakeHostFolder(dir.Engine("SAVE") + "\\qls"));  // existing: any case will do
    EXPECT_TRUE(HostFileExists(dir.Engine("save") + "\\qls\\deep", true));

    // With a file named Blocked, neither Blocked nor anything below it can be made.
    dir.Write("Blocked", "a file where a folder should be");
    EXPECT_FALSE(MakeHostFolder(dir.Engine("Blocked")));
    EXPECT_FALSE(MakeHostFolder(dir.Engine("Blocked") + "\\Below"));
}

// A folder made through another user's link in a shared folder (sticky and world-writable) is
// not made where the link leads; through the user's own link it is.
TEST(HostFolders, NoFolderIsMadeThroughAnotherUsersLinkInASharedFolder)
{
    // Giving a link to another uid needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the link is another user's";
    CTempFolder dir;
    ASSERT_EQ(::mkdir(dir.Host("shared").c_str(), 0777), 0);
    // Mode 01777 makes the folder sticky and world-writable.
    ASSERT_EQ(::chmod(dir.Host("shared").c_str(), 01777), 0);
    ASSERT_EQ(::mkdir(dir.Host("victim").c_str(), 0700), 0);
    // The same link is made twice: first owned by uid 12345, then by root. Running as root, only
    // the root-owned round is the user's own link, so only then does QLS appear in victim.
    for (const uid_t owner : {12345u, 0u}) {
        ::unlink(dir.Host("shared/data").c_str());
        ASSERT_EQ(::symlink("../victim", dir.Host("shared/data").c_str()), 0);
        // lchown changes the link's owner, not victim's.
        ASSERT_EQ(::lchown(dir.Host("shared/data").c_str(), owner, owner), 0);
        EXPECT_EQ(MakeHostFolder(dir.Engine("shared") + "\\data\\QLS\\"), owner == 0);
        EXPECT_EQ(IsHostFolder(dir.Host("victim/QLS")), owner == 0);
    }
}

} // namespace
