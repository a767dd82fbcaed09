#include <gtest/gtest.h>

#include <csignal>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "foundation/archive/LzssEncoder.h"
#include "foundation/files/DataFile.h"
#include "platform/fs/HostPath.h"
#include "platform/text/HostNameText.h"
#include "tools/archivist/packer/PackFolder.h"
#include "tools/archivist/FakePackReporter.h"
#include "support/AsUser.h"
#include "support/FifoWatchdog.h"
#include "support/OutputNameCases.h"
#include "support/SharedCodePairs.h"
#include "support/SocketNode.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct Member {
    std::string name;
    std::uint32_t offset, size, packedSize;
};

std::uint32_t Le32(const Bytes& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

Bytes ReadHost(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<Member> Directory(const Bytes& archive)
{
    std::vector<Member> members;
    EXPECT_EQ(std::string(archive.begin(), archive.begin() + 8), "quorpkDx");
    const std::uint32_t count = Le32(archive, 8);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = 12 + 268 * i;
        const char* name = reinterpret_cast<const char*>(&archive[at]);
        members.push_back({std::string(name, strnlen(name, 256)), Le32(archive, at + 256),
                           Le32(archive, at + 260), Le32(archive, at + 264)});
    }
    return members;
}

Bytes Compressible(std::size_t size)
{
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = static_cast<std::uint8_t>("Quillon line of text\r\n"[i % 22]);
    return b;
}

Bytes Noise(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes b(size);
    for (std::uint8_t& x : b)
        x = static_cast<std::uint8_t>(random());
    return b;
}

class PackFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "qls-packer-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Host = pattern;
        ASSERT_TRUE(HostToEnginePath(m_Host.string(), m_Engine));
        fs::create_directories(m_Host / "sample");
    }
    void TearDown() override { fs::remove_all(m_Host); }

    void Put(const fs::path& relative, const Bytes& bytes)
    {
        fs::create_directories((m_Host / relative).parent_path());
        std::ofstream(m_Host / relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ClearHostPathCache();
    }
    // Root reads every file: a rule on permissions is played as an ordinary user (nobody), who
    // then owns the test's folders.
    void GiveTheFoldersToTheOrdinaryUser()
    {
        if (geteuid() != 0)
            return;
        ASSERT_EQ(::lchown(m_Host.c_str(), kNobody, kNobody), 0);
        for (const auto& entry : fs::recursive_directory_iterator(m_Host))
            ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
    }
    // The step's code, run as that user (in this process when it is one already).
    static int RunAsOrdinaryUser(const std::function<int()>& step)
    {
        return geteuid() == 0 ? RunAsUser(kNobody, step) : step();
    }
    static constexpr uid_t kNobody = 65534;

    std::vector<std::string> FilesInRoot()
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_Host))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_Host;
    std::string m_Engine;
};

