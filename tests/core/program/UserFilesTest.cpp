// The per-user files beside the program as a player meets them when the game cannot start: what
// is on disk after the player ends. (Every state a file can be in, in a game that plays, is
// core/system's UserFileStatesTest.)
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

} // namespace
