// Start-up of the player: starts QlsPlayer under SDL's dummy video and audio drivers on a
// game, with a probe preloaded that reports at the first presented frame; prints the wall
// time from the launch and the CPU time to that frame, the resident size then and whether
// FluidSynth was loaded. A second game ends its script at once (no MIDI either).
//   bench_startup [game folder] [runs]      (defaults: samples/Novel, 8)
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Run {
    bool presented = false;
    double wallMs = 0, cpuMs = 0;   // to the first present, else to the end of the process
    long rssKiB = 0;
    bool fluidSynth = false;
};

long long MonotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Plays the game folder from a play folder of its own, as scripts/play.sh does.
Run StartOnce(const fs::path& game, const fs::path& work)
{
    const std::string name = game.filename().string();
    const fs::path play = work / "play";
    fs::remove_all(play);
    fs::create_directories(play);
    fs::create_directory_symlink(fs::absolute(game), play / name);
    fs::create_symlink(QLS_STARTUP_PLAYER, play / (name + ".x86_64"));
    const fs::path report = work / "report.txt";
    fs::remove(report);

    std::fflush(stdout);   // the child must not write the parent's buffered lines again
    const long long stamp = MonotonicNs();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(play.c_str()) != 0)
            _exit(127);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("LD_PRELOAD", QLS_STARTUP_PROBE, 1);
        setenv("QLS_STARTUP_STAMP_NS", std::to_string(stamp).c_str(), 1);
        setenv("QLS_STARTUP_REPORT", report.c_str(), 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        const std::string program = "./" + name + ".x86_64";
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // A player that neither presents nor ends in 20 s is stopped.
    int status = 0;
    rusage usage {};
    for (int waited = 0;; waited += 10) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (waited == 20000)
            kill(pid, SIGKILL);
        usleep(10000);
    }
    const double ended = static_cast<double>(MonotonicNs() - stamp) / 1e6;
    Run run;
    std::ifstream in(report);
    int fluid = 0;
    if (in >> run.wallMs >> run.cpuMs >> run.rssKiB >> fluid) {
        run.presented = true;
        run.fluidSynth = fluid != 0;
    } else {
        // No frame: the whole life of the process.
        run.wallMs = ended;
        run.cpuMs = (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
        run.rssKiB = usage.ru_maxrss;
    }
    return run;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void Measure(const char* what, const fs::path& game, const fs::path& work, int runs)
{
    std::vector<double> wall, cpu, rss;
    int presented = 0, fluid = 0;
    for (int i = 0; i < runs; ++i) {
        const Run run = StartOnce(game, work);
        wall.push_back(run.wallMs);
        cpu.push_back(run.cpuMs);
        rss.push_back(static_cast<double>(run.rssKiB) / 1024.0);
        presented += run.presented ? 1 : 0;
        fluid += run.fluidSynth ? 1 : 0;
    }
    const auto [wmin, wmax] = std::minmax_element(wall.begin(), wall.end());
    const auto [cmin, cmax] = std::minmax_element(cpu.begin(), cpu.end());
    std::printf("| %s | %d/%d | %.0f (%.0f-%.0f) | %.0f (%.0f-%.0f) | %.1f | %d/%d |\n", what, presented, runs,
                Median(wall), *wmin, *wmax, Median(cpu), *cmin, *cmax, Median(rss), fluid, runs);
}

}  // namespace

int main(int argc, char** argv)
{
    const fs::path game = argc > 1 ? fs::path(argv[1]) : fs::path(QLS_SAMPLES_DIR) / "Novel";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;
    if (!fs::is_directory(game)) {
        std::fprintf(stderr, "no game folder %s\n", game.c_str());
        return 1;
    }
    char pattern[] = "/tmp/qls-startup.XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const fs::path work = pattern;

    // A game whose script ends at once.
    const fs::path quick = work / "Quick";
    fs::create_directories(quick);
    std::ofstream(quick / "Game.qls") << "$GSS = \"Quick\\Start.qsn\"\r\n#GWS = 640, 480\r\n";
    std::ofstream(quick / "Start.qsn") << "; nothing\r\n";

    std::printf("| game | first frame shown | wall ms, median (range) | CPU ms, median (range) | RSS MiB | FluidSynth loaded |\n");
    std::printf("|---|---|---|---|---|---|\n");
    Measure(game.filename().c_str(), game, work, runs);
    Measure("script that ends at once", quick, work, runs);
    fs::remove_all(work);
    return 0;
}