TEST_F(PackFolderTest, PackedFolderReadsBackThroughDataFile)
{
    // UTF-8 names on disk; "\xE3\x81\x82" is HIRAGANA A, 82 A0 in code page 932.
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"Title.TXT", Compressible(5000)},
        {"bgm/Opening.ogg", Noise(3000, 1)},
        {"\xE3\x81\x82/\xE3\x81\x82.txt", Compressible(100)},
        {"empty.dat", {}},
        {"tiny.bin", Bytes{1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const auto& [name, bytes] : files)
        Put(fs::path("sample") / name, bytes);

    FakeReporter reporter;
    ASSERT_EQ(PackFolder(m_Engine + "\\sample", reporter), PackResult::kPacked);
    ASSERT_EQ(reporter.messages.size(), 1u);
    // The archive by its host path, as the user knows it.
    EXPECT_EQ(reporter.messages[0].text, "フォルダの圧縮に成功しました.\n出力ファイル：" + (m_Host / "sample.dat").string());
    EXPECT_EQ(reporter.messages[0].caption, "圧縮成功！");
    EXPECT_EQ(reporter.opened, 1);
    EXPECT_EQ(reporter.closed, 1);
    EXPECT_EQ(reporter.rangeHigh, 100);
    EXPECT_EQ(reporter.positions.back(), 100);
    // The status line: the start, each file read, then each entry packed.
    std::vector<std::string> statuses = {"ファイルを読み込んでいます。"};
    const std::vector<std::string> entries = {"Title.TXT", "bgm\\Opening.ogg", "empty.dat", "tiny.bin",
                                              "\x82\xA0\\\x82\xA0.txt"};
    for (const std::string& entry : entries)
        statuses.push_back(entry + "を読み込んでいます");
    for (const std::string& entry : entries)
        statuses.push_back(entry + "を圧縮しています");
    EXPECT_EQ(reporter.statuses, statuses);

    // Sorted by code page 932 bytes, "\" between folders, the case kept.
    const Bytes archive = ReadHost(m_Host / "sample.dat");
    const std::vector<Member> members = Directory(archive);
    std::vector<std::string> names;
    for (const Member& m : members)
        names.push_back(m.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Title.TXT", "bgm\\Opening.ogg", "empty.dat", "tiny.bin",
                                               "\x82\xA0\\\x82\xA0.txt"}));
    std::uint32_t offset = 12 + 268 * 5;
    for (const Member& m : members) {
        EXPECT_EQ(m.offset, offset) << m.name;
        offset += m.packedSize;
    }
    EXPECT_EQ(offset, archive.size());
    EXPECT_LT(members[0].packedSize, members[0].size);   // text packs
    EXPECT_EQ(members[1].packedSize, members[1].size);   // noise is raw
    EXPECT_EQ(members[2].size, 0u);                      // empty: no data
    EXPECT_EQ(members[3].packedSize, 8u);                // 8 bytes: the encoder refuses

    // Removed from disk, every file is found in the archive, in any letter case.
    fs::remove_all(m_Host / "sample");
    ClearHostPathCache();
    const std::vector<std::pair<std::string, const Bytes*>> reads = {
        {"sample\\title.txt", &files[0].second},
        {"SAMPLE\\BGM\\opening.OGG", &files[1].second},
        {"sample\\\x82\xA0\\\x82\xA0.TXT", &files[2].second},
        {"sample\\tiny.bin", &files[4].second},
    };
    for (const auto& [name, expected] : reads) {
        CDataFile file;
        ASSERT_EQ(file.Read(m_Engine + "\\" + name), 0) << name;
        ASSERT_EQ(file.GetSize(), expected->size()) << name;
        EXPECT_TRUE(std::equal(expected->begin(), expected->end(), file.GetMemory())) << name;
    }
    CDataFile empty;
    EXPECT_EQ(empty.Exists(m_Engine + "\\sample\\empty.dat"), 0);
}

TEST_F(PackFolderTest, TrailingSeparatorAndParentGiveTheSameArchive)
{
    Put("sample/a.txt", Compressible(50));
    for (const std::string& folder : {m_Engine + "\\sample\\", m_Engine + "\\sample"}) {
        FakeReporter reporter;
        EXPECT_EQ(PackFolder(folder, reporter), PackResult::kPacked) << folder;
        EXPECT_TRUE(fs::exists(m_Host / "sample.dat")) << folder;
        fs::remove(m_Host / "sample.dat");
        ClearHostPathCache();
    }
}

TEST_F(PackFolderTest, NothingToPackOrNothingPackable)
{
    const std::string noFiles =
        "有効なファイルがありませんでした.\n空のフォルダや空のファイルを圧縮しようとしています.";
    struct Case {
        const char* what;
        std::vector<std::string> emptyFiles;
        std::string folder;  // relative to the temporary folder; "" = the root
        std::string text;
    };
    const Case cases[] = {
        {"empty folder", {}, "sample", noFiles},
        {"only empty files", {"sample/a", "sample/sub/b"}, "sample", noFiles},
        {"a root", {}, "", "ルートフォルダは圧縮できません. "},
    };
    for (const Case& c : cases) {
        for (const std::string& f : c.emptyFiles)
            Put(f, {});
        FakeReporter reporter;
        const std::string folder = c.folder.empty() ? std::string("Z:\\") : m_Engine + "\\" + c.folder;
        EXPECT_EQ(PackFolder(folder, reporter), PackResult::kRefused) << c.what;
        ASSERT_EQ(reporter.messages.size(), 1u) << c.what;
        EXPECT_EQ(reporter.messages[0].text, c.text) << c.what;
        EXPECT_EQ(reporter.messages[0].caption, "エラー");
        EXPECT_EQ(reporter.opened, reporter.closed) << c.what;
        EXPECT_EQ(FilesInRoot(), std::vector<std::string>{"sample"}) << c.what;
    }
}

