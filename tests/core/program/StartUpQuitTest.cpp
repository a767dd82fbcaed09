// A quit while the player is still starting, before its first frame: its start script or its
// project file takes seconds to read. A quit signal ends the play at once, and no line of the
// game runs: a quit during the start script's load leaves the user files as a play that ran no
// line writes them (every variable kept, also when the quit cut the declarations short); one
// during the project file's load ends the game before it has a window, with no user file made.
// A quit signal that came while there was no window ends the play once the window is there, also
// after a start-up too short for the end watch to look.
#include "core/program/InProcessGame.h"
#include "core/program/PlayerProcess.h"
#include "platform/clock/FakeClock.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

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

// An in-process play that a quit ends takes a pump turn or two; one that runs on is ended by a
// quit signal at this turn (about a second of frames), and fails.
constexpr int kBoundTurn = 50;

// The play is asked to end once the start-up has made the game's variables: the declarations
// of its project file, read again for them (a question every 256 lines), are cut short there.
class CQuitAtTheDeclarations : public QGameSystem {
public:
    bool IsEndAsked() override { return Scope != nullptr || QGameSystem::IsEndAsked(); }
    void StartScript(const std::string& name) override
    {
        m_Started.push_back(name);
        QGameSystem::StartScript(name);
    }
    std::vector<std::string> m_Started;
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
        CQuitter bound(CQuitter::Way::Signal, kBoundTurn);
        bound.Start();
        app.Run();
        bound.Stop();
        EXPECT_EQ(system.ExitCode, 0);
        // No start script is started: this end, asked for good, would hold it at its first line
        // and the play would run on.
        EXPECT_EQ(system.m_Started, std::vector<std::string>{});
        EXPECT_LT(bound.m_Turns, kBoundTurn) << "the play ran on after the quit";
    }
    // The variables file is read whole, whatever was declared, and written back as it was; the
    // other files are written as at any quit, with no line of the game run.
    EXPECT_EQ(folder.Read("V.SGV"), variables);
    const std::string settings = folder.Read("V.INI");
    EXPECT_NE(settings.find("System.ScreenMode="), std::string::npos) << settings;
    EXPECT_EQ(settings.find("went"), std::string::npos) << settings;
}

// A quit signal as SDL hears it: its handler, installed with the window system, keeps it until
// the next look at the host's events.
void RaiseAQuitSignal()
{
    ASSERT_TRUE(InitWindowSystem());
    struct sigaction current {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &current), 0);
    ASSERT_NE(current.sa_handler, SIG_DFL) << "SIGTERM would end the test program";
    ::raise(SIGTERM);
}

TEST(StartUpQuit, AQuitSignalHeardWhileTheProjectFileLoadsOpensNoWindow)
{
    CTempFolder folder;
    // Its declarations reported one by one: the start-up's first look comes during the load.
    CInProcessGame game(folder, "W", "@FWN \"went\", 1\r\n@CED\r\n", ManyLines("@CDG #g", 400000));
    RaiseAQuitSignal();
    if (HasFatalFailure())
        return;
    QGameSystem system;
    CQlsPlayerApp app(system);
    app.Run();
    EXPECT_FALSE(app.HasRunMain()) << "a window opened";
    EXPECT_EQ(system.ExitCode, 0);
    // It waited for a window, and none came.
    EXPECT_TRUE(TakeQuitWaitingForAWindow());
    for (const char* file : {"W.INI", "W.SGV", "W.IPL"})
        EXPECT_FALSE(std::filesystem::exists(folder.Host(file))) << file;
}

TEST(StartUpQuit, AQuitSignalThatCameBeforeTheWindowEndsThePlayOnceTheWindowIsThere)
{
    CTempFolder folder;
    CInProcessGame game(folder, "B", "@FWN \"went\", 1\r\n@CWT 60000\r\n@CED\r\n", "@CDG #ply\r\n");
    // The clock stands still: the start-up is shorter than the end watch's first look, which would
    // otherwise find the quit by itself.
    FakeClock clock;
    ScopedClock useClock(clock);
    RaiseAQuitSignal();
    if (HasFatalFailure())
        return;
    // Heard while no window is there (an error box's pump does the same): it waits for one.
    PumpWindowEvents();
    ASSERT_TRUE(IsQuitWaitingForAWindow());
    {
        QGameSystem system;
        CQlsPlayerApp app(system);
        CQuitter bound(CQuitter::Way::Signal, kBoundTurn);
        bound.Start();
        app.Run();
        bound.Stop();
        EXPECT_TRUE(app.HasRunMain());
        EXPECT_EQ(system.ExitCode, 0);
        EXPECT_LT(bound.m_Turns, kBoundTurn) << "the play went on";
    }
    EXPECT_FALSE(IsQuitWaitingForAWindow());
    // Ended as at any quit, before its first line.
    const std::string settings = folder.Read("B.INI");
    EXPECT_NE(settings.find("System.ScreenMode="), std::string::npos) << settings;
    EXPECT_EQ(settings.find("went"), std::string::npos) << settings;
}

} // namespace
