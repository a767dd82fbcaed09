#include "core/paths/QEnvPath.h"

#include "support/TempFolder.h"
#include "support/SharedCodePairs.h"
#include "support/SocketNode.h"
#include "foundation/debug/DebugLineCapture.h"
#include "foundation/debug/DebugOutputFlag.h"
#include "foundation/debug/DebugWindow.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/serialize/QSerialize.h"
#include "platform/fs/HostFileFault.h"
#include "platform/fs/HostPath.h"
#include "platform/text/HostNameText.h"
#include "platform/shell/DesktopOpen.h"
#include "platform/text/Cp932Text.h"
#include "script/scope/QScope.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The UTF-8 bytes of a text (this file's literals are code page 932).
std::string TerminalBytes(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

class EnvPathTest : public ::testing::Test {
protected:
    EnvPathTest()
    {
        std::filesystem::create_directory(m_Game.Host("work"));
        m_Env.m_WorkingFolder = m_Game.Engine("work") + "\\";
        m_Env.m_CandidatesSet = true;
    }
    // The game "Foo" with this project file, its paths resolved.
    void MakeGame(const std::string& project)
    {
        std::filesystem::create_directory(m_Game.Host("Foo"));
        m_Game.Write("Foo/Game.qls", project);
        m_Env.ResolveFrom(m_Game.Engine("Foo.x86_64"));
        m_Env.MakeUserFileNames();
    }
    CTempFolder m_Game;
    QEnvPath m_Env;
};

TEST_F(EnvPathTest, GameFolderIsTheProgramNameWithoutItsLastSuffix)
{
    struct Case {
        const char* program;
        const char* base;
        const char* folder;
    };
    for (const Case& c : {Case{"Foo.x86_64", "Foo.", "Foo"}, Case{"Foo.exe", "Foo.", "Foo"}, Case{"Foo", "Foo.", "Foo"},
                          Case{"Foo.bar.x86_64", "Foo.bar.", "Foo.bar"}}) {
        QEnvPath env;
        env.m_WorkingFolder = m_Env.m_WorkingFolder;
        env.m_CandidatesSet = true;
        const std::string exe = env.ResolveFrom(m_Game.Engine(c.program));
        EXPECT_EQ(exe, m_Game.Engine() );
        EXPECT_EQ(env.BaseName, c.base) << c.program;
        EXPECT_EQ(env.GameFolder, c.folder) << c.program;
        EXPECT_EQ(env.GameQlsPath, std::string(c.folder) + "/Game.QLS");
        EXPECT_EQ(env.UserPrefix, m_Env.m_WorkingFolder + c.base) << "absolute, in the working folder";
    }
}

TEST_F(EnvPathTest, UserFilesTakeTheirNamesFromThePrefix)
{
    m_Env.ResolveFrom(m_Game.Engine("Foo.x86_64"));
    m_Env.MakeUserFileNames();
    EXPECT_EQ(m_Env.IniPath, m_Env.m_WorkingFolder + "Foo.INI");
    EXPECT_EQ(m_Env.SgvPath, m_Env.m_WorkingFolder + "Foo.SGV");
    EXPECT_EQ(m_Env.IplPath, m_Env.m_WorkingFolder + "Foo.IPL");
}

TEST_F(EnvPathTest, AWorkingFolderWithoutAUsableIniSendsTheFilesToTheDataHome)
{
    CTempFolder data;
    ::setenv("XDG_DATA_HOME", data.Host().c_str(), 1);
    m_Env.m_CandidatesSet = false;
    // A folder of the settings file's name: the file cannot be made there.
    std::filesystem::create_directory(m_Game.Host("work/Foo.INI"));
    m_Env.ResolveFrom(m_Game.Engine("Foo.x86_64"));
    EXPECT_EQ(m_Env.UserPrefix, data.Engine("QLS") + "\\Foo.");
    // Nothing is made there before the play's end writes its files: a play killed before it
    // (a power cut, SIGKILL) leaves no empty settings file behind.
    EXPECT_TRUE(std::filesystem::is_directory(data.Host("QLS")));
    EXPECT_FALSE(std::filesystem::exists(data.Host("QLS/Foo.INI")));
    ::unsetenv("XDG_DATA_HOME");
}

TEST_F(EnvPathTest, AReadOnlyIniSendsTheFilesToTheNextCandidate)
{
    CTempFolder data;
    m_Env.m_UserFolderCandidates = {data.Engine() };
    m_Game.Write("work/Foo.INI", "System.ScreenMode=0\r\n");
    std::filesystem::permissions(m_Game.Host("work/Foo.INI"), std::filesystem::perms::owner_read);
    m_Env.ResolveFrom(m_Game.Engine("Foo.x86_64"));
    EXPECT_EQ(m_Env.UserPrefix, data.Engine("QLS") + "\\Foo.");
}

TEST_F(EnvPathTest, NoUsableFolderLeavesThePerUserFilesUnused)
{
    std::filesystem::create_directory(m_Game.Host("work/Foo.INI"));
    m_Game.Write("blocked", "a file where a folder should be");
    m_Env.m_UserFolderCandidates = {m_Game.Engine("blocked") + "\\"};
    m_Env.ResolveFrom(m_Game.Engine("Foo.x86_64"));
    EXPECT_TRUE(m_Env.UserPrefix.empty());
    m_Env.MakeUserFileNames();
    EXPECT_TRUE(m_Env.IniPath.empty());
}

// A player's files that the game passes over are named once, in one line with the one reason
// they all go elsewhere and where the new ones are written.
TEST_F(EnvPathTest, UserFilesLeftBehindAreNamedWithWhereTheNewOnesAreWritten)
{
    struct Case {
        std::string what;
        std::function<void(const CTempFolder& work, const CTempFolder& data)> make;
        bool dataUsable;
        // With W and D marks for the working and data folders' prefixes, F for the working folder.
        std::vector<std::string> lines;
    };
    // Marks that no code page 932 letter holds as one of its bytes.
    const std::string W = "\x01", D = "\x02", F = "\x03";
    const std::string kMarks = W + D + F;
    std::vector<Case> cases = {
        {"a read-only settings file beside a game-scope file",
         [](const CTempFolder& work, const CTempFolder&) {
             work.Write("Foo.INI", "System.ScreenMode=0\r\n");
             work.Write("Foo.SGV", "x");
             std::filesystem::permissions(work.Host("Foo.INI"), std::filesystem::perms::owner_read);
         },
         true,
         {"【警告】 ユーザーファイル " + W + "INI、" + W + "SGV は使いません: " + W + "INI に書き込めません. 新しいファイルは " +
          D + "INI、" + D + "SGV に書き込みます."}},
        {"an unreadable settings file and nowhere to write",
         [](const CTempFolder& work, const CTempFolder&) { std::filesystem::create_directory(work.Host("Foo.INI")); },
         false,
         {"【警告】 ユーザーファイル " + W + "INI は使いません: " + W + "INI は フォルダ です. ユーザーファイルを書き込める場所がありません."}},
        {"a folder as the read-line file where the new one would be written: kept",
         [](const CTempFolder& work, const CTempFolder&) { std::filesystem::create_directory(work.Host("Foo.IPL")); },
         true,
         {"【警告】 ユーザーファイル " + W + "IPL は フォルダ なので、読み込まず、終了時にも書き込みません."}},
        {"a read-line file beside a read-only settings file",
         [](const CTempFolder& work, const CTempFolder&) {
             work.Write("Foo.INI", "System.ScreenMode=0\r\n");
             work.Write("Foo.IPL", "x");
             std::filesystem::permissions(work.Host("Foo.INI"), std::filesystem::perms::owner_read);
         },
         true,
         {"【警告】 ユーザーファイル " + W + "INI、" + W + "IPL は使いません: " + W + "INI に書き込めません. 新しいファイルは " +
          D + "INI、" + D + "IPL に書き込みます."}},
        {"a FIFO as the settings file and a link loop as the game-scope file",
         [](const CTempFolder& work, const CTempFolder&) {
             ASSERT_EQ(::mkfifo(work.Host("Foo.INI").c_str(), 0644), 0);
             std::filesystem::create_symlink("Foo.SGV", work.Host("Foo.SGV"));
         },
         true,
         {"【警告】 ユーザーファイル " + W + "INI、" + W + "SGV は使いません: " + W + "INI は FIFO です. 新しいファイルは " + D +
          "INI、" + D + "SGV に書き込みます."}},
        {"all three in a folder that takes no new file, the settings file writable",
         [](const CTempFolder& work, const CTempFolder&) {
             for (const char* name : {"Foo.INI", "Foo.SGV", "Foo.IPL"})
                 work.Write(name, "x");
             // As the folder of mode 555 to its user does (root writes it all the same).
             SetHostFileFault(work.Engine(), HostFileFault::Create, EACCES);
         },
         true,
         {"【警告】 ユーザーファイル " + W + "INI、" + W + "SGV、" + W + "IPL は使いません: フォルダ " + F +
          " にファイルを作れません. 新しいファイルは " + D + "INI、" + D + "SGV、" + D + "IPL に書き込みます."}},
        {"a link to nowhere beside a read-only settings file",
         [](const CTempFolder& work, const CTempFolder&) {
             work.Write("Foo.INI", "System.ScreenMode=0\r\n");
             std::filesystem::permissions(work.Host("Foo.INI"), std::filesystem::perms::owner_read);
             std::filesystem::create_symlink("Nowhere.SGV", work.Host("Foo.SGV"));
         },
         true,
         {"【警告】 ユーザーファイル " + W + "INI は使いません: " + W + "INI に書き込めません. 新しいファイルは " + D + "INI に書き込みます."}},
        {"a FIFO read-line file where the new one would be written: kept",
         [](const CTempFolder& work, const CTempFolder&) { ASSERT_EQ(::mkfifo(work.Host("Foo.IPL").c_str(), 0644), 0); },
         true,
         {"【警告】 ユーザーファイル " + W + "IPL は FIFO なので、読み込まず、終了時にも書き込みません."}},
        {"a read-line file linked to a FIFO elsewhere: kept",
         [](const CTempFolder& work, const CTempFolder& data) {
             ASSERT_EQ(::mkfifo(data.Host("pipe").c_str(), 0644), 0);
             std::filesystem::create_symlink(data.Host("pipe"), work.Host("Foo.IPL"));
         },
         false,
         {"【警告】 ユーザーファイル " + W + "IPL は FIFO なので、読み込まず、終了時にも書き込みません."}},
        {"a link to nowhere whose folder is missing, and no other user file",
         [](const CTempFolder& work, const CTempFolder&) {
             std::filesystem::create_symlink("nodir/sgv", work.Host("Foo.SGV"));
         },
         true,
         {"【警告】 ユーザーファイル " + W + "SGV は使いません: フォルダ " + F + "/nodir にファイルを作れません. 新しいファイルは " +
          D + "SGV に書き込みます."}},
        {"a folder that takes no new file and holds no user file",
         [](const CTempFolder& work, const CTempFolder&) { SetHostFileFault(work.Engine(), HostFileFault::Create, EACCES); },
         true,
         {}},
        {"another user's files in a sticky folder, which this user cannot replace",
         [](const CTempFolder& work, const CTempFolder&) {
             for (const char* name : {"Foo.INI", "Foo.SGV"})
                 work.Write(name, "x");
             // As root's files of mode 666 in a folder of mode 1777 are to another user.
             SetHostFileFault(work.Engine("Foo.SGV"), HostFileFault::Replace, EPERM);
         },
         true,
         {"【警告】 ユーザーファイル " + W + "INI、" + W + "SGV は使いません: " + W +
          "SGV はほかのユーザーのファイルなので置き換えられません. 新しいファイルは " + D + "INI、" + D + "SGV に書き込みます."}},
        {"a link loop as the read-line file where the new one is written",
         [](const CTempFolder& work, const CTempFolder&) { std::filesystem::create_symlink("Foo.IPL", work.Host("Foo.IPL")); },
         true,
         {"【警告】 ユーザーファイル " + W + "IPL を読めません. 終了時にも書き込みません."}},
        {"a link to nowhere as the read-line file where the new one is written: a file not made yet",
         [](const CTempFolder& work, const CTempFolder&) {
             std::filesystem::create_symlink("Real.IPL", work.Host("Foo.IPL"));
         },
         true,
         {}},
        {"a read-only read-line file where the new one would be written",
         [](const CTempFolder& work, const CTempFolder&) {
             work.Write("Foo.IPL", "x");
             std::filesystem::permissions(work.Host("Foo.IPL"), std::filesystem::perms::owner_read);
         },
         true,
         {}},
        {"nothing left behind", [](const CTempFolder&, const CTempFolder&) {}, true, {}},
    };
    // A settings file that cannot be opened for appending: refused is "cannot write", anything
    // else "cannot read".
    for (const auto& [error, why] : {std::pair{EACCES, " に書き込めません"}, std::pair{EPERM, " に書き込めません"},
                                     std::pair{EROFS, " に書き込めません"}, std::pair{ELOOP, " を読めません"}}) {
        cases.push_back({"a settings file that opens for appending with errno " + std::to_string(error),
                         [error](const CTempFolder& work, const CTempFolder&) {
                             work.Write("Foo.INI", "x");
                             SetHostFileFault(work.Engine("Foo.INI"), HostFileFault::Append, error);
                         },
                         true,
                         {"【警告】 ユーザーファイル " + W + "INI は使いません: " + W + "INI" + why + ". 新しいファイルは " + D +
                          "INI に書き込みます."}});
    }
    for (const Case& c : cases) {
        CTempFolder work, data;
        c.make(work, data);
        QEnvPath env;
        env.m_WorkingFolder = work.Engine() + "\\";
        env.m_CandidatesSet = true;
        if (c.dataUsable)
            env.m_UserFolderCandidates = {data.Engine()};
        CDebugLineCapture capture;
        // The notices are warnings, shown while debug output is on.
        OpenDebugWindow();
        SetDebugOutputFlag(true);
        env.ResolveFrom(m_Game.Engine("Foo.x86_64"));
        SetDebugOutputFlag(false);
        ClearHostFileFaults();
        // Named by their host paths, as the user knows them.
        const std::string w = work.Host("Foo.");
        const std::string d = data.Host("QLS/Foo.");
        const std::string f = work.Host();
        std::vector<std::string> expected;
        for (std::string line : c.lines) {
            for (std::size_t at = line.find_first_of(kMarks); at != std::string::npos; at = line.find_first_of(kMarks, at)) {
                const std::string& prefix = line[at] == W[0] ? w : line[at] == D[0] ? d : f;
                line.replace(at, 1, prefix);
                at += prefix.size();
            }
            expected.push_back(line);
        }
        EXPECT_EQ(capture.Lines(), expected) << c.what;
    }
}

// Every user file is written through a temporary file made beside it: a folder that takes no
// new file would fail every write at exit, though its settings file can be written.
TEST_F(EnvPathTest, AFolderThatTakesNoNewFileSendsTheFilesToTheNextCandidate)
{
    CTempFolder data;
    m_Env.m_UserFolderCandidates = {data.Engine()};
    m_Game.Write("work/Foo.INI", "System.ScreenMode=0\r\n");
    {
        CScopedHostFileFault fault(m_Game.Engine("work"), HostFileFault::Create, EACCES);
        m_Env.ResolveFrom(m_Game.Engine("Foo.x86_64"));
    }
    EXPECT_EQ(m_Env.UserPrefix, data.Engine("QLS") + "\\Foo.");
    EXPECT_EQ(m_Game.Read("work/Foo.INI"), "System.ScreenMode=0\r\n");
}

// A settings file that can be written but not read is kept: the player's keys are in it.
TEST_F(EnvPathTest, SettingsThatCannotBeReadAreNamedAndNotReplaced)
{
    m_Game.Write("work/Foo.INI", "System.TextSpeed=3\r\n");
    CScopedHostFileFault fault(m_Game.Engine("work/Foo.INI"), HostFileFault::Open, EACCES);
    CDebugLineCapture capture;
    // A warning, shown while debug output is on.
    OpenDebugWindow();
    SetDebugOutputFlag(true);
    m_Env.ResolveFrom(m_Game.Engine("Foo.x86_64"));
    SetDebugOutputFlag(false);
    EXPECT_EQ(m_Env.UserPrefix, m_Env.m_WorkingFolder + "Foo.");
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{"【警告】 ユーザーファイル " + m_Game.Host("work/Foo.INI") +
                                                        " を読めません. 終了時にも書き込みません."});
    EXPECT_FALSE(m_Env.IsWrittenAtExit(UserFileKind::Settings)) << "the exit keeps the start's word";
}