TEST_F(PackFolderTest, CancelLeavesNoFileBehind)
{
    Put("sample/a.txt", Compressible(3000));
    Put("sample/b.txt", Compressible(3000));
    // Checks: size pass 2, trial pass 2, writing pass 2.
    for (int cancelAfter : {0, 1, 2, 3, 4, 5}) {
        FakeReporter reporter;
        reporter.cancelAfter = cancelAfter;
        EXPECT_EQ(PackFolder(m_Engine + "\\sample", reporter), PackResult::kCancelled) << cancelAfter;
        EXPECT_TRUE(reporter.messages.empty());
        EXPECT_EQ(reporter.closed, 1);
        EXPECT_EQ(FilesInRoot(), std::vector<std::string>{"sample"}) << cancelAfter;
    }
}

TEST_F(PackFolderTest, AFileOfTheUsersNamedLikeTheTemporaryIsNeverTouched)
{
    Put("sample/a.txt", Compressible(3000));
    Put("sample.dat.tmp", Bytes{'m', 'i', 'n', 'e'});
    // Cancelled while writing (checks 0-3 are the size and trial passes), then done.
    for (const int cancelAfter : {4, -1}) {
        FakeReporter reporter;
        reporter.cancelAfter = cancelAfter;
        PackFolder(m_Engine + "\\sample", reporter);
        EXPECT_EQ(ReadHost(m_Host / "sample.dat.tmp"), (Bytes{'m', 'i', 'n', 'e'})) << cancelAfter;
    }
    EXPECT_EQ(FilesInRoot(), (std::vector<std::string>{"sample", "sample.dat", "sample.dat.tmp"}));
    EXPECT_EQ(Directory(ReadHost(m_Host / "sample.dat")).size(), 1u);
}

TEST_F(PackFolderTest, ExistingArchiveOfAnyCaseIsAskedAboutAndReplaced)
{
    Put("sample/a.txt", Compressible(300));
    Put("SAMPLE.DAT", Bytes{'o', 'l', 'd'});
    Put("\xF0\x9F\x98\x80", {});  // a neighbour with no code page 932 name must not hide it

    FakeReporter no;
    no.answerOk = false;
    EXPECT_EQ(PackFolder(m_Engine + "\\sample", no), PackResult::kRefused);
    ASSERT_EQ(no.messages.size(), 1u);
    EXPECT_EQ(no.messages[0].text, "出力ファイルと同名のファイルがあります.\n上書きして続行しますか？");
    EXPECT_EQ(no.messages[0].caption, "確認");
    EXPECT_EQ(no.messages[0].kind, PackMessageKind::kQuestion);
    EXPECT_EQ(no.opened, 0);
    EXPECT_EQ(ReadHost(m_Host / "SAMPLE.DAT"), (Bytes{'o', 'l', 'd'}));

    FakeReporter yes;
    EXPECT_EQ(PackFolder(m_Engine + "\\sample", yes), PackResult::kPacked);
    EXPECT_EQ(yes.messages.size(), 2u);
    EXPECT_EQ(FilesInRoot(), (std::vector<std::string>{"SAMPLE.DAT", "sample", "\xF0\x9F\x98\x80"}));
    EXPECT_EQ(Directory(ReadHost(m_Host / "SAMPLE.DAT")).size(), 1u);
}

