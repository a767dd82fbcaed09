// The player ended from outside while a game plays on a real X server (Xvfb): by a signal
// (Ctrl-C, kill, a closed terminal or a logout) or by the loss of its display (xkill, xdotool
// windowkill, the X server's end). Each ends the play as a confirmed close does: the play's
// files written and status 0, silently for a signal and with one line for a lost display, also
// when that line cannot be printed (stderr a pipe whose reader has gone). A signal or Esc during
// a load that would last tens of seconds ends the play at once. A closed terminal of a
// program started under nohup changes nothing, and a play killed outright leaves no empty
// settings file. Skipped only when the X server cannot start.
#include "core/program/PlayerProcess.h"
#include "core/program/XvfbSession.h"
#include "support/BrokenPipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {


// What a play leaves when it ends as a confirmed close does.
void ExpectThePlaysFiles(const CTempFolder& folder, const std::string& title)
{
    const std::string ini = folder.Read(title + ".INI");
    EXPECT_NE(ini.find("System.ScreenMode=0\r\n"), std::string::npos) << "settings: \"" << ini << "\"";
    for (const std::string ending : {".SGV", ".IPL"}) {
        const std::string file = folder.Host(title + ending);
        EXPECT_TRUE(std::filesystem::exists(file) && std::filesystem::file_size(file) > 0) << ending;
    }
}

// Plays, from folder, a game "title" with a game variable (so that its end writes game variables
// too) on the session's display, and waits until it plays: its first script line puts
// " playing" after the window's title (the window shows before the game has loaded); the lines
// after it wait ten minutes unless others are given. The window, 0 when the game never played;
// player is its pid.
unsigned long StartPlaying(CXvfbSession& x, const CTempFolder& folder, const std::string& title, bool windowManager,
                           pid_t& player, const ChildStart& start = {},
                           const std::string& afterFirstLine = "@CWT 600000\r\n@CED\r\n")
{
    std::filesystem::create_directory(folder.Host("game"));
    folder.Write("game/Game.qls", "$GCP = \"" + title + "\"\r\n$GSS = \"" + title + "\\Start.qsn\"\r\n@CDG #ply\r\n");
    folder.Write("game/Start.qsn", "@CWC \"" + title + " playing\"\r\n" + afterFirstLine);
    CPlayerRun run;
    run.output = folder.Host("output.txt");
    run.environment["DISPLAY"] = x.Name();
    run.environment["SDL_VIDEODRIVER"] = "x11";
    run.environment["SDL_AUDIODRIVER"] = "dummy";
    run.environment["ASAN_OPTIONS"] = "detect_leaks=1"; // the sanitized player ends cleanly
    run.start = start;
    player = StartPlayer(MakePlayFolder(folder, folder.Host("game"), title), folder.Host(), run);
    if (player <= 0)
        return 0;
    unsigned long window = 0;
    CXvfbSession::WaitFor([&] {
        window = x.FindWindow(title + " playing");
        return window != 0 && (!windowManager || x.FrameOf(window) != window);
    }, 60);
    return window;
}

