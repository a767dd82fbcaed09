/*
 * Starts the player as a child process for tests, then waits for its end or ends it with a signal.
 * MakePlayFolder links a name to a game folder and "name.x86_64" to the player program.
 * StartPlayer spawns that program through StartChild with a CPlayerRun's environment, output file
 * and start options, and the Start and Run helpers fill that run for their case. WaitExit and
 * EndBySignal both wait through WaitChild and turn its status into an exit code, or -1 when the
 * child did not exit normally. StartHeadless needs the folder's "game" subfolder and its scripts
 * written beforehand; StartWaitingGame writes them itself.
 */
#include "core/program/PlayerProcess.h"

#include <signal.h>
#include <sys/resource.h>
#include <time.h>

#include <filesystem>

std::string MakePlayFolder(const CTempFolder& folder, const std::string& game, const std::string& name)
{
    // create_symlink throws when the link already exists, so each name can be made only once per
    // folder.
    std::filesystem::create_symlink(game, folder.Host(name));
    std::filesystem::create_symlink(QLS_PLAYER_PATH, folder.Host(name + ".x86_64"));
    return folder.Host(name + ".x86_64");
}

pid_t StartPlayer(const std::string& program, const std::string& workingFolder, const CPlayerRun& run)
{
    return StartChild(program, {}, workingFolder, run.environment, run.output, run.start);
}

int WaitExit(pid_t pid, int seconds)
{
    const std::optional<int> status = WaitChild(pid, seconds);
    // A child ended by a signal also gives -1, not its signal number.
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

pid_t StartWaitingGame(const CTempFolder& folder, const std::string& title, const std::string& display,
                       const std::string& more, int waitMs)
{
    std::filesystem::create_directory(folder.Host("game"));
    // The start script is named through the title link made below; more is appended after these
    // two lines.
    folder.Write("game/Game.qls", "$GCP = \"" + title + "\"\r\n$GSS = \"" + title + "\\Start.qsn\"\r\n" + more);
    folder.Write("game/Start.qsn", "@CWT " + std::to_string(waitMs) + "\r\n@CED\r\n");
    const std::string program = MakePlayFolder(folder, folder.Host("game"), title);
    CPlayerRun run;
    run.output = folder.Host("output.txt");
    run.environment["DISPLAY"] = display;
    run.environment["SDL_VIDEODRIVER"] = "x11";
    run.environment["SDL_AUDIODRIVER"] = "dummy";
    run.environment["ASAN_OPTIONS"] = "detect_leaks=1"; // the sanitized player ends cleanly
    return StartPlayer(program, folder.Host(), run);
}

CHeadlessRun RunHeadless(const CTempFolder& folder, const std::string& program, const ChildStart& start)
{
    CPlayerRun run;
    run.start = start;
    run.output = folder.Host("output.txt");
    run.environment["SDL_VIDEODRIVER"] = "dummy";
    run.environment["SDL_AUDIODRIVER"] = "dummy";
    CHeadlessRun result;
    const pid_t pid = StartPlayer(program, folder.Host(), run);
    if (pid <= 0)
        return result;
    result.status = WaitExit(pid, 60);
    result.output = folder.Read("output.txt");
    return result;
}

pid_t StartHeadless(const CTempFolder& folder, const std::string& title)
{
    CPlayerRun run;
    run.output = folder.Host("output.txt");
    run.environment["SDL_VIDEODRIVER"] = "dummy";
    run.environment["SDL_AUDIODRIVER"] = "dummy";
    return StartPlayer(MakePlayFolder(folder, folder.Host("game"), title), folder.Host(), run);
}

namespace {

// A monotonic clock keeps the measured span from jumping when the wall clock is changed.
double MonotonicNow()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

CSignalledEnd EndBySignal(pid_t pid, int signal, int boundSeconds)
{
    CSignalledEnd end;
    ::kill(pid, signal);
    // Timing starts once kill has returned, so seconds runs from the signal's sending.
    const double sent = MonotonicNow();
    rusage usage {};
    const std::optional<int> status = WaitChild(pid, boundSeconds, &usage);
    end.seconds = MonotonicNow() - sent;
    end.status = status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    // ru_maxrss is counted in kilobytes on Linux, hence peakKiB.
    end.peakKiB = usage.ru_maxrss;
    return end;
}