// The file-size limit (ulimit -f) met while the archive is written fails it as a full disk
// does: the old archive stays, the line says why, and no temporary is left.
TEST_F(PackFolderTest, AFileSizeLimitFailsTheWriteAndKeepsTheOldArchive)
{
    Put("sample/noise.bin", Noise(8000, 7));
    Put("sample.dat", Bytes{'o', 'l', 'd'});
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit{1024, 1024};
        signal(SIGXFSZ, SIG_IGN);  // as every program's main does
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(2);
        FakeReporter reporter;
        const bool failed = PackFolder(m_Engine + "\\sample", reporter) == PackResult::kFailed;
        const bool said = !reporter.messages.empty() &&
                          reporter.messages.back().text.find("出力ファイルに書き込めません.") == 0 &&
                          reporter.messages.back().text.ends_with("\nFile too large");
        _exit(failed && said ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(ReadHost(m_Host / "sample.dat"), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(FilesInRoot(), (std::vector<std::string>{"sample", "sample.dat"}));
}

// A folder received from someone else keeps its links: a link at the archive's name, one that
// leads nowhere too, is an existing output (asked about); on OK it gives way to the archive, and
// what it leads to is never written or made.
TEST_F(PackFolderTest, ALinkAtTheArchivesNameIsAskedAboutAndGivesWay)
{
    Put("sample/a.txt", Compressible(300));
    fs::create_directories(m_Host / "outside/folder");
    const fs::path dat = m_Host / "sample.dat";
    const auto outsideUntouched = [this] {
        EXPECT_EQ(ReadHost(m_Host / "outside/precious.txt"), (Bytes{'k', 'e', 'e', 'p'}));
        EXPECT_FALSE(fs::exists(m_Host / "outside/nowhere.dat"));
        EXPECT_TRUE(fs::is_empty(m_Host / "outside/folder"));
        EXPECT_EQ(std::distance(fs::directory_iterator(m_Host / "outside"), {}), 2);
    };
    for (const auto& c : kOutputNameCases) {
        SCOPED_TRACE(c.what);
        Put("outside/precious.txt", Bytes{'k', 'e', 'e', 'p'});
        PutAtOutputName(dat, c.setup, {"outside/precious.txt", "outside/nowhere.dat", "outside/folder"});
        ClearHostPathCache();
        const bool asked = c.setup != QOutputName::Missing;
        if (asked) {
            FakeReporter no;
            no.answerOk = false;
            EXPECT_EQ(PackFolder(m_Engine + "\\sample", no), PackResult::kRefused);
            ASSERT_EQ(no.messages.size(), 1u);
            EXPECT_EQ(no.messages[0].kind, PackMessageKind::kQuestion);
            EXPECT_EQ(fs::is_symlink(dat), c.setup != QOutputName::Plain);
            outsideUntouched();
        }
        FakeReporter yes;
        EXPECT_EQ(PackFolder(m_Engine + "\\sample", yes), PackResult::kPacked);
        ASSERT_EQ(yes.messages.size(), asked ? 2u : 1u);
        EXPECT_EQ(yes.messages[0].kind, asked ? PackMessageKind::kQuestion : PackMessageKind::kInformation);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dat)));
        EXPECT_EQ(Directory(ReadHost(dat)).size(), 1u);
        outsideUntouched();
        EXPECT_EQ(FilesInRoot(), (std::vector<std::string>{"outside", "sample", "sample.dat"}));
        fs::remove(dat);
    }
}

TEST_F(PackFolderTest, NamesThatCannotBeStoredRefuseTheJob)
{
    const std::string longName = std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(60, 'c');
    const std::string badName = "使用できない文字を含むファイル名があります.\n";
    struct Case {
        const char* what;
        std::string file;
        std::string text;  // the offending file named below the folder
    };
    const Case cases[] = {
        {"longer than 255 bytes", longName, "ファイル名が長すぎます.\n" + longName},
        // The line names the file as the host spells it (the code page cannot: kept host bytes).
        {"no code page 932 form", "\xF0\x9F\x98\x80.txt", badName + HostNameToEngineText("\xF0\x9F\x98\x80.txt")},
        {"no form, in a subfolder", "sub/x\xF0\x9F\x98\x80y.txt",
         badName + HostNameToEngineText("sub/x\xF0\x9F\x98\x80y.txt")},
        {"a folder without a form", "\xF0\x9F\x98\x80/a.txt", badName + HostNameToEngineText("\xF0\x9F\x98\x80")},
        // A code page 932 spelling that would name another file is no spelling: "¥" is 0x5C, the
        // separator, and "‾" is "~".
        {"a yen sign", "a\xC2\xA5" "b.txt", badName + HostNameToEngineText("a\xC2\xA5" "b.txt")},
        {"an overline", "\xE2\x80\xBE.txt", badName + HostNameToEngineText("\xE2\x80\xBE.txt")},
        {"a backslash", "a\\b.txt", badName + HostNameToEngineText("a\\b.txt")},
        {"bytes that are not UTF-8", "caf\xE9.txt", badName + HostNameToEngineText("caf\xE9.txt")},
    };
    for (const Case& c : cases) {
        fs::remove_all(m_Host / "sample");
        Put(fs::path("sample") / c.file, Compressible(100));
        FakeReporter reporter;
        EXPECT_EQ(PackFolder(m_Engine + "\\sample", reporter), PackResult::kRefused) << c.what;
        ASSERT_EQ(reporter.messages.size(), 1u) << c.what;
        EXPECT_EQ(reporter.messages[0].text, c.text) << c.what;
        EXPECT_EQ(reporter.messages[0].caption, "エラー");
        EXPECT_EQ(FilesInRoot(), std::vector<std::string>{"sample"}) << c.what;
    }
    // 255 bytes still fit.
    fs::remove_all(m_Host / "sample");
    Put(fs::path("sample") / (std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(53, 'c')),
        Compressible(100));
    FakeReporter reporter;
    EXPECT_EQ(PackFolder(m_Engine + "\\sample", reporter), PackResult::kPacked);
    EXPECT_EQ(Directory(ReadHost(m_Host / "sample.dat"))[0].name.size(), 255u);
}

