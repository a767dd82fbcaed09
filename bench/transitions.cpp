// One 640 x 480 transition frame as the layer manager draws it (the old picture copied
// opaque into the target, then the routine at a phase with kind 0), for every numbered
// routine at nine phases from 16 to 250 (the worst of them is a routine's figure); a
// full-frame BlitOpaque as the floor; and a 640 x 480 rotation against BlitOpaque.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "graphics/surface/DIBSurface32.h"
#include "graphics/transitions/TransitionEffectTable.h"

namespace {

constexpr int kW = 640, kH = 480;

struct Pictures {
    CDIBSurface32 oldPicture, newPicture, target;
    Pictures()
    {
        oldPicture.Create(kW, kH, 0);
        newPicture.Create(kW, kH, 0);
        target.Create(kW, kH, 0);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                oldPicture.GetImpl()->GetLine(y)[x] = static_cast<uint32_t>(x * 0x010203 + y);
                newPicture.GetImpl()->GetLine(y)[x] = static_cast<uint32_t>(y * 0x030201 + x);
            }
    }
};

Pictures& Shared()
{
    static Pictures pictures;
    return pictures;
}

void BM_TransitionFrame(benchmark::State& state, int routine, int phase)
{
    Pictures& p = Shared();
    const TransitionEffectTable table;
    const TransitionEffect fn = table.Get(routine);
    for (auto _ : state) {
        p.target.GetImpl()->BlitOpaque(&p.oldPicture, 0, 0, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(fn(&p.target, &p.newPicture, 0, 0, phase, 0, 255, nullptr));
    }
}

void BM_BlitOpaqueFrame(benchmark::State& state)
{
    Pictures& p = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(p.target.GetImpl()->BlitOpaque(&p.oldPicture, 0, 0, nullptr, nullptr, nullptr));
}
BENCHMARK(BM_BlitOpaqueFrame)->Unit(benchmark::kMicrosecond);

void BM_RotateScaleOpaque(benchmark::State& state)
{
    Pictures& p = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            p.target.GetImpl()->RotateScaleOpaque(&p.newPicture, nullptr, 0, 0, static_cast<int>(state.range(0)),
                                                  65536, 4, nullptr));
}
BENCHMARK(BM_RotateScaleOpaque)->Arg(0)->Arg(37)->Arg(128)->Unit(benchmark::kMicrosecond);

// The effects that run over a whole screen at run time, against BlitOpaque.
void BM_AddColor(benchmark::State& state)
{
    Pictures& p = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(p.target.GetImpl()->AddColor(0x102030, nullptr));
}
BENCHMARK(BM_AddColor)->Unit(benchmark::kMicrosecond);

void BM_SubColor(benchmark::State& state)
{
    Pictures& p = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(p.target.GetImpl()->SubColor(0x102030, nullptr));
}
BENCHMARK(BM_SubColor)->Unit(benchmark::kMicrosecond);

void BM_Negate(benchmark::State& state)
{
    Pictures& p = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(p.target.Negate(nullptr));
}
BENCHMARK(BM_Negate)->Unit(benchmark::kMicrosecond);

void BM_Mosaic(benchmark::State& state)
{
    Pictures& p = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(p.target.Mosaic(static_cast<int>(state.range(0)), nullptr));
}
BENCHMARK(BM_Mosaic)->Arg(2)->Arg(16)->Unit(benchmark::kMicrosecond);

// The alpha step alone, on the scalar path (0) and the processor's best (1).
void BM_AlphaFromRule(benchmark::State& state)
{
    Pictures& p = Shared();
    SetSimdPathOverride(state.range(0) == 0 ? ESimdPath::Scalar : ESimdPath::Auto);
    for (auto _ : state)
        benchmark::DoNotOptimize(p.newPicture.AlphaFromRule(&p.oldPicture, 10, 60, 255, 0, nullptr));
    SetSimdPathOverride(ESimdPath::Auto);
}
BENCHMARK(BM_AlphaFromRule)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A rule transition's frame: alpha from the rule picture, then the alpha blit.
void BM_AlphaFromRuleThenAlphaBlit(benchmark::State& state)
{
    Pictures& p = Shared();
    int from = -32;
    for (auto _ : state) {
        p.newPicture.AlphaFromRule(&p.oldPicture, from, from + 32, 255, 0, nullptr);
        benchmark::DoNotOptimize(p.target.AlphaBlit(&p.newPicture, 0, 0, nullptr, nullptr, nullptr));
        from = from >= 255 ? -32 : from + 1;
    }
}
BENCHMARK(BM_AlphaFromRuleThenAlphaBlit)->Unit(benchmark::kMicrosecond);

const bool kRegistered = [] {
    for (int routine = 1; routine <= 72; ++routine)
        for (int phase : {16, 32, 64, 96, 128, 160, 192, 224, 250}) {
            const std::string name = "BM_TransitionFrame/" + std::to_string(routine) + "/phase:" + std::to_string(phase);
            benchmark::RegisterBenchmark(name.c_str(), BM_TransitionFrame, routine, phase)
                ->Unit(benchmark::kMicrosecond);
        }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
