// The per-user files beside the program as a player meets them: what the terminal says about
// them and what is on disk after the player ends.
#include "core/program/PlayerProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

// The UTF-8 bytes of a text (this file's literals are code page 932).
std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

// Plays the game "Foo" (its Game.qls naming start as the start script) from the play folder.
CHeadlessRun PlayFoo(const CTempFolder& folder, const std::string& start)
{
    std::filesystem::create_directories(folder.Host("games/Foo"));
    folder.Write("games/Foo/Game.qls", "$GSS = \"Foo\\" + start + "\"\r\n@CDG #ply\r\n");
    folder.Write("games/Foo/Start.qsn", "@CED\r\n");
    const std::string program = MakePlayFolder(folder, folder.Host("games/Foo"), "Foo");
    return RunHeadless(folder, program);
}

// The block game, played where no project file names a start script, in the empty folder "Foo".
CHeadlessRun PlayBlocksWithoutPictures(const CTempFolder& folder)
{
    std::filesystem::create_directories(folder.Host("games/Foo"));
    const std::string program = MakePlayFolder(folder, folder.Host("games/Foo"), "Foo");
    return RunHeadless(folder, program);
}

// A start that fails shows no frame: the player's full-screen choice and the rest stay, whichever
// game could not start.
TEST(UserFilesTest, AStartThatFailsLeavesTheUserFilesAsTheyWere)
{
    const struct {
        const char* what;
        std::function<CHeadlessRun(const CTempFolder&)> play;
    } games[] = {
        {"a script game without its start script",
         [](const CTempFolder& folder) { return PlayFoo(folder, "Missing.qsn"); }},
        {"the block game without its pictures", PlayBlocksWithoutPictures},
    };
    for (const auto& game : games) {
        for (const bool hadSettings : {true, false}) {
            SCOPED_TRACE(std::string(game.what) + (hadSettings ? ", with settings" : ""));
            CTempFolder folder;
            if (hadSettings)
                folder.Write("Foo.INI", "System.ScreenMode=1\r\n");
            const CHeadlessRun run = game.play(folder);
            EXPECT_EQ(run.status, 1) << run.output;
            if (hadSettings)
                EXPECT_EQ(folder.Read("Foo.INI"), "System.ScreenMode=1\r\n");
            else
                EXPECT_FALSE(std::filesystem::exists(folder.Host("Foo.INI")));
            EXPECT_FALSE(std::filesystem::exists(folder.Host("Foo.SGV")));
            EXPECT_FALSE(std::filesystem::exists(folder.Host("Foo.IPL")));
        }
    }
}

// Game-scope variables and read lines the player marked read-only are read and kept as they
// are (a write to them would fail where their user cannot write them), said once each, and
// the game ends well.
TEST(UserFilesTest, ReadOnlyVariablesAndReadLinesAreKeptAsTheyAre)
{
    CTempFolder folder;
    ASSERT_EQ(PlayFoo(folder, "Start.qsn").status, 0);
    // Read lines that differ from what the run writes at exit: kept, they are seen kept.
    folder.Write("Foo.IPL", "");
    const std::string variables = folder.Read("Foo.SGV");
    const std::string sgv = folder.Host("Foo.SGV");
    const std::string ipl = folder.Host("Foo.IPL");
    ASSERT_EQ(::chmod(sgv.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(ipl.c_str(), 0444), 0);
    const CHeadlessRun run = RunHeadless(folder, folder.Host("Foo.x86_64"));
    EXPECT_EQ(run.status, 0) << run.output;
    for (const std::string& file : {sgv, ipl}) {
        const std::string line =
            Utf8(u8"警告: ユーザーファイル ") + file + Utf8(u8" は読み取り専用なので、読み込むだけで書き込みません.\n");
        const std::size_t at = run.output.find(line);
        EXPECT_NE(at, std::string::npos) << run.output;
        EXPECT_EQ(run.output.find(line, at + 1), std::string::npos) << "said once: " << run.output;
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u) << file;
    }
    EXPECT_EQ(run.output.find(Utf8(u8"に書き込めません")), std::string::npos) << run.output;
    EXPECT_EQ(folder.Read("Foo.SGV"), variables);
    EXPECT_EQ(folder.Read("Foo.IPL"), "");
}

// A FIFO where the read lines are kept, and variables kept through a link to a FIFO elsewhere,
// are named once at start with what they are and left as they are: the game ends well. Settings
// kept through a link are written through it.
TEST(UserFilesTest, FifosAreNamedAndKeptAndALinkIsWrittenThrough)
{
    CTempFolder folder;
    ASSERT_EQ(::mkfifo(folder.Host("Foo.IPL").c_str(), 0644), 0);
    std::filesystem::create_directory(folder.Host("keep"));
    ASSERT_EQ(::mkfifo(folder.Host("keep/pipe").c_str(), 0644), 0);
    std::filesystem::create_symlink("keep/pipe", folder.Host("Foo.SGV"));
    folder.Write("keep/Real.INI", "System.ScreenMode=1\r\n");
    std::filesystem::create_symlink("keep/Real.INI", folder.Host("Foo.INI"));
    const CHeadlessRun run = PlayFoo(folder, "Start.qsn");
    EXPECT_EQ(run.status, 0) << run.output;
    for (const std::string& file : {folder.Host("Foo.IPL"), folder.Host("Foo.SGV")}) {
        const std::string line = Utf8(u8"警告: ユーザーファイル ") + file +
                                 Utf8(u8" は FIFO なので、読み込まず、終了時にも書き込みません.\n");
        const std::size_t at = run.output.find(line);
        EXPECT_NE(at, std::string::npos) << run.output;
        EXPECT_EQ(run.output.find(line, at + 1), std::string::npos) << "said once: " << run.output;
    }
    struct stat st {};
    for (const char* fifo : {"Foo.IPL", "keep/pipe"}) {
        ASSERT_EQ(::lstat(folder.Host(fifo).c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << fifo;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Host("Foo.INI")));
    EXPECT_EQ(folder.Read("keep/Real.INI").find("System.ScreenMode=1\r\n"), 0u) << folder.Read("keep/Real.INI");
    EXPECT_NE(folder.Read("keep/Real.INI").find("System.CDUse=1\r\n"), std::string::npos);
}

} // namespace