TEST_F(PackFolderTest, NamesOfSharedCodesAreStoredInTheCodePageAndFoldersOfAnyNamePack)
{
    // "〜" U+301C and "～" U+FF5E are both 0x8160, as the game's scripts write them; the folder's
    // own name, whatever it holds, gives the archive's name as the host spells it.
    const std::string folder = "\xE9\x96\x8B\xE7\x99\xBA\xE3\x80\x9C" "a\xC2\xA5" "b";  // 開発〜a¥b
    Put(fs::path(folder) / "\xE3\x82\xB2\xE3\x80\x9C.txt", Compressible(100));  // ゲ〜.txt
    Put(fs::path(folder) / "sub\xE2\x88\x92" / "x.txt", Compressible(50));         // sub−/x.txt
    std::string engineFolder;
    ASSERT_TRUE(HostToEnginePath((m_Host / folder).string(), engineFolder));
    FakeReporter reporter;
    ASSERT_EQ(PackFolder(engineFolder, reporter), PackResult::kPacked);
    const Bytes archive = ReadHost(m_Host / (folder + ".dat"));
    ASSERT_FALSE(archive.empty());
    std::vector<std::string> names;
    for (const Member& member : Directory(archive))
        names.push_back(member.name);
    std::vector<std::string> expected{"\x83\x51\x81\x60.txt", "sub\x81\x7C\\x.txt"};
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

// Two names of one folder that code page 932 spells alike ("x〜" U+301C and "x～" U+FF5E are both
// 0x8160) would be one entry holding one file's bytes: the job stops naming both, and no
// archive is written.
TEST_F(PackFolderTest, TwoNamesOfOneCodeStopTheJobNamingBoth)
{
    for (const SharedCodePair& pair : kSharedCodePairs) {
        for (const bool folders : {false, true})
        for (const bool alone : {false, true}) {
            // Alone: the twins are all the folder holds, and the first walk, which sizes the
            // files, meets them.
            SCOPED_TRACE(std::string(pair.other) + (folders ? " in folder names" : " in file names") +
                         (alone ? ", alone" : ""));
            fs::remove_all(m_Host / "sample");
            if (!alone)
                Put("sample/a.txt", Compressible(300));
            const std::string read = std::string("x") + pair.read + (folders ? "" : ".txt");
            const std::string other = std::string("x") + pair.other + (folders ? "" : ".txt");
            const std::string inside = folders ? "/f.txt" : "";
            Put("sample/sub/" + read + inside, Noise(200, 1));
            Put("sample/sub/" + other + inside, Noise(200, 2));
            FakeReporter reporter;
            EXPECT_EQ(PackFolder(m_Engine + "\\sample", reporter), PackResult::kRefused);
            ASSERT_EQ(reporter.messages.size(), 1u);
            const auto [first, second] = std::minmax(read, other);
            EXPECT_EQ(reporter.messages[0].text, "アーカイブの中で同じ名前になるファイルがあります.\n" +
                                                     HostNameToEngineText("sub/" + first) + "\n" +
                                                     HostNameToEngineText("sub/" + second));
            EXPECT_EQ(reporter.messages[0].caption, "エラー");
            EXPECT_EQ(FilesInRoot(), std::vector<std::string>{"sample"}) << "no archive written";
        }
    }
}

// Names that differ in letter case and in the character of a shared code are two entries, each
// with its own file's bytes, never its twin's.
TEST_F(PackFolderTest, EachMemberHoldsTheBytesOfItsOwnFile)
{
    const std::string wave = "\xE3\x80\x9C", fullWidth = "\xEF\xBD\x9E";  // 〜 ～, both 0x8160
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"X" + wave + ".txt", Noise(300, 1)},
        {"x" + fullWidth + ".txt", Noise(300, 2)},
        {"D" + fullWidth + "/f.txt", Noise(300, 3)},
        {"d" + wave + "/f.txt", Noise(300, 4)},
        // Listed as itself, not as "D～", which a lookup of its code page 932 spelling finds first.
        {"d" + wave + "/g.txt", Noise(300, 5)},
    };
    for (const auto& [name, bytes] : files)
        Put("sample/" + name, bytes);
    FakeReporter reporter;
    ASSERT_EQ(PackFolder(m_Engine + "\\sample", reporter), PackResult::kPacked);
    const Bytes archive = ReadHost(m_Host / "sample.dat");
    const std::vector<Member> members = Directory(archive);
    ASSERT_EQ(members.size(), files.size());
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        std::string stored;
        ASSERT_TRUE(HostNameToCp932Spelling(name, stored));
        std::replace(stored.begin(), stored.end(), '/', '\\');
        const auto member = std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.name == stored; });
        ASSERT_NE(member, members.end());
        ASSERT_EQ(member->packedSize, member->size);  // noise is stored raw
        EXPECT_EQ(Bytes(archive.begin() + member->offset, archive.begin() + member->offset + member->size), bytes);
    }
}

