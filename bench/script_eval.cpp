// One frame of script work: 999 command lines whose arguments read variables,
// evaluated as the runner does before each handler. Target: under 1 ms per
// frame (a frame is 20 ms), with no heap allocation per evaluation.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "script/compiler/CompileLine.h"
#include "script/compiler/Evaluator.h"
#include "script/scope/QScope.h"

namespace {
// Counts every allocation through the replaced global operator new, the benchmark library's own
// included; without QLS_BENCH_COUNT_ALLOCATIONS nothing increments it, so each frame's difference
// below is 0.
std::atomic<long> g_Allocations{0};
}

#ifdef QLS_BENCH_COUNT_ALLOCATIONS
void* operator new(std::size_t size)
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    // A zero-size request asks malloc for 1 byte, so new still returns a distinct non-null block;
    // a null from malloc becomes std::bad_alloc.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The replaced operator new above takes its blocks from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
// The sized form also goes to free, so both deletes pair with the malloc above.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace {

// Line i gets shape i % 6 and line number i + 1: 999 lines are 166 full rounds plus 3, so the
// first three shapes run 167 times and the rest 166.
std::vector<QParsedLine> CompileFrame()
{
    const char* shapes[] = {
        "@CSA #a[#i],#b*2+#c,#i+1",
        "@CIF #i<#n&#b>=0,\"next\"",
        "@LFA #x+#dx,#y-#dy*0.5,#a[#i+1]%7,255",
        "@CLS #a[#i*2\\3]",
        "@CWT (#t+#dt)/#n",
        "@NSV #b,#c^2,#a[#i]",
    };
    std::vector<QParsedLine> lines(999);
    for (std::size_t i = 0; i < lines.size(); ++i)
        CompileLine(shapes[i % std::size(shapes)], static_cast<std::int32_t>(i + 1), lines[i]);
    return lines;
}

// #a is one world variable of 64 elements and the other ten have one each; the three values scaled
// by kFixedOne are whole numbers in the scope's fixed-point form.
void DeclareVariables(QScope& scope)
{
    scope.DefineWorld("#a", 64);
    for (const char* name : {"#i", "#b", "#c", "#n", "#x", "#dx", "#y", "#dy", "#t", "#dt"})
        scope.DefineWorld(name, 1);
    scope.SetNumber(3 * kFixedOne, "#i", 0);
    scope.SetNumber(9 * kFixedOne, "#n", 0);
    scope.SetNumber(150000000, "#c", 0);
    scope.SetNumber(40 * kFixedOne, "#dt", 0);
}

void BM_EvaluateFrameOf999Lines(benchmark::State& state)
{
    QScope scope;
    DeclareVariables(scope);
    const std::vector<QParsedLine> lines = CompileFrame();
    std::vector<QValue> out;
    out.reserve(8);
    // One untimed pass lets out and any reused buffers grow first, so the count below sees only
    // what each evaluation allocates in steady state.
    for (const QParsedLine& line : lines)   // warm the reused buffers
        EvaluateLineArguments(line, scope, out);

    long allocations = 0;
    for (auto _ : state) {
        // Reading before and after each frame limits the count to the timed loop; relaxed order is
        // enough on this one thread.
        const long before = g_Allocations.load(std::memory_order_relaxed);
        for (const QParsedLine& line : lines) {
            EvaluateLineArguments(line, scope, out);
            benchmark::DoNotOptimize(out.data());
        }
        allocations += g_Allocations.load(std::memory_order_relaxed) - before;
    }
#ifdef QLS_BENCH_COUNT_ALLOCATIONS
    // Total allocations over iterations gives a per-frame mean; the target is 0.
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
#else
    (void)allocations;
#endif
}

// Microseconds, so the 1 ms target reads as 1000.
BENCHMARK(BM_EvaluateFrameOf999Lines)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