TEST(EndFromOutside, AQuitSignalEndsThePlayAsAConfirmedClose)
{
    const struct {
        const char* what;
        int signal;
    } cases[] = {
        {"Ctrl-C", SIGINT},
        {"kill", SIGTERM},
        {"a closed terminal, a logout", SIGHUP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CXvfbSession x;
        std::string reason;
        if (!x.Start(reason)) {
            GTEST_SKIP() << "no X server: " << reason;
        }
        CTempFolder folder;
        pid_t player = -1;
        ASSERT_NE(StartPlaying(x, folder, "Signal", false, player), 0u) << folder.Read("output.txt");
        ::kill(player, c.signal);
        EXPECT_EQ(WaitExit(player, 60), 0) << folder.Read("output.txt");
        EXPECT_EQ(folder.Read("output.txt"), "");
        ExpectThePlaysFiles(folder, "Signal");
    }
}

// Seconds from then to the last change of the play's files (its end writes each of them).
double SecondsToTheFilesWritten(const CTempFolder& folder, const std::string& title, const timespec& then)
{
    double last = -1e9;
    for (const std::string ending : {".INI", ".SGV", ".IPL"}) {
        struct stat info {};
        if (::stat(folder.Host(title + ending).c_str(), &info) == 0)
            last = std::max(last, static_cast<double>(info.st_mtim.tv_sec - then.tv_sec) +
                                      static_cast<double>(info.st_mtim.tv_nsec - then.tv_nsec) / 1e9);
    }
    return last;
}

TEST(EndFromOutside, AQuitSignalOrEscDuringALongLoadEndsThePlay)
{
    // A message window of 26 MB: two generated pictures of 600 x 110 and 2,000,000 lines that
    // name them in turn, so that each line makes its picture (tens of seconds in any build).
    std::string window = "$CGF = \"<600*110:204060>\", \"<600*110:406080>\"\r\n#TFC = 1\r\n";
    window.reserve(window.size() + 2000000 * 13);
    for (int i = 0; i < 2000000; ++i)
        window += i % 2 == 0 ? "#ALL = 0, 0\r\n" : "#ALL = 0, 1\r\n";
    const std::string script = "@CWT 100\r\n@LLP 1, 20, 360, \"Load\\W.qtx\"\r\n@CWC \"Load loaded\"\r\n"
                               "@CWT 600000\r\n@CED\r\n";
    enum class Way { Signal, Escape };
    for (const Way way : {Way::Signal, Way::Escape}) {
        SCOPED_TRACE(way == Way::Signal ? "SIGTERM" : "Esc");
        CXvfbSession x;
        std::string reason;
        if (!x.Start(reason)) {
            GTEST_SKIP() << "no X server: " << reason;
        }
        CTempFolder folder;
        std::filesystem::create_directory(folder.Host("game"));
        folder.Write("game/W.qtx", window);
        pid_t player = -1;
        const unsigned long shown = StartPlaying(x, folder, "Load", false, player, {}, script);
        ASSERT_NE(shown, 0u) << folder.Read("output.txt");
        // The load starts a tenth of a second after the title shows.
        ::usleep(2100000);
        if (x.FindWindow("Load loaded") != 0) {
            ::kill(player, SIGTERM);
            WaitExit(player, 60);
            FAIL() << "the load ended within two seconds: the test's file no longer holds it";
        }
        timespec asked {};
        ::clock_gettime(CLOCK_REALTIME, &asked);
        if (way == Way::Signal) {
            ::kill(player, SIGTERM);
        } else {
            x.Focus(x.FindWindow("Load playing"));  // as it is now: a renderer may have made it anew
            x.PressKey("Escape");
        }
        EXPECT_EQ(WaitExit(player, 60), 0) << folder.Read("output.txt");
        EXPECT_EQ(folder.Read("output.txt"), "");
        ExpectThePlaysFiles(folder, "Load");
        const double seconds = SecondsToTheFilesWritten(folder, "Load", asked);
        EXPECT_GE(seconds, 0.0) << "written before the quit was asked";
        // Answered, not waited for: the load runs on for tens of seconds (the time a quit takes
        // on a quiet machine is in bench/README.md).
        EXPECT_LE(seconds, 8.0);
    }
}

TEST(EndFromOutside, UnderNohupAClosedTerminalLeavesThePlayRunning)
{
    CXvfbSession x;
    std::string reason;
    if (!x.Start(reason)) {
        GTEST_SKIP() << "no X server: " << reason;
    }
    CTempFolder folder;
    pid_t player = -1;
    ChildStart nohup; // SIGHUP ignored from the start
    nohup.ignoredSignals = {SIGHUP};
    ASSERT_NE(StartPlaying(x, folder, "Nohup", false, player, nohup), 0u) << folder.Read("output.txt");
    ::kill(player, SIGHUP);
    // The quit a signal asks for ends the play within a few frames; this one must not.
    ::sleep(2);
    int status = 0;
    ASSERT_EQ(::waitpid(player, &status, WNOHANG), 0) << "the play ended on an ignored SIGHUP";
    ::kill(player, SIGTERM);
    EXPECT_EQ(WaitExit(player, 60), 0) << folder.Read("output.txt");
    ExpectThePlaysFiles(folder, "Nohup");
}

TEST(EndFromOutside, APlayKilledOutrightLeavesNoEmptySettingsFile)
{
    CXvfbSession x;
    std::string reason;
    if (!x.Start(reason)) {
        GTEST_SKIP() << "no X server: " << reason;
    }
    CTempFolder folder;
    pid_t player = -1;
    ASSERT_NE(StartPlaying(x, folder, "Killed", false, player), 0u) << folder.Read("output.txt");
    ::kill(player, SIGKILL);
    EXPECT_EQ(WaitExit(player, 60), -1);
    EXPECT_FALSE(std::filesystem::exists(folder.Host("Killed.INI"))) << "settings: \"" << folder.Read("Killed.INI") << "\"";
}

enum class QLoss { ClientKilled, ServerEnded };

TEST(EndFromOutside, ALostDisplayEndsThePlayAsAConfirmedCloseWithOneLine)
{
    const struct {
        const char* what;
        bool windowManager;
        bool quitBox;
        QLoss loss;
    } cases[] = {
        {"xkill, no window manager", false, false, QLoss::ClientKilled},
        {"xdotool windowkill under openbox, while the quit box asks", true, true, QLoss::ClientKilled},
        {"the X server ends", false, false, QLoss::ServerEnded},
        {"the X server ends under openbox, while the quit box asks", true, true, QLoss::ServerEnded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CXvfbSession x;
        std::string reason;
        if (!x.Start(reason)) {
            GTEST_SKIP() << "no X server: " << reason;
        }
        if (c.windowManager) {
            ASSERT_TRUE(x.StartWindowManager(reason)) << reason << " (scripts/setup.sh installs openbox)";
        }
        CTempFolder folder;
        pid_t player = -1;
        const unsigned long window = StartPlaying(x, folder, "Lost", c.windowManager, player);
        ASSERT_NE(window, 0u) << folder.Read("output.txt");
        if (c.quitBox) {
            // The box stands in the middle of the window, over the black picture.
            int left = 0, top = 0, width = 0, height = 0;
            ASSERT_TRUE(x.Geometry(window, left, top, width, height));
            x.RequestClose(window);
            ASSERT_TRUE(CXvfbSession::WaitFor([&] {
                return x.Lit(left + width / 2 - 60, top + height / 2 - 20, 120, 40) > 0.5;
            }, 30)) << "no quit box\n" << folder.Read("output.txt");
        }
        const std::string display = x.Name();
        if (c.loss == QLoss::ClientKilled)
            x.KillClient(window);
        else
            x.EndServer();

        const int status = WaitExit(player, 60);
        const std::string output = folder.Read("output.txt");
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(output, reinterpret_cast<const char*>(u8"警告: ディスプレイ ") + display +
                              reinterpret_cast<const char*>(u8" との接続が切れたので、ゲームを終了します.\n"));
        ExpectThePlaysFiles(folder, "Lost");
        x.Stop();
    }
}

// Started from a launcher, or as "./run.sh 2>&1 | tee log" whose tee a logout ended with the
// display: the line about the loss cannot be printed, and the play's files are written all the
// same.
TEST(EndFromOutside, ALostDisplayWritesThePlaysFilesWhenStderrIsABrokenPipe)
{
    for (const QLoss loss : {QLoss::ClientKilled, QLoss::ServerEnded}) {
        SCOPED_TRACE(loss == QLoss::ClientKilled ? "xkill" : "the X server ends");
        CXvfbSession x;
        std::string reason;
        if (!x.Start(reason)) {
            GTEST_SKIP() << "no X server: " << reason;
        }
        CTempFolder folder;
        const CBrokenPipe stderrGone;
        ASSERT_GE(stderrGone.WriteEnd(), 0);
        ChildStart start;
        start.outputDescriptor = stderrGone.WriteEnd();
        pid_t player = -1;
        const unsigned long window = StartPlaying(x, folder, "Piped", false, player, start);
        ASSERT_NE(window, 0u);
        if (loss == QLoss::ClientKilled)
            x.KillClient(window);
        else
            x.EndServer();
        const std::optional<int> ended = WaitChild(player, 60);
        ASSERT_TRUE(ended) << "the play did not end";
        EXPECT_EQ(WIFSIGNALED(*ended) ? WTERMSIG(*ended) : 0, 0) << "the signal that ended it (13: SIGPIPE)";
        EXPECT_EQ(WIFEXITED(*ended) ? WEXITSTATUS(*ended) : -1, 0);
        ExpectThePlaysFiles(folder, "Piped");
        x.Stop();
    }
}

} // namespace
