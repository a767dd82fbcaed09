// A game folder may hold what is no file: a FIFO named like a file the game loads is skipped
// as a missing file, and the game plays on to its end instead of waiting in an open for good.
#include "core/program/PlayerProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

TEST(FifoGameFolderTest, AFifoInPlaceOfTheMessageWindowFileIsMissingAndTheGamePlaysOn)
{
    CTempFolder folder;
    std::filesystem::create_directory(folder.Host("game"));
    folder.Write("game/Game.qls", "$GSS = \"Fifo\\Start.qsn\"\r\n");
    folder.Write("game/Start.qsn", "@LLP 1, 20, 360, \"Fifo\\Window.qtx\"\r\n@CWT 100\r\n@CED\r\n");
    // No writer ever opens it: an open that waits for one never returns.
    ASSERT_EQ(::mkfifo(folder.Host("game/Window.qtx").c_str(), 0644), 0);
    const std::string program = MakePlayFolder(folder, folder.Host("game"), "Fifo");
    CPlayerRun run;
    run.output = folder.Host("output.txt");
    const pid_t pid = StartPlayer(program, folder.Host(), run);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitExit(pid, 120), 0) << folder.Read("output.txt");
    struct stat info {};
    ASSERT_EQ(::lstat(folder.Host("game/Window.qtx").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "left as it was";
}

}  // namespace

namespace {

TEST(FifoGameFolderTest, AFifoInPlaceOfAMovieOrAMusicFileIsMissingAndTheGamePlaysOn)
{
    const struct {
        const char* line;
        const char* file;
    } cases[] = {
        {"@MVP \"Fifo\\Clip.mpg\", 0, 1", "Clip.mpg"},
        {"@SMD \"Fifo\\Music.wav\"", "Music.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CTempFolder folder;
        std::filesystem::create_directory(folder.Host("game"));
        folder.Write("game/Game.qls", "$GSS = \"Fifo\\Start.qsn\"\r\n");
        folder.Write("game/Start.qsn", std::string(c.line) + "\r\n@FWN \"went\", 1\r\n@CED\r\n");
        ASSERT_EQ(::mkfifo(folder.Host(std::string("game/") + c.file).c_str(), 0644), 0);
        CPlayerRun run;
        run.output = folder.Host("output.txt");
        run.environment["SDL_VIDEODRIVER"] = "dummy";
        run.environment["SDL_AUDIODRIVER"] = "dummy";
        const pid_t pid = StartPlayer(MakePlayFolder(folder, folder.Host("game"), "Fifo"), folder.Host(), run);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(WaitExit(pid, 60), 0) << folder.Read("output.txt");
        EXPECT_NE(folder.Read("Fifo.INI").find("Game.went=1\r\n"), std::string::npos);
    }
}

}  // namespace