TEST_F(EnvPathTest, HelpSearchSkipsWinHelpAndTakesTheFirstViewableKind)
{
    struct Case {
        std::vector<const char*> files;
        int kind;
        const char* ending;
    };
    for (const Case& c : {Case{{"Foo.HLP", "Foo.TXT"}, QEnvPath::kHelpTxt, "TXT"},
                          Case{{"Foo.HTM", "Foo.HTML"}, QEnvPath::kHelpHtml, "HTML"},
                          Case{{"Foo.TXT", "Foo.HTM"}, QEnvPath::kHelpHtm, "HTM"},
                          Case{{"Foo.HLP"}, QEnvPath::kHelpNone, ""}}) {
        CTempFolder folder;
        for (const char* file : c.files)
            folder.Write(file, "help");
        QEnvPath env;
        env.m_WorkingFolder = m_Env.m_WorkingFolder;
        env.m_CandidatesSet = true;
        env.ResolveFrom(folder.Engine("Foo.x86_64"));
        EXPECT_EQ(env.HelpKind, c.kind);
        EXPECT_EQ(env.HelpPath, c.kind == QEnvPath::kHelpNone ? "" : folder.Engine("Foo.") + c.ending);
    }
}

// The help file is named after the program, as its user files are: "G〜.x86_64" opens "g〜.htm",
// never the "G～.HTML" of another game beside it.
TEST_F(EnvPathTest, TheHelpFileIsFoundAsSpeltOrInAnotherLetterCaseOnly)
{
    for (const SharedCodePair& pair : kSharedCodePairs) {
        for (const bool programOfOther : {true, false}) {
            const std::string mine = programOfOther ? pair.other : pair.read;
            const std::string theirs = programOfOther ? pair.read : pair.other;
            SCOPED_TRACE("G" + mine);
            CTempFolder folder;
            folder.Write("G" + theirs + ".HTML", "another game's help");
            QEnvPath env;
            env.m_WorkingFolder = m_Env.m_WorkingFolder;
            env.m_CandidatesSet = true;
            const std::string program = HostNameToEngineText("G" + mine + ".x86_64");
            env.ResolveFrom(folder.Engine() + program);
            EXPECT_EQ(env.HelpKind, QEnvPath::kHelpNone) << env.HelpPath;
            folder.Write("g" + mine + ".htm", "help");
            ClearHostPathCache();
            env.ResolveFrom(folder.Engine() + program);
            EXPECT_EQ(env.HelpKind, QEnvPath::kHelpHtm);
            std::string host;
            ASSERT_TRUE(EngineToHostPath(env.HelpPath, host));
            EXPECT_EQ(host, folder.Host("g" + mine + ".htm"));
        }
    }
}

