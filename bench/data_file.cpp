// The file layer: reading a script-sized file whole, walking its lines, the
// case-insensitive path mapping with a warm cache, and opening the members of a game whose
// files are all in its pack archive against the same files loose in a folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/ScratchFolder.h"
#include "foundation/files/DataFile.h"
#include "platform/fs/HostPath.h"

namespace {

// The run's scratch folder, removed at exit.
const CBenchScratchFolder& Scratch()
{
    static const CBenchScratchFolder folder("qlsbench");
    return folder;
}

std::string EnginePath(const std::string& host)
{
    std::string engine;
    HostToEnginePath(host, engine);
    return engine;
}

// A 1 MiB CR LF text file in the scratch folder (made once).
const std::string& ScratchFile()
{
    static std::string engineName = [] {
        std::string host = Scratch().Path().string() + "/Script.TXT";
        std::FILE* f = std::fopen(host.c_str(), "wb");
        std::string line = "@TXT \"a line of script text with some arguments\", 10, 20\r\n";
        for (std::size_t written = 0; written < (1u << 20); written += line.size())
            std::fwrite(line.data(), 1, line.size(), f);
        std::fclose(f);
        return EnginePath(host);
    }();
    return engineName;
}

constexpr int kMembers = 200;
constexpr std::size_t kMemberBytes = 4096;

void WriteFile(const std::string& host, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* f = std::fopen(host.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
        std::abort();
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The engine names of kMembers files bg\pic000.bmp... of the game folder Packed, which
// exists only as Packed.dat ("quorpkDx", raw members) beside the folder Loose that holds
// the same files on disk. The names are asked in another case than stored.
struct GameFiles {
    std::vector<std::string> packed, loose;
};

const GameFiles& Games()
{
    static const GameFiles files = [] {
        const std::string root = Scratch().Path().string();
        std::vector<std::uint8_t> archive{'q', 'u', 'o', 'r', 'p', 'k', 'D', 'x'};
        Put32(archive, kMembers);
        const std::uint32_t first = 12 + kMembers * 268;
        std::vector<std::uint8_t> content(kMemberBytes);
        std::filesystem::create_directories(root + "/Loose/bg");
        GameFiles names;
        for (int i = 0; i < kMembers; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "bg\\pic%03d.bmp", i);
            std::vector<std::uint8_t> entry(256, 0);
            std::copy(name, name + std::strlen(name), entry.begin());
            archive.insert(archive.end(), entry.begin(), entry.end());
            Put32(archive, first + static_cast<std::uint32_t>(i * kMemberBytes));
            Put32(archive, kMemberBytes);
            Put32(archive, kMemberBytes);
            std::snprintf(name, sizeof name, "/Loose/bg/pic%03d.bmp", i);
            WriteFile(root + name, content);
            std::snprintf(name, sizeof name, "\\BG\\Pic%03d.BMP", i);
            names.packed.push_back(EnginePath(root) + "\\Packed" + name);
            names.loose.push_back(EnginePath(root) + "\\Loose" + name);
        }
        for (int i = 0; i < kMembers; ++i)
            archive.insert(archive.end(), content.begin(), content.end());
        WriteFile(root + "/Packed.dat", archive);
        // Installed an hour ago, as a game's files are: folders changed within the last
        // seconds are listed again on every miss.
        timespec times[2];
        clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 3600;
        times[1] = times[0];
        for (const char* folder : {"", "/Loose", "/Loose/bg"})
            ::utimensat(AT_FDCWD, (root + folder).c_str(), times, 0);
        return names;
    }();
    return files;
}

void OpenThousand(benchmark::State& state, const std::vector<std::string>& names)
{
    CDataFile file;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            if (file.Read(names[static_cast<std::size_t>(i % kMembers)]) != 0 || file.GetSize() != kMemberBytes)
                state.SkipWithError("open failed");
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

} // namespace

static void BM_ReadWhole1MiB(benchmark::State& state)
{
    const std::string& name = ScratchFile();
    CDataFile file;
    for (auto _ : state) {
        if (file.Read(name) != 0)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(file.GetMemory());
    }
    state.SetBytesProcessed(state.iterations() * file.GetSize());
}
BENCHMARK(BM_ReadWhole1MiB);

static void BM_ReadLines1MiB(benchmark::State& state)
{
    CDataFile file;
    file.Read(ScratchFile());
    char line[256];
    for (auto _ : state) {
        file.Rewind();
        while (file.ReadLine(line, sizeof line) == 0)
            benchmark::DoNotOptimize(line);
    }
    state.SetBytesProcessed(state.iterations() * file.GetSize());
}
BENCHMARK(BM_ReadLines1MiB);

static void BM_EngineToHostPathCached(benchmark::State& state)
{
    std::string name = ScratchFile();
    for (char& c : name)  // another case than on disk
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    std::string host;
    for (auto _ : state) {
        EngineToHostPath(name, host);
        benchmark::DoNotOptimize(host);
    }
}
BENCHMARK(BM_EngineToHostPathCached);

// 1,000 opens (read whole) of 4 KB files: members of the pack archive Packed.dat, whose
// folder does not exist, against the same files loose on disk (the anchor).
static void BM_Open1000LooseFiles(benchmark::State& state) { OpenThousand(state, Games().loose); }
BENCHMARK(BM_Open1000LooseFiles)->Unit(benchmark::kMillisecond);
static void BM_Open1000PackMembers(benchmark::State& state) { OpenThousand(state, Games().packed); }
BENCHMARK(BM_Open1000PackMembers)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
