// Small allocations: the 16-byte slot pool against the C heap.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/runtime/SmallBlockPool.h"

static void BM_PoolAllocateRelease16(benchmark::State& state)
{
    // The pool is built once, outside the timed loop, so only the Allocate and Release pair is
    // measured.
    auto pool = std::make_unique<SmallBlockPool>();
    for (auto _ : state) {
        void* p = pool->Allocate(16);
        // DoNotOptimize keeps the pointer observable, so the pair cannot be removed as dead code.
        benchmark::DoNotOptimize(p);
        pool->Release(p);
    }
}
BENCHMARK(BM_PoolAllocateRelease16);

static void BM_MallocFree16(benchmark::State& state)
{
    for (auto _ : state) {
        void* p = std::malloc(16);
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}
BENCHMARK(BM_MallocFree16);

// 1000 live small blocks, released in allocation order (list-node churn).
static void BM_PoolBurst1000(benchmark::State& state)
{
    auto pool = std::make_unique<SmallBlockPool>();
    // Sized once outside the loop; each iteration overwrites all 1000 entries, so the vector's own
    // allocation is not timed.
    std::vector<void*> blocks(1000);
    for (auto _ : state) {
        for (auto& b : blocks)
            b = pool->Allocate(12);
        for (auto* b : blocks)
            pool->Release(b);
    }
    // Counts 1000 blocks per iteration, so 5 iterations report 5000 items and the rate reads as
    // blocks per second.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PoolBurst1000);

static void BM_MallocBurst1000(benchmark::State& state)
{
    std::vector<void*> blocks(1000);
    for (auto _ : state) {
        for (auto& b : blocks)
            b = std::malloc(12);
        for (auto* b : blocks)
            std::free(b);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MallocBurst1000);

BENCHMARK_MAIN();