TEST_F(EnvPathTest, MenuAndPageFilesOfTheGameFolder)
{
    m_Env.ResolveFrom(m_Game.Engine("Foo.x86_64"));
    EXPECT_TRUE(m_Env.QmnPath.empty());
    EXPECT_TRUE(m_Env.QsvPath.empty());
    EXPECT_EQ(m_Env.Menu.GetEntries().size(), 14u);

    std::filesystem::create_directory(m_Game.Host("Foo"));
    m_Game.Write("Foo/game.qmn", "$MNS = \"A\", \".B\"\r\n#MNF = 0, 7\r\n");
    m_Game.Write("Foo/Game.qsv", "");
    QEnvPath env;
    env.m_WorkingFolder = m_Env.m_WorkingFolder;
    env.m_CandidatesSet = true;
    env.ResolveFrom(m_Game.Engine("Foo.x86_64"));
    EXPECT_EQ(env.QmnPath, "Foo/Game.QMN");
    EXPECT_EQ(env.QsvPath, "Foo/Game.QSV");
    EXPECT_EQ(env.Menu.GetEntries().size(), 2u);
    EXPECT_TRUE(env.Menu.IsPresent(7));
}

TEST_F(EnvPathTest, DeclarationsAndTheSystemGeneratedFile)
{
    MakeGame("@CDG #ply, #lst[3]\r\n@CDW #wld\r\n@CDF #loc\r\n");
    {
        QScope scope;
        m_Env.LoadSystemFile(false, scope);
        scope.SetNumber(5 * 100000000LL, "#ply", 0);
        scope.SetNumber(9 * 100000000LL, "#lst", 2);
        m_Env.SaveSystemFile(false, scope);
    }
    ASSERT_TRUE(std::filesystem::exists(m_Game.Host("work/Foo.SGV")));
    QScope scope;
    m_Env.LoadSystemFile(false, scope);
    EXPECT_EQ(scope.GetNumber(QValue{0, "#ply"}), 5 * 100000000LL);
    EXPECT_EQ(scope.GetNumber(QValue{2 * 100000000LL, "#lst"}), 9 * 100000000LL);
}

