// The per-user files beside the program as a player meets them when the game cannot start, and
// when a file-size limit stops the end's write: what is on disk after the player ends. (Every
// state a file can be in, in a game that plays, is core/system's UserFileStatesTest.)
#include "core/program/PlayerProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

// Plays the game "Foo" (its Game.qls naming start as the start script) from the play folder.
CHeadlessRun PlayFoo(const CTempFolder& folder, const std::string& start)
{
    std::filesystem::create_directories(folder.Host("games/Foo"));
    folder.Write("games/Foo/Game.qls", "$GSS = \"Foo\\" + start + "\"\r\n@CDG #ply\r\n");
    folder.Write("games/Foo/Start.qsn", "@CED\r\n");
    const std::string program = MakePlayFolder(folder, folder.Host("games/Foo"), "Foo");
    return RunHeadless(folder, program);
}

// The block game, played where no project file names a start script, in the folder "Foo" with
// no pictures (and a project file that only declares game variables, when told).
CHeadlessRun PlayBlocksWithoutPictures(const CTempFolder& folder, bool keepsVariables)
{
    std::filesystem::create_directories(folder.Host("games/Foo"));
    if (keepsVariables)
        folder.Write("games/Foo/Game.qls", "@CDG #ply\r\n");
    const std::string program = MakePlayFolder(folder, folder.Host("games/Foo"), "Foo");
    return RunHeadless(folder, program);
}

// A start that fails shows no frame: the player's full-screen choice and the rest stay, whichever
// game could not start, and damaged variables and read lines are not even set aside.
TEST(UserFilesTest, AStartThatFailsLeavesTheUserFilesAsTheyWere)
{
    const struct {
        const char* what;
        std::function<CHeadlessRun(const CTempFolder&)> play;
    } games[] = {
        {"a script game without its start script",
         [](const CTempFolder& folder) { return PlayFoo(folder, "Missing.qsn"); }},
        {"the block game without its pictures",
         [](const CTempFolder& folder) { return PlayBlocksWithoutPictures(folder, false); }},
        {"the block game without its pictures, keeping game variables",
         [](const CTempFolder& folder) { return PlayBlocksWithoutPictures(folder, true); }},
    };
    const std::string damaged("\x05\0\0", 3);
    for (const auto& game : games) {
        for (const bool hadFiles : {true, false}) {
            SCOPED_TRACE(std::string(game.what) + (hadFiles ? ", with user files" : ""));
            CTempFolder folder;
            if (hadFiles) {
                folder.Write("Foo.INI", "System.ScreenMode=1\r\n");
                folder.Write("Foo.SGV", damaged);
                folder.Write("Foo.IPL", damaged);
            }
            const CHeadlessRun run = game.play(folder);
            EXPECT_EQ(run.status, 1) << run.output;
            if (hadFiles) {
                EXPECT_EQ(folder.Read("Foo.INI"), "System.ScreenMode=1\r\n");
                EXPECT_EQ(folder.Read("Foo.SGV"), damaged);
                EXPECT_EQ(folder.Read("Foo.IPL"), damaged);
            } else {
                EXPECT_FALSE(std::filesystem::exists(folder.Host("Foo.INI")));
                EXPECT_FALSE(std::filesystem::exists(folder.Host("Foo.SGV")));
                EXPECT_FALSE(std::filesystem::exists(folder.Host("Foo.IPL")));
            }
            for (const char* aside : {"Foo.SGV.damaged", "Foo.IPL.damaged"})
                EXPECT_FALSE(std::filesystem::exists(folder.Host(aside))) << aside;
        }
    }
}

// A file-size limit (ulimit -f) met by the end's write fails that write as a full disk does: the
// old file stays byte for byte and is named with the reason, the status is 1, no temporary is
// left, and the files within the limit are written.
TEST(UserFilesTest, AFileSizeLimitFailsTheEndsWriteAsAFullDiskDoes)
{
    constexpr std::size_t kLimit = 1024;
    CTempFolder folder;
    std::filesystem::create_directories(folder.Host("games/Foo"));
    // A hundred game variables make a variables file of about 2 KB; the settings and the read
    // lines stay far below the limit.
    std::string project = "$GSS = \"Foo\\Start.qsn\"\r\n@CDG #ply\r\n";
    for (char first = 'a'; first < 'e'; ++first)
        for (char second = 'a'; second <= 'y'; ++second)
            project += std::string("@CDG #v") + first + second + "\r\n";
    folder.Write("games/Foo/Game.qls", project);
    folder.Write("games/Foo/Start.qsn", "@CSS #ply, #ply+1\r\n@CED\r\n");
    const std::string program = MakePlayFolder(folder, folder.Host("games/Foo"), "Foo");
    const CHeadlessRun first = RunHeadless(folder, program);
    ASSERT_EQ(first.status, 0) << first.output;
    const std::string variables = folder.Read("Foo.SGV");
    ASSERT_GT(variables.size(), kLimit);
    folder.Write("Foo.INI", "System.ScreenMode=1\r\n");
    std::filesystem::remove(folder.Host("Foo.IPL"));

    ChildStart limited;
    limited.fileSizeLimit = kLimit;
    const CHeadlessRun run = RunHeadless(folder, program, limited);
    EXPECT_EQ(run.status, 1) << "-1: ended by SIGXFSZ";
    EXPECT_EQ(run.output, reinterpret_cast<const char*>(u8"エラー: ユーザーファイル ") + folder.Host("Foo.SGV") +
                              reinterpret_cast<const char*>(u8" に書き込めません: File too large.\n"));
    EXPECT_EQ(folder.Read("Foo.SGV"), variables) << "the old variables kept";
    EXPECT_TRUE(std::filesystem::exists(folder.Host("Foo.IPL"))) << "the read lines written";
    EXPECT_NE(folder.Read("Foo.INI").find("System.CDUse=1\r\n"), std::string::npos) << "the settings written";
    for (const auto& entry : std::filesystem::directory_iterator(folder.Host()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".qls-")) << "left: " << entry.path();
}

} // namespace
