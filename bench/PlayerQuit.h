#pragma once
// A quit sent to the whole player while long work holds its game thread. The case's game is
// written once to a scratch folder and played from a play folder of its own, as scripts/play.sh
// plays it (SDL's dummy drivers); the quit (SIGTERM unless the case says otherwise) goes once the
// work is under way, and the benchmark's time is from the quit to the process's end. Counters:
// the play's peak resident memory (MiB), the one-minute load average when the quit went, the exit
// status, and whether the settings file was written at the end. A play still running two
// minutes after its quit is killed and counted at that time. The environment variable
// QLS_BENCH_PLAYER names another player to measure (an older build, for a before and after).
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench/ScratchFolder.h"

struct PlayerQuitCase {
    // Writes the game's files into its folder, whose name is "G" (scripts name it "G\...").
    std::function<void(const std::filesystem::path& game)> make;
    // Seconds after the start at which the quit is sent.
    double quitAfter = 2.0;
    int signal = SIGTERM;
};

namespace bench_quit {

inline double Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double LoadAverage()
{
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Ended {
    double seconds = 0;  // from the quit
    long peakKiB = 0;
    int status = -1;
};

inline Ended PlayAndQuit(const std::filesystem::path& play, const PlayerQuitCase& quit)
{
    std::fflush(stdout);  // the child must not write the parent's buffered lines again
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(play.c_str()) != 0)
            ::_exit(127);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execl("./G.x86_64", "./G.x86_64", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const double started = Now();
    Ended ended;
    int status = 0;
    rusage usage{};
    // Until the quit is due, or the play ends by itself before it (counted at once).
    while (Now() - started < quit.quitAfter) {
        if (::wait4(pid, &status, WNOHANG, &usage) == pid) {
            ended.peakKiB = usage.ru_maxrss;
            ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return ended;
        }
        ::usleep(5000);
    }
    ::kill(pid, quit.signal);
    const double sent = Now();
    while (::wait4(pid, &status, WNOHANG, &usage) != pid) {
        if (Now() - sent > 120)
            ::kill(pid, SIGKILL);
        ::usleep(2000);
    }
    ended.seconds = Now() - sent;
    ended.peakKiB = usage.ru_maxrss;
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return ended;
}

} // namespace bench_quit

inline void ReportPlayerQuit(benchmark::State& state, const PlayerQuitCase& quit)
{
    using namespace bench_quit;
    namespace fs = std::filesystem;
    CBenchScratchFolder scratch("qlsquit");
    const fs::path game = scratch.Path() / "G";
    fs::create_directory(game);
    quit.make(game);
    double load = 0, peakMiB = 0, status = 0, written = 0, iterations = 0;
    for (auto _ : state) {
        const fs::path play = scratch.Path() / "play";
        fs::remove_all(play);
        fs::create_directory(play);
        fs::create_directory_symlink(game, play / "G");
        const char* other = std::getenv("QLS_BENCH_PLAYER");
        fs::create_symlink(other && *other ? other : QLS_BENCH_PLAYER, play / "G.x86_64");
        load += LoadAverage();
        const Ended ended = PlayAndQuit(play, quit);
        state.SetIterationTime(ended.seconds);
        peakMiB += static_cast<double>(ended.peakKiB) / 1024;
        status += ended.status;
        written += fs::exists(play / "G.INI") ? 1 : 0;
        ++iterations;
    }
    state.counters["peak_MiB"] = peakMiB / iterations;
    state.counters["load"] = load / iterations;
    state.counters["status"] = status / iterations;
    state.counters["ini_written"] = written / iterations;
}

#define QLS_PLAYER_QUIT(name) BENCHMARK(name)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond)
