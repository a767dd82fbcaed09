// The file layer: reading a script-sized file whole, walking its lines, and the
// case-insensitive path mapping with a warm cache.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/files/DataFile.h"
#include "platform/fs/HostPath.h"

namespace {

// A 1 MiB CR LF text file in a scratch folder (made once).
const std::string& ScratchFile()
{
    static std::string engineName = [] {
        char folder[] = "/tmp/qlsbenchXXXXXX";
        if (!::mkdtemp(folder))
            std::abort();
        std::string host = std::string(folder) + "/Script.TXT";
        std::FILE* f = std::fopen(host.c_str(), "wb");
        std::string line = "@TXT \"a line of script text with some arguments\", 10, 20\r\n";
        for (std::size_t written = 0; written < (1u << 20); written += line.size())
            std::fwrite(line.data(), 1, line.size(), f);
        std::fclose(f);
        std::string engine;
        HostToEnginePath(host, engine);
        return engine;
    }();
    return engineName;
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

BENCHMARK_MAIN();