// The archive is named after the folder as spelt: beside "x～.dat" the folder "x〜" makes its own
// "x〜.dat" without asking, and the other archive keeps its bytes.
TEST_F(PackFolderTest, AnArchiveOfTheFoldersSharedCodeTwinIsAnotherFile)
{
    for (const SharedCodePair& pair : kSharedCodePairs) {
        for (const bool packOther : {true, false}) {
            const std::string mine = std::string("x") + (packOther ? pair.other : pair.read);
            const std::string theirs = std::string("x") + (packOther ? pair.read : pair.other);
            SCOPED_TRACE("packing " + mine);
            Put(mine + "/a.txt", Compressible(300));
            Put(theirs + ".dat", Bytes{'o', 'l', 'd'});
            std::string engineFolder;
            ASSERT_TRUE(HostToEnginePath((m_Host / mine).string(), engineFolder));
            FakeReporter reporter;
            ASSERT_EQ(PackFolder(engineFolder, reporter), PackResult::kPacked);
            ASSERT_EQ(reporter.messages.size(), 1u) << "asked about another archive";
            EXPECT_EQ(reporter.messages[0].text,
                      "フォルダの圧縮に成功しました.\n出力ファイル：" + HostNameToEngineText((m_Host / (mine + ".dat")).string()));
            EXPECT_EQ(ReadHost(m_Host / (theirs + ".dat")), (Bytes{'o', 'l', 'd'}));
            EXPECT_EQ(Directory(ReadHost(m_Host / (mine + ".dat"))).size(), 1u);
            fs::remove_all(m_Host / mine);
            fs::remove(m_Host / (mine + ".dat"));
            fs::remove(m_Host / (theirs + ".dat"));
        }
    }
}

TEST_F(PackFolderTest, ANameThatCannotBeStoredAppearingWhilePackingStopsTheJob)
{
    // The size pass saw only good names; the file comes while the trial pass reads a.txt, in a
    // folder that pass has not listed yet.
    Put("sample/a.txt", Compressible(300));
    Put("sample/sub/b.txt", Compressible(300));
    FakeReporter reporter;
    reporter.onStatus = [&](const std::string& text) {
        if (text == "a.txtを読み込んでいます")
            Put("sample/sub/x\xF0\x9F\x98\x80y.txt", Compressible(100));
    };
    EXPECT_EQ(PackFolder(m_Engine + "\\sample", reporter), PackResult::kRefused);
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0].text,
              "使用できない文字を含むファイル名があります.\n" + HostNameToEngineText("sub/x\xF0\x9F\x98\x80y.txt"));
    EXPECT_EQ(reporter.messages[0].caption, "エラー");
    EXPECT_EQ(reporter.closed, 1);
    EXPECT_EQ(FilesInRoot(), std::vector<std::string>{"sample"}) << "no archive written";
}

TEST_F(PackFolderTest, MemberChangedBetweenThePassesGivesNoArchive)
{
    const std::string failed = "フォルダの圧縮に失敗しました.\n";
    struct Case {
        const char* what;
        Bytes before, after;
    };
    const Case cases[] = {
        {"a raw member grew", Noise(500, 2), Noise(600, 2)},
        {"a raw member shrank", Noise(500, 2), Noise(400, 2)},
        {"a packed member packs otherwise at the same length", Compressible(4000), Noise(4000, 3)},
    };
    for (const Case& c : cases) {
        Put("sample/a.txt", Compressible(300));
        Put("sample/b.bin", c.before);
        Put("sample.dat", Bytes{'o', 'l', 'd'});  // an existing archive stays as it was
        FakeReporter reporter;
        reporter.onStatus = [&](const std::string& text) {
            if (text == "b.binを圧縮しています")
                Put("sample/b.bin", c.after);
        };
        EXPECT_EQ(PackFolder(m_Engine + "\\sample", reporter), PackResult::kFailed) << c.what;
        ASSERT_EQ(reporter.messages.size(), 2u) << c.what;  // the overwrite question, then this
        EXPECT_EQ(reporter.messages[1].text, failed + "b.bin") << c.what;
        EXPECT_EQ(reporter.messages[1].caption, "エラー");
        EXPECT_EQ(reporter.messages[1].kind, PackMessageKind::kWarning);
        EXPECT_EQ(reporter.closed, 1);
        EXPECT_EQ(FilesInRoot(), (std::vector<std::string>{"sample", "sample.dat"})) << c.what;
        EXPECT_EQ(ReadHost(m_Host / "sample.dat"), (Bytes{'o', 'l', 'd'})) << c.what;
    }
}

