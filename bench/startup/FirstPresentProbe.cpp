// Loaded into the player with LD_PRELOAD by bench_startup: at the first present of a frame
// it writes the wall time since the launcher's stamp, the process's CPU time, its resident
// size and whether FluidSynth is mapped into the report file, then ends the process.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

double Ms(const timespec& t)
{
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long ResidentKiB()
{
    long kib = -1;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmRSS: %ld", &kib) == 1)
                break;
        std::fclose(status);
    }
    return kib;
}

bool Mapped(const char* part)
{
    bool found = false;
    if (std::FILE* maps = std::fopen("/proc/self/maps", "r")) {
        char line[1024];
        while (!found && std::fgets(line, sizeof line, maps))
            found = std::strstr(line, part) != nullptr;
        std::fclose(maps);
    }
    return found;
}

void Report()
{
    timespec now {}, cpu {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const char* stamp = std::getenv("QLS_STARTUP_STAMP_NS");
    const char* path = std::getenv("QLS_STARTUP_REPORT");
    const double start = stamp ? std::strtod(stamp, nullptr) / 1e6 : 0.0;
    if (std::FILE* out = path ? std::fopen(path, "w") : nullptr) {
        std::fprintf(out, "%.1f %.1f %ld %d\n", Ms(now) - start, Ms(cpu), ResidentKiB(), Mapped("fluidsynth") ? 1 : 0);
        std::fclose(out);
    }
}

}  // namespace

extern "C" void SDL_RenderPresent(void* renderer)
{
    using Present = void (*)(void*);
    static const auto next = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (next)
        next(renderer);
    Report();
    _exit(0);
}