TEST_F(EnvPathTest, ASystemFileThatDoesNotLoadIsKeptBesideTheNewOne)
{
    MakeGame("@CDG #ply\r\n");
    // A dump of another group than the game scope's.
    QSerialize other;
    other.SetSaveMode(true);
    other.Start("XYZ", 0);
    std::uint32_t word = 7;
    other.Set(word, "w");
    other.End();
    const std::string otherFile = m_Game.Host("other.dat");
    ASSERT_TRUE(other.Save(m_Game.Engine("other.dat"), false));
    std::ifstream otherStream(otherFile, std::ios::binary);
    const std::string otherBytes((std::istreambuf_iterator<char>(otherStream)), {});
    // The game scope holding a text one byte longer than any script may store.
    QSerialize longer;
    longer.SetSaveMode(true);
    longer.Start("VGM", 0);
    std::uint32_t count = 1;
    longer.Set(count, "");
    std::uint32_t key = QSerialize::TagWord("$big");
    longer.SetVarName(key);
    std::vector<std::int64_t> numbers;
    longer.Set(&numbers, "");
    std::vector<std::string> texts = {std::string(4 * 1024 * 1024 + 1, 'x')};
    longer.Set(&texts, "");
    longer.End();
    ASSERT_TRUE(longer.Save(m_Game.Engine("longer.dat"), false));
    std::ifstream longerStream(m_Game.Host("longer.dat"), std::ios::binary);
    const std::string longerBytes((std::istreambuf_iterator<char>(longerStream)), {});
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut short", std::string("\x05\0\0", 3)},
        {"without the game scope", otherBytes},
        {"a text over the string bound", longerBytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_Game.Write("work/Foo.SGV", c.bytes);
        // Earlier damaged ones are kept as well.
        m_Game.Write("work/Foo.SGV.damaged", "an older one");
        m_Game.Write("work/Foo.SGV.damaged.1", "another older one");
        m_Env.LookAtUserFiles();
        CDebugLineCapture capture;
        QScope scope;
        testing::internal::CaptureStderr();
        m_Env.LoadSystemFile(false, scope);
        // Until the game has started it stays where it is.
        EXPECT_EQ(m_Game.Read("work/Foo.SGV"), c.bytes);
        m_Env.SetAsideDamagedUserFiles();
        m_Env.SetAsideDamagedUserFiles();
        const std::string terminal = testing::internal::GetCapturedStderr();
        const std::string damaged = m_Game.Host("work/Foo.SGV.damaged.2");
        const std::string report =
            "ユーザーファイル " + m_Game.Host("work/Foo.SGV") + " が壊れているため " + damaged + " に移しました.";
        EXPECT_EQ(g_ErrorLog.GetLastMessage(), report);
        EXPECT_EQ(capture.Lines(), std::vector<std::string>{"【エラー】 " + report});
        // The player learns of it where the game was started, not only in the engine log.
        EXPECT_EQ(terminal, TerminalBytes(u8"エラー: ユーザーファイル ") + m_Game.Host("work/Foo.SGV") +
                                TerminalBytes(u8" が壊れているため ") + damaged + TerminalBytes(u8" に移しました.\n"));
        EXPECT_EQ(m_Game.Read("work/Foo.SGV.damaged.2"), c.bytes);
        EXPECT_EQ(m_Game.Read("work/Foo.SGV.damaged"), "an older one");
        EXPECT_EQ(m_Game.Read("work/Foo.SGV.damaged.1"), "another older one");
        EXPECT_FALSE(std::filesystem::exists(m_Game.Host("work/Foo.SGV")));
        // The new file is written at exit beside the damaged one.
        scope.SetNumber(3 * 100000000LL, "#ply", 0);
        m_Env.SaveSystemFile(false, scope);
        QScope again;
        m_Env.LoadSystemFile(false, again);
        EXPECT_EQ(again.GetNumber(QValue{0, "#ply"}), 3 * 100000000LL);
        EXPECT_EQ(m_Game.Read("work/Foo.SGV.damaged.2"), c.bytes);
        std::filesystem::remove(damaged);
    }
    // An exit that comes before the start sets it aside all the same: it is never written over.
    m_Game.Write("work/Foo.SGV", cases[0].bytes);
    m_Env.LookAtUserFiles();
    QScope scope;
    m_Env.LoadSystemFile(false, scope);
    EXPECT_TRUE(m_Env.SaveSystemFile(false, scope));
    EXPECT_EQ(m_Game.Read("work/Foo.SGV.damaged.2"), cases[0].bytes);
}