TEST_F(PackFolderTest, UnreadableOrTooLargeMembersGiveTheFailureMessage)
{
    Put("sample/a.txt", Compressible(300));
    // A sparse file of exactly 4 GiB: measured, never read.
    Put("sample/sub/huge.bin", {});
    fs::resize_file(m_Host / "sample/sub/huge.bin", std::uintmax_t{1} << 32);
    FakeReporter reporter;
    EXPECT_EQ(PackFolder(m_Engine + "\\sample", reporter), PackResult::kRefused);
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0].text, "フォルダの圧縮に失敗しました.\nsub/huge.bin");
    EXPECT_EQ(FilesInRoot(), std::vector<std::string>{"sample"});
}

// A file or a folder this user may not read stops the job alike: what it holds would be missing
// from the archive. A folder is named with the system's reason. Played as an ordinary user: root
// reads them all.
TEST_F(PackFolderTest, AFileOrFolderThatCannotBeReadStopsTheJob)
{
    const std::string failed = "フォルダの圧縮に失敗しました.\n";
    const struct {
        const char* what;
        const char* file;    // put below the folder besides the others
        const char* locked;  // what is then locked, below the folder ("": the folder itself)
        fs::perms mode;
        std::string text;
    } cases[] = {
        {"a file of mode 000", "locked.txt", "locked.txt", fs::perms::none, failed + "locked.txt"},
        {"a folder of mode 000", "locked/f.txt", "locked", fs::perms::none, failed + "locked\nPermission denied"},
        {"a folder of mode 000 in a subfolder", "sub/locked/f.txt", "sub/locked", fs::perms::none,
         failed + "sub/locked\nPermission denied"},
        {"the folder itself, of mode 300", "c.txt", "", fs::perms::owner_write | fs::perms::owner_exec,
         failed + (m_Host / "sample").string() + "\nPermission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_Host / "sample");
        Put("sample/a.txt", Compressible(300));
        Put("sample/sub/b.txt", Compressible(300));
        Put(fs::path("sample") / c.file, Compressible(300));
        ASSERT_NO_FATAL_FAILURE(GiveTheFoldersToTheOrdinaryUser());
        const fs::path locked = m_Host / "sample" / c.locked;
        fs::permissions(locked, c.mode);
        const std::string folder = m_Engine + "\\sample";
        const int code = RunAsOrdinaryUser([&] {
            FakeReporter reporter;
            const PackResult result = PackFolder(folder, reporter);
            const std::string said = reporter.messages.empty() ? "" : reporter.messages.back().text;
            if (result != PackResult::kFailed || reporter.messages.size() != 1 || said != c.text) {
                std::fprintf(stderr, "result %d, %zu messages, the last: %s\n", static_cast<int>(result),
                             reporter.messages.size(), said.c_str());
                return 1;
            }
            return 0;
        });
        EXPECT_EQ(code, 0);
        fs::permissions(locked, fs::perms::owner_all);
        EXPECT_EQ(FilesInRoot(), std::vector<std::string>{"sample"}) << "no archive written";
    }
}

// A folder gone while the job walks it, or a link to a folder (never walked into, since it could
// lead back up the tree), stops the job with a line that says why.
TEST_F(PackFolderTest, AFolderGoneDuringTheWalkOrALinkToAFolderStopsTheJob)
{
    const std::string failed = "フォルダの圧縮に失敗しました.\n";
    const struct {
        const char* what;
        bool link;             // "alias" leads to "sub"
        bool removeSub;        // "sub" is removed after the second walk has listed the folder
        std::string text;
    } cases[] = {
        {"a folder gone during the walk", false, true, failed + "sub\nNo such file or directory"},
        {"a link to a folder", true, false, failed + "alias\nフォルダへのリンクです."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_Host / "sample");
        Put("sample/a.txt", Compressible(300));
        Put("sample/sub/b.txt", Compressible(300));
        if (c.link)
            fs::create_directory_symlink("sub", m_Host / "sample/alias");
        ClearHostPathCache();
        FakeReporter reporter;
        reporter.onStatus = [&](const std::string& text) {
            if (c.removeSub && text == "a.txtを読み込んでいます")
                fs::remove_all(m_Host / "sample/sub");
        };
        EXPECT_EQ(PackFolder(m_Engine + "\\sample", reporter), PackResult::kFailed);
        ASSERT_EQ(reporter.messages.size(), 1u);
        EXPECT_EQ(reporter.messages[0].text, c.text);
        EXPECT_EQ(reporter.messages[0].caption, "エラー");
        EXPECT_EQ(reporter.closed, 1);
        EXPECT_EQ(FilesInRoot(), std::vector<std::string>{"sample"}) << "no archive written";
    }
}

TEST_F(PackFolderTest, OnlyRegularFilesArePackedAFifoOrSocketStopsTheJobAtOnce)
{
    const std::string failed = "フォルダの圧縮に失敗しました.\n";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* shown;
    };
    const Case cases[] = {
        {"a FIFO with no writer", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "sub/Window.qtx"},
        {"a socket", [](const fs::path& p) { ASSERT_TRUE(MakeSocketNode(p)); }, "sub/Window.qtx"},
    };
    for (const Case& c : cases) {
        fs::remove_all(m_Host / "sample");
        Put("sample/a.txt", Compressible(300));
        fs::create_directories(m_Host / "sample/sub");
        c.make(m_Host / "sample/sub/Window.qtx");
        ClearHostPathCache();
        FakeReporter reporter;
        PackResult result = PackResult::kPacked;
        const bool waited = WatchdogHadToFreeTheFifo((m_Host / "sample/sub/Window.qtx").string(),
                                                     [&] { result = PackFolder(m_Engine + "\\sample", reporter); });
        EXPECT_FALSE(waited) << c.what << ": the packer waited on it";
        EXPECT_EQ(result, PackResult::kFailed) << c.what;
        ASSERT_EQ(reporter.messages.size(), 1u) << c.what;
        EXPECT_EQ(reporter.messages[0].text, failed + c.shown) << c.what;
        EXPECT_EQ(reporter.messages[0].caption, "エラー");
        EXPECT_EQ(FilesInRoot(), std::vector<std::string>{"sample"}) << c.what;
    }
}

