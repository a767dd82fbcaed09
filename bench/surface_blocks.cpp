// Large black surfaces' blocks (SurfaceBlockPool::TakeZeroed past the pooled sizes): one of the
// screen's size made, drawn on whole and given back, as a masked picture's work surface or a
// screen capture is each time; and one made and given back without a pixel drawn, as the black
// pictures of layers loaded in turn are. The anchor is a memset of the same bytes (the clearing
// pass that a block reused from the C heap pays).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/surface/SurfaceBlockPool.h"

namespace {

// A 640 x 480 surface's pixels with their alignment slack.
constexpr std::size_t kScreenBytes = std::size_t {640} * 480 * 4 + 7;

void BM_MemsetScreen(benchmark::State& state)
{
    std::vector<std::uint8_t> pixels(kScreenBytes);
    for (auto _ : state) {
        std::memset(pixels.data(), 0x5A, kScreenBytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetScreen)->Unit(benchmark::kMicrosecond);

void BM_BlackScreenDrawnWholeAndGivenBack(benchmark::State& state)
{
    for (auto _ : state) {
        void* block = SurfaceBlockPool::TakeZeroed(kScreenBytes);
        std::memset(block, 0x5A, kScreenBytes);
        benchmark::ClobberMemory();
        SurfaceBlockPool::Give(block);
    }
}
BENCHMARK(BM_BlackScreenDrawnWholeAndGivenBack)->Unit(benchmark::kMicrosecond);

void BM_BlackScreenNotDrawnAndGivenBack(benchmark::State& state)
{
    for (auto _ : state) {
        void* block = SurfaceBlockPool::TakeZeroed(kScreenBytes);
        benchmark::DoNotOptimize(block);
        SurfaceBlockPool::Give(block);
    }
}
BENCHMARK(BM_BlackScreenNotDrawnAndGivenBack)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