// A damaged file found in another letter case ("foo.SGV" for the program "Foo") is named as it is
// spelt on disk, and so is the name it is set aside under, which is made from that spelling: found
// as spelt or in another letter case, never as another game's name of a shared code.
TEST_F(EnvPathTest, ADamagedFileOfAnotherLetterCaseIsNamedAndSetAsideAsSpelt)
{
    const std::string wave = "\xE3\x80\x9C", fullWidth = "\xEF\xBD\x9E";  // 〜 ～, both 0x8160
    const struct {
        const char* what;
        std::string program;  // its host name, without the suffix
        std::string onDisk;
        std::vector<std::string> there;  // names beside it
        std::string aside;
    } cases[] = {
        {"the first", "Foo", "foo.SGV", {}, "foo.SGV.damaged"},
        {"beside an earlier damaged one", "Foo", "foo.SGV", {"foo.SGV.damaged"}, "foo.SGV.damaged.1"},
        {"beside another game's of a shared code", "x" + wave, "X" + wave + ".SGV", {"X" + fullWidth + ".SGV.damaged"},
         "X" + wave + ".SGV.damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTempFolder work;
        std::filesystem::create_directory(m_Game.Host(c.program));
        m_Game.Write(c.program + "/Game.qls", "@CDG #ply\r\n");
        const std::string damaged("\x05\0\0", 3);
        work.Write(c.onDisk, damaged);
        for (const std::string& name : c.there)
            work.Write(name, "kept");
        QEnvPath env;
        env.m_WorkingFolder = work.Engine();
        env.m_CandidatesSet = true;
        env.ResolveFrom(m_Game.Engine() + HostNameToEngineText(c.program + ".x86_64"));
        env.MakeUserFileNames();
        QScope scope;
        env.LoadSystemFile(false, scope);
        testing::internal::CaptureStderr();
        env.SetAsideDamagedUserFiles();
        testing::internal::GetCapturedStderr();
        // Host names as message text: what code page 932 cannot carry is kept as the host's bytes.
        EXPECT_EQ(g_ErrorLog.GetLastMessage(), "ユーザーファイル " + HostNameToEngineText(work.Host(c.onDisk)) +
                                                   " が壊れているため " + HostNameToEngineText(work.Host(c.aside)) +
                                                   " に移しました.");
        EXPECT_EQ(work.Read(c.aside), damaged);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(work.Host()))
            names.push_back(entry.path().filename().string());
        std::vector<std::string> expected = c.there;
        expected.push_back(c.aside);
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
        for (const std::string& name : c.there)
            EXPECT_EQ(work.Read(name), "kept") << name;
    }
}