TEST(PackedSize, PacksOnlyWhenAFifthIsSaved)
{
    struct Case {
        std::uint32_t size;
        int result;
        std::uint32_t count, expected;
    };
    const Case cases[] = {
        {100, 0, 80, 100},                    // exactly 80%: raw
        {100, 0, 79, 79},                     // one byte less: packed
        {100, 1, 50, 100},                    // the encoder gave up
        {100000000, 0, 80000000, 100000000},  // 100 MB: threshold 80 MB, no 32-bit wrap
        {100000000, 0, 79999999, 79999999},
        {4000000000u, 0, 3199999999u, 3199999999u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackedSizeFor(c.size, c.result, c.count), c.expected) << c.size << "/" << c.count;
}

TEST_F(PackFolderTest, FileAtTheEightyPercentBoundary)
{
    // Look for inputs whose trial output is exactly size * 80 / 100, and one byte below.
    CLzssEncoder encoder;
    Bytes exact, below;
    for (std::size_t noise = 40; noise < 400 && (exact.empty() || below.empty()); ++noise) {
        for (std::size_t run = 10; run < 200 && (exact.empty() || below.empty()); ++run) {
            Bytes input = Noise(noise, 5);
            input.insert(input.end(), run, 'z');
            std::unique_ptr<std::uint8_t[]> unused;
            std::uint32_t count = 0;
            const auto size = static_cast<std::uint32_t>(input.size());
            if (encoder.LzssEncode(input.data(), unused, size, count, false) != 0)
                continue;
            if (count == std::uint64_t{size} * 80 / 100 && exact.empty())
                exact = input;
            if (count + 1 == std::uint64_t{size} * 80 / 100 && below.empty())
                below = input;
        }
    }
    ASSERT_FALSE(exact.empty());
    ASSERT_FALSE(below.empty());
    Put("sample/exact.bin", exact);
    Put("sample/packed.bin", below);
    FakeReporter reporter;
    ASSERT_EQ(PackFolder(m_Engine + "\\sample", reporter), PackResult::kPacked);
    const std::vector<Member> members = Directory(ReadHost(m_Host / "sample.dat"));
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].packedSize, members[0].size);
    EXPECT_EQ(members[1].packedSize + 1, std::uint64_t{members[1].size} * 80 / 100);
}

}  // namespace
