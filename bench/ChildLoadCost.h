#pragma once
// One load measured in a child process forked for it, so that no heap left by an earlier load
// hides what it takes: the thread's CPU time and the resident memory the load added at its peak,
// reported to the benchmark through a pipe, with the benchmark's counters for a file of a size.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace bench_child {

inline std::uint64_t StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::strtoull(line.c_str() + std::strlen(field), nullptr, 10);
    return 0;
}

inline double ThreadSeconds(clockid_t clock = CLOCK_THREAD_CPUTIME_ID)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace bench_child

struct LoadCost {
    double seconds = 0;
    double peakBytes = 0;
    int accepted = 0;   // the load said it took the file
};

// prepare runs in the child before the measure (what a running game already holds) and gives the
// load, which is measured on the clock (the thread's CPU time; the process's for a load that
// works on threads of its own).
inline LoadCost MeasureLoadInChild(const std::function<std::function<bool()>()>& prepare,
                                   clockid_t clock = CLOCK_THREAD_CPUTIME_ID)
{
    using namespace bench_child;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        std::abort();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const std::function<bool()> load = prepare();
        std::ofstream("/proc/self/clear_refs") << "5";   // the peak starts again from here
        const std::uint64_t before = StatusKiB("VmRSS:");
        LoadCost cost;
        const double start = ThreadSeconds(clock);
        cost.accepted = load() ? 1 : 0;
        cost.seconds = ThreadSeconds(clock) - start;
        cost.peakBytes = static_cast<double>(StatusKiB("VmHWM:") - before) * 1024;
        if (::write(pipeEnds[1], &cost, sizeof cost) != sizeof cost)
            ::_exit(1);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    LoadCost cost;
    const bool read = ::read(pipeEnds[0], &cost, sizeof cost) == sizeof cost;
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!read)
        std::abort();
    return cost;
}

// Measures the load once per iteration (as manual time) and sets the counters: peak_MB, the
// peak over the file's size (peak_per_file, when there is a file), and whether the last load took
// the file.
inline LoadCost ReportLoadInChild(benchmark::State& state, const std::function<std::function<bool()>()>& prepare,
                                  double fileBytes = 0, clockid_t clock = CLOCK_THREAD_CPUTIME_ID)
{
    LoadCost last;
    double peak = 0;
    for (auto _ : state) {
        last = MeasureLoadInChild(prepare, clock);
        state.SetIterationTime(last.seconds);
        peak = std::max(peak, last.peakBytes);
    }
    state.counters["peak_MB"] = peak / 1e6;
    if (fileBytes > 0)
        state.counters["peak_per_file"] = peak / fileBytes;
    state.counters["accepted"] = last.accepted;
    return last;
}