// Only a file that was read and found damaged is set aside: one that cannot be read at all is
// named at start and kept as it is, unread and not written at exit (the player's variables may
// be in it).
TEST_F(EnvPathTest, ASystemFileThatCannotBeReadIsNamedAndKept)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the case reads back a file of mode 200";
    MakeGame("@CDG #ply\r\n");
    const std::string sgv = m_Game.Host("work/Foo.SGV");
    const struct {
        const char* what;
        std::function<void()> make;
        HostFileFault fault;
        int error;
    } cases[] = {
        {"no permission to read it", [&] { m_Game.Write("work/Foo.SGV", "x"); ::chmod(sgv.c_str(), 0200); },
         HostFileFault::Open, EACCES},
        {"an I/O error while reading it", [&] { m_Game.Write("work/Foo.SGV", "x"); }, HostFileFault::Read, EIO},
        {"a link loop", [&] { std::filesystem::create_symlink("Foo.SGV", sgv); }, HostFileFault::None, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        std::string before;
        if (!std::filesystem::is_symlink(sgv))
            before = m_Game.Read("work/Foo.SGV");
        QScope scope;
        {
            // Root reads a file of mode 200: the fault stands in for the permission.
            CScopedHostFileFault fault(m_Env.SgvPath, c.fault, c.error);
            CDebugLineCapture capture;
            OpenDebugWindow();
            SetDebugOutputFlag(true);
            m_Env.ResolveFrom(m_Game.Engine("Foo.x86_64"));
            SetDebugOutputFlag(false);
            m_Env.MakeUserFileNames();
            EXPECT_EQ(capture.Lines(), std::vector<std::string>{"【警告】 ユーザーファイル " + sgv +
                                                                " を読めません. 終了時にも書き込みません."});
            m_Env.LoadSystemFile(false, scope);
        }
        scope.SetNumber(4 * 100000000LL, "#ply", 0);
        EXPECT_TRUE(m_Env.SaveSystemFile(false, scope)) << "not a write that failed";
        EXPECT_FALSE(std::filesystem::exists(sgv + ".damaged"));
        if (before.empty())
            EXPECT_TRUE(std::filesystem::is_symlink(sgv));
        else
            EXPECT_EQ(m_Game.Read("work/Foo.SGV"), before);
        std::filesystem::remove(sgv);
    }
}

