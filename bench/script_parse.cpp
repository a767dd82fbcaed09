// Parsing a whole script (keys, labels, compiled commands, joined text) against
// the bare file read underneath it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/debug/DebugLineCapture.h"
#include "foundation/files/DataFile.h"
#include "platform/fs/HostPath.h"
#include "script/file/QScriptFile.h"

namespace {

constexpr int kLines = 20000;

// A CR LF script of 20,000 lines and about 1 MB, the shapes a game's scripts mix:
// comments, labels, commands with constant and variable arguments, definitions and
// text lines that join in twos.
std::string MakeScript()
{
    std::string text;
    char line[160];
    // i % 10 picks one of ten shapes in turn, each used 2000 times; every line gets CR LF.
    for (int i = 0; i < kLines; ++i) {
        switch (i % 10) {
        case 0: std::snprintf(line, sizeof line, "; scene %05d: the hero walks into the next room, where the lamps are out and the floor creaks", i); break;
        // The letter steps every 1000 lines and the number every 10, so i = 1231 gives ":B23" and
        // all 2000 labels differ.
        case 1: std::snprintf(line, sizeof line, ":%c%02d", 'A' + i / 1000 % 26, i / 10 % 100); break;
        case 2: std::snprintf(line, sizeof line, "@LLD %d, \"cg\\background\\room%05d.bmp\"", i % 8, i); break;
        case 3: std::snprintf(line, sizeof line, "@CSA #cnt[%d], #cnt[%d] + %d * 2, 100", i % 16, i % 7, i); break;
        case 4: std::snprintf(line, sizeof line, "#P%02d = %d, %d.5, %d, -%d, 640, 480, 0.125, 255, 128, 64,", i % 100, i, i, i % 3, i % 5); break;
        case 5: std::snprintf(line, sizeof line, "The corridor number %05d smells of old paper and dust, of candle wax and of the rain outside,", i); break;
        // Closing with '&' makes this line and the one before it one joined text.
        case 6: std::snprintf(line, sizeof line, " and somewhere behind the old panelled walls a clock is ticking away the long hours.&"); break;
        case 7: std::snprintf(line, sizeof line, "@CIF #f%c > %d, \":B%02d\"", 'a' + i % 26, i % 50, i % 100); break;
        case 8: std::snprintf(line, sizeof line, "$M%02d=\"%05d\", \"a \"\"quoted\"\" name\", \"x\"", i % 100, i); break;
        default: std::snprintf(line, sizeof line, "@CWT %d + #w * 2 - 1", 10 + i % 90); break;
        }
        text += line;
        text += "\r\n";
    }
    return text;
}

// Removed when the program ends.
std::string g_ScratchFolder;

const std::string& ScriptName()
{
    // The lambda runs once, on the first call, so both benchmarks share one folder and one script
    // file.
    static const std::string engineName = [] {
        // mkdtemp rewrites the trailing XXXXXX in place, so the template must be a writable array.
        char folder[] = "/tmp/qlsparseXXXXXX";
        if (!::mkdtemp(folder))
            std::abort();
        // The name is stored before atexit is registered; the lambda has no captures, so it
        // converts to the function pointer atexit takes, and it removes the folder with the
        // script.
        g_ScratchFolder = folder;
        std::atexit([] { std::filesystem::remove_all(g_ScratchFolder); });
        const std::string host = std::string(folder) + "/Bench.qsn";
        const std::string text = MakeScript();
        std::FILE* f = std::fopen(host.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        std::string engine;
        HostToEnginePath(host, engine);
        return engine;
    }();
    return engineName;
}

// Maps the engine name back to its host path and takes the size on disk, about 1 MB, for the
// bytes-per-second rate.
std::int64_t ScriptBytes()
{
    std::string host;
    EngineToHostPath(ScriptName(), host);
    return static_cast<std::int64_t>(std::filesystem::file_size(host));
}

}  // namespace

static void BM_DataFileRead(benchmark::State& state)
{
    const std::string& name = ScriptName();
    for (auto _ : state) {
        // A fresh CDataFile each iteration, so every read starts from an empty object.
        CDataFile file;
        if (file.Read(name) != 0)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(file.GetMemory());
    }
    // Iterations times the file size lets the library report throughput comparable with the load
    // benchmark.
    state.SetBytesProcessed(state.iterations() * ScriptBytes());
}
BENCHMARK(BM_DataFileRead)->Unit(benchmark::kMillisecond);

static void BM_ScriptFileLoad(benchmark::State& state)
{
    const std::string& name = ScriptName();
    // The capture is in place before the first load, so every report the parse makes is counted.
    CDebugLineCapture capture;   // reports (none expected) never open a window
    // One QScriptFile is reused, so each iteration loads into the same object.
    QScriptFile file;
    for (auto _ : state) {
        if (!file.Load(name, -1))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(file.GetLineCount());
    }
    // The line count comes from the last load.
    state.counters["lines"] = file.GetLineCount();
    state.counters["reports"] = static_cast<double>(capture.Lines().size());
    // Only when the variable is set are the first five reports at most printed to stderr.
    if (std::getenv("QLS_BENCH_SHOW_REPORTS"))
        for (std::size_t i = 0; i < capture.Lines().size() && i < 5; ++i)
            std::fprintf(stderr, "%s\n", capture.Lines()[i].c_str());
    state.SetBytesProcessed(state.iterations() * ScriptBytes());
}
BENCHMARK(BM_ScriptFileLoad)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
