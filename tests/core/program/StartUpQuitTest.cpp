// A quit while the player is still starting, before its first frame: its start script or its
// project file takes seconds to read. A quit signal ends the play at once, and no line of the
// game runs: a quit during the start script's load leaves the user files as a play that ran no
// line writes them (every variable kept, also when the quit cut the declarations short); one
// during the project file's load ends the game before it has a window, with no user file made.
#include "core/program/InProcessGame.h"
#include "core/program/PlayerProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// Lines that each take a little reading, all distinct (none is made once for its neighbour).
std::string ManyLines(const std::string& before, int count)
{
    std::string lines;
    lines.reserve(static_cast<std::size_t>(count) * (before.size() + 12));
    for (int i = 0; i < count; ++i)
        lines.append(before).append(std::to_string(i)).append("\r\n");
    return lines;
}

// Plays the game "U" from folder headless and sends the signal a second after its start. A play
// that waited for its load (the old way: 19 s and more of it) is cut at ten seconds.
CSignalledEnd PlayAndQuit(const CTempFolder& folder, int signal)
{
    const pid_t player = StartHeadless(folder, "U");
    if (player <= 0)
        return {};
    ::usleep(1000000);
    return EndBySignal(player, signal, 10);
}

const struct {
    const char* what;
    int signal;
} kQuitSignals[] = {
    {"SIGTERM", SIGTERM},
    {"SIGINT", SIGINT},
    {"SIGHUP", SIGHUP},
};

TEST(StartUpQuit, AQuitWhileTheStartScriptLoadsRunsNoLineAndWritesTheFiles)
{
    // 2,000,000 distinct lines: a Release player reads them for about 19 s.
    const std::string script = "@CSS #ply, #ply+1\r\n@FWN \"went\", 1\r\n" + ManyLines("@CSS #abcd, ", 2000000) + "@CED\r\n";
    for (const auto& c : kQuitSignals) {
        SCOPED_TRACE(c.what);
        CTempFolder folder;
        std::filesystem::create_directory(folder.Host("game"));
        folder.Write("game/Game.qls", "$GSS = \"U\\Start.qsn\"\r\n@CDG #ply\r\n");
        folder.Write("game/Start.qsn", script);
        const CSignalledEnd quit = PlayAndQuit(folder, c.signal);
        EXPECT_EQ(quit.status, 0) << folder.Read("output.txt");
        EXPECT_LT(quit.seconds, 10.0);
        // The files are written as at any quit, with nothing of the script in them.
        const std::string settings = folder.Read("U.INI");
        EXPECT_NE(settings.find("System.ScreenMode="), std::string::npos) << settings;
        EXPECT_EQ(settings.find("went"), std::string::npos) << settings;
        EXPECT_TRUE(std::filesystem::exists(folder.Host("U.SGV")));
        EXPECT_TRUE(std::filesystem::exists(folder.Host("U.IPL")));
    }
}

TEST(StartUpQuit, AQuitWhileTheProjectFileLoadsEndsTheGameBeforeItsWindow)
{
    // 400,000 declarations of a name no variable may have: each is reported as it is read.
    const std::string project = "$GSS = \"U\\Start.qsn\"\r\n" + ManyLines("@CDG #g", 400000);
    for (const auto& c : kQuitSignals) {
        SCOPED_TRACE(c.what);
        CTempFolder folder;
        std::filesystem::create_directory(folder.Host("game"));
        folder.Write("game/Game.qls", project);
        folder.Write("game/Start.qsn", "@FWN \"went\", 1\r\n@CWT 600000\r\n@CED\r\n");
        const CSignalledEnd quit = PlayAndQuit(folder, c.signal);
        EXPECT_EQ(quit.status, 0) << folder.Read("output.txt");
        EXPECT_LT(quit.seconds, 10.0);
        // Nothing was read of the user files, so nothing is written: none is made.
        for (const char* file : {"U.INI", "U.SGV", "U.IPL"})
            EXPECT_FALSE(std::filesystem::exists(folder.Host(file))) << file;
        // And no box says the window could not open.
        const std::string output = folder.Read("output.txt");
        EXPECT_EQ(output.find(reinterpret_cast<const char*>(u8"ウィンドウ")), std::string::npos) << output;
    }
}

// The play is asked to end once the start-up has made the game's variables: the declarations
// of its project file, read again for them (a question every 256 lines), are cut short there.
class CQuitAtTheDeclarations : public QGameSystem {
public:
    bool IsEndAsked() override { return Scope != nullptr || QGameSystem::IsEndAsked(); }
};

TEST(StartUpQuit, AQuitThatCutsTheDeclarationsShortLosesNoVariable)
{
    // The variable the game keeps is declared after 300 others: a cut declaration load misses it.
    std::string project;
    for (int i = 0; i < 300; ++i)
        project += "@CDG #v" + std::string(1, static_cast<char>('a' + i / 26 % 26)) +
                   std::string(1, static_cast<char>('a' + i % 26)) + "\r\n";
    project += "@CDG #ply\r\n";
    CTempFolder folder;
    {
        // A first play keeps 5 in #ply.
        CInProcessGame game(folder, "V", "@CSS #ply, 5\r\n@CED\r\n", project);
        RunPlayer();
    }
    const std::string variables = folder.Read("V.SGV");
    ASSERT_FALSE(variables.empty());
    std::filesystem::remove(folder.Host("V.INI"));
    {
        CInProcessGame game(folder, "V", "@FWN \"went\", 1\r\n@CED\r\n", project);
        CQuitAtTheDeclarations system;
        CQlsPlayerApp app(system);
        app.Run();
        EXPECT_EQ(system.ExitCode, 0);
    }
    // The variables file is read whole, whatever was declared, and written back as it was; the
    // other files are written as at any quit, with no line of the game run.
    EXPECT_EQ(folder.Read("V.SGV"), variables);
    const std::string settings = folder.Read("V.INI");
    EXPECT_NE(settings.find("System.ScreenMode="), std::string::npos) << settings;
    EXPECT_EQ(settings.find("went"), std::string::npos) << settings;
}

} // namespace