// A file the player marked read-only is read, kept as it is (no write would succeed where its
// user cannot write it) and said so once.
TEST_F(EnvPathTest, ASystemFileMarkedReadOnlyIsReadAndKeptAsItIs)
{
    MakeGame("@CDG #ply\r\n");
    {
        QScope first;
        m_Env.LoadSystemFile(false, first);
        first.SetNumber(5 * 100000000LL, "#ply", 0);
        ASSERT_TRUE(m_Env.SaveSystemFile(false, first));
    }
    const std::string sgv = m_Game.Host("work/Foo.SGV");
    ASSERT_EQ(::chmod(sgv.c_str(), 0444), 0);
    m_Env.LookAtUserFiles();
    const std::string bytes = m_Game.Read("work/Foo.SGV");
    CDebugLineCapture capture;
    ClearDebugWindowHistory();
    QScope scope;
    testing::internal::CaptureStderr();
    m_Env.LoadSystemFile(false, scope);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              TerminalBytes(u8"警告: ユーザーファイル ") + sgv + TerminalBytes(u8" は読み取り専用なので、読み込むだけで書き込みません.\n"));
    // A notice, not a fault: no window opens for it, the line is kept for one opened later.
    EXPECT_EQ(capture.OpenCount(), 0);
    OpenDebugWindowWithHistory();
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{">> Foo/Game.qls の変数宣言を読み込んでいます.",
                                                         ">> " + sgv + " （システム生成ファイル）を読み込んでいます.",
                                                         "【警告】 ユーザーファイル " + sgv +
                                                             " は読み取り専用なので、読み込むだけで書き込みません."}));
    EXPECT_EQ(scope.GetNumber(QValue{0, "#ply"}), 5 * 100000000LL);
    scope.SetNumber(9 * 100000000LL, "#ply", 0);
    EXPECT_TRUE(m_Env.SaveSystemFile(false, scope)) << "not a write that failed";
    EXPECT_EQ(m_Game.Read("work/Foo.SGV"), bytes);
    struct stat st {};
    ASSERT_EQ(::stat(sgv.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// A system-generated file that is, or leads to, anything but a regular file is the player's own
// doing (a link to /dev/null keeps no variables): it is never opened, replaced or removed, and
// said once at start what it is.
TEST_F(EnvPathTest, ASystemFileThatIsNoRegularFileIsKeptUnreadAndUnwritten)
{
    MakeGame("@CDG #ply\r\n");
    const std::string sgv = m_Game.Host("work/Foo.SGV");
    const std::string elsewhere = m_Game.Host("elsewhere");
    std::filesystem::create_directory(elsewhere);
    // A node of its own: a device made by the test, never one the system uses.
    const bool deviceMade = ::mknod((elsewhere + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    const struct {
        const char* what;
        std::function<void()> make;
        const char* kind;
        mode_t type;   // of what the name leads to, after the exit
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(sgv.c_str(), 0644), 0); }, "FIFO", S_IFIFO},
        {"a link to a FIFO elsewhere",
         [&] {
             ASSERT_EQ(::mkfifo((elsewhere + "/pipe").c_str(), 0644), 0);
             std::filesystem::create_symlink(elsewhere + "/pipe", sgv);
         },
         "FIFO", S_IFIFO},
        {"a folder", [&] { std::filesystem::create_directory(sgv); }, "フォルダ", S_IFDIR},
        {"a socket", [&] { ASSERT_TRUE(MakeSocketNode(sgv)); }, "ソケット", S_IFSOCK},
        {"a link to a device", [&] { std::filesystem::create_symlink(elsewhere + "/null", sgv); }, "デバイス", S_IFCHR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.type == S_IFCHR && !deviceMade)
            continue;
        c.make();
        if (::testing::Test::HasFatalFailure())
            return;
        const std::string line = std::string("ユーザーファイル ") + sgv + " は " + c.kind + " なので、読み込まず、終了時にも書き込みません.";
        QScope scope;
        CDebugLineCapture capture;
        OpenDebugWindow();
        SetDebugOutputFlag(true);
        testing::internal::CaptureStderr();
        m_Env.ResolveFrom(m_Game.Engine("Foo.x86_64"));
        m_Env.MakeUserFileNames();
        m_Env.LoadSystemFile(false, scope);
        const std::string terminal = testing::internal::GetCapturedStderr();
        SetDebugOutputFlag(false);
        std::string shown;
        ASSERT_TRUE(Cp932ToUtf8("警告: " + line + "\n", shown));
        EXPECT_EQ(terminal, shown);
        EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"【警告】 " + line, ">> Foo/Game.qls の変数宣言を読み込んでいます."}));
        scope.SetNumber(4 * 100000000LL, "#ply", 0);
        EXPECT_TRUE(m_Env.SaveSystemFile(false, scope)) << "not a write that failed";
        m_Env.SetAsideDamagedUserFiles();
        struct stat st {};
        ASSERT_EQ(::stat(sgv.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.type);
        EXPECT_FALSE(std::filesystem::exists(sgv + ".damaged"));
        std::filesystem::remove(sgv);
        m_Env.MakeUserFileNames();
    }
}

