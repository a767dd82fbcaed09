// The script runner's frame: the worst case of 999 non-waiting command lines in one frame
// (aim: under 2 ms), and 1000 sub-routine calls into a 20,000-line file whose parsed
// content the stack entries share (compared with parsing the file once).
#include <benchmark/benchmark.h>

#include <string>

#include "script/file/QScriptFile.h"
#include "script/proxy/QProxyFiles.h"
#include "script/runner/QScriptRunner.h"
#include "script/scope/QScope.h"

namespace {

// 1000 command lines of six shapes, each evaluating variables: one frame runs 999 of them.
void WriteFrameScript()
{
    const char* shapes[] = {
        "@CSS #n,#n+1",
        "@CSA #a[#i],4,#n*2,0.5",
        "@CIF #n<0,\":X\"",
        "@CJC #i+5,\":X\",\":X\"",   // never jumps: k is above 1
        "@CFM #a[3]*#n/7,$s+\"x\"",
        "@CSS #i,(#i+3)%8",
    };
    const std::int32_t index = g_ProxyFiles.AddFile(":frame.qsn");
    for (int i = 0; i < 1000; ++i)
        g_ProxyFiles.AppendLine(index, shapes[i % 6]);
    g_ProxyFiles.AppendLine(index, ":X");
}

void BM_Frame999Lines(benchmark::State& state)
{
    WriteFrameScript();
    QScope scope;
    scope.DefineWorld("#n", 1);
    scope.DefineWorld("#i", 1);
    scope.DefineWorld("#a", 16);
    scope.DefineWorld("$s", 1);
    QScriptRunner runner(scope);
    runner.StartScript(":frame.qsn");
    runner.Run();
    if (runner.GetCallStack().Top()->m_ExecLine != 999) {
        state.SkipWithError("the frame did not run 999 lines");
        return;
    }
    for (auto _ : state) {
        runner.StartScript(":frame.qsn");   // the running file: a rewind
        benchmark::DoNotOptimize(runner.Run());
    }
    state.counters["lines/frame"] = 999;
}
BENCHMARK(BM_Frame999Lines)->Unit(benchmark::kMicrosecond);

// 20,000 lines: 1000 calls at the top, filler, and the sub-routine at the end.
void WriteCallScript()
{
    const std::int32_t index = g_ProxyFiles.AddFile(":big.qsn");
    for (int i = 0; i < 1000; ++i)
        g_ProxyFiles.AppendLine(index, "@SBC \":big.qsn\",\":S\",#n");
    g_ProxyFiles.AppendLine(index, "@CED");
    for (int i = 0; i < 18994; ++i)
        g_ProxyFiles.AppendLine(index, i % 2 ? "@CSS #n,#n+1" : "@CFM \"filler\"");
    g_ProxyFiles.AppendLine(index, ":S");
    g_ProxyFiles.AppendLine(index, "@CDF #v");
    g_ProxyFiles.AppendLine(index, "@SBA #v");
    g_ProxyFiles.AppendLine(index, "@CSS #c,#c+1");
    g_ProxyFiles.AppendLine(index, "@SBR #v+1");
}

void BM_ThousandCallsInto20000Lines(benchmark::State& state)
{
    WriteCallScript();
    QScope scope;
    scope.DefineWorld("#n", 1);
    scope.DefineWorld("#c", 1);
    QScriptRunner runner(scope);
    runner.StartScript(":big.qsn");
    while (runner.Run()) {
    }
    if (runner.GetCallStack().Top()->GetLineCount() != 20000 || scope.GetNumber({0, "#c"}) != 1000 * kFixedOne) {
        state.SkipWithError("the script did not make 1000 calls into 20,000 lines");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        runner.ClearStack();
        runner.StartScript(":big.qsn");
        state.ResumeTiming();
        while (runner.Run()) {
        }
    }
    state.counters["calls"] = 1000;
}
BENCHMARK(BM_ThousandCallsInto20000Lines)->Unit(benchmark::kMicrosecond);

// What one call would cost if each stack entry parsed its own copy of the file.
void BM_Parse20000LineFile(benchmark::State& state)
{
    WriteCallScript();
    QScriptFile file;
    for (auto _ : state)
        benchmark::DoNotOptimize(file.Load(":big.qsn", -1));
}
BENCHMARK(BM_Parse20000LineFile)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