// A link to a file not made yet is no file that cannot be read: nothing is said, and the file
// written at exit makes its target.
TEST_F(EnvPathTest, ASystemFileLinkedToNowhereIsMadeAtExitWithoutAWord)
{
    MakeGame("@CDG #ply\r\n");
    std::filesystem::create_symlink("Real.SGV", m_Game.Host("work/Foo.SGV"));
    CDebugLineCapture capture;
    QScope scope;
    testing::internal::CaptureStderr();
    m_Env.LoadSystemFile(false, scope);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{});
    scope.SetNumber(4 * 100000000LL, "#ply", 0);
    EXPECT_TRUE(m_Env.SaveSystemFile(false, scope));
    EXPECT_TRUE(std::filesystem::is_symlink(m_Game.Host("work/Foo.SGV")));
    EXPECT_TRUE(std::filesystem::is_regular_file(m_Game.Host("work/Real.SGV")));
    QScope again;
    m_Env.LoadSystemFile(false, again);
    EXPECT_EQ(again.GetNumber(QValue{0, "#ply"}), 4 * 100000000LL);
}

// The debug window's lines name the user file as the user knows it.
TEST_F(EnvPathTest, TheSystemFilesDebugLinesNameItsHostPath)
{
    MakeGame("@CDG #ply\r\n");
    {
        QScope first;
        m_Env.LoadSystemFile(false, first);
        ASSERT_TRUE(m_Env.SaveSystemFile(false, first));
    }
    CDebugLineCapture capture;
    OpenDebugWindow();
    SetDebugOutputFlag(true);
    QScope scope;
    m_Env.LoadSystemFile(false, scope);
    m_Env.SaveSystemFile(false, scope);
    SetDebugOutputFlag(false);
    const std::string sgv = m_Game.Host("work/Foo.SGV");
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{">> Foo/Game.qls の変数宣言を読み込んでいます.",
                                                         ">> " + sgv + " （システム生成ファイル）を読み込んでいます.",
                                                         ">> " + sgv + " （システム生成ファイル）に書き込んでいます."}));
}

TEST_F(EnvPathTest, EveryCommandLineOfTheProjectFileIsEvaluated)
{
    MakeGame("@CFM #zz+1\r\n@CDG #ply\r\n");
    CDebugLineCapture capture;
    QScope scope;
    m_Env.LoadSystemFile(false, scope);
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{"【エラー】 宣言されていない変数(#zz) にアクセスした."});
}

TEST_F(EnvPathTest, WithoutWorldOrGameDeclarationsNoSystemFileIsWritten)
{
    MakeGame("@CDF #loc\r\n$GCP = \"x\"\r\n");
    QScope scope;
    m_Env.LoadSystemFile(false, scope);
    EXPECT_TRUE(m_Env.SgvPath.empty());
    m_Env.SaveSystemFile(false, scope);
    EXPECT_FALSE(std::filesystem::exists(m_Game.Host("work/Foo.SGV")));
}

TEST_F(EnvPathTest, OnlyTheFirst999LinesAreExaminedForDeclarations)
{
    std::string text;
    for (int i = 0; i < 999; ++i)
        text += "@CFM 0\r\n";
    text += "@CDG #lat\r\n";
    MakeGame(text);
    QScope scope;
    m_Env.LoadSystemFile(false, scope);
    EXPECT_TRUE(m_Env.SgvPath.empty());
}

} // namespace

namespace {

TEST(EnvPathOpenTest, HomePagesOtherThanWebAddressesAreRefused)
{
    SetDesktopOpenProgram("/bin/true");
    struct Case {
        const char* address;
        bool refused;
    };
    for (const Case& c : {Case{"https://example.org/", false}, Case{"file:///etc/passwd", true},
                          Case{"index.html", true}, Case{"http://a.b/\"x", false}}) {
        CDebugLineCapture capture;
        QEnvPath env;
        env.HomePage = c.address;
        env.OpenHomePage();
        EXPECT_EQ(capture.Lines().size(), c.refused ? 1u : 0u) << c.address;
    }
    SetDesktopOpenProgram("xdg-open");
}

} // namespace
