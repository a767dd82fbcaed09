// Motion-blur trails on a ".qmb" layer at 640 x 480: making 20,000 trails at once ("@ANC" with
// a high draw number), and one frame of 20,000 trails (each head and copy found by its handle
// id, the commands replayed, the cells stepped).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

#include "LayerBenchScene.h"
#include "ScratchFolder.h"
#include "layers/contents/QMotionBlurContent.h"

namespace {

constexpr int kTrails = 20000;

// A layer showing a ".qmb" whose animation 1 runs for ever over one 4 x 4 picture.
struct MotionBlurScene : LayerBenchScene {
    CBenchScratchFolder folder{"qls_bench_qmb_"};
    QLayer* layer = nullptr;
    MotionBlurScene()
    {
        const auto file = folder.Path() / "m.qmb";
        std::ofstream(file) << "$CGF=\"<4*4:FF0000>\"\r\n#ALL=0,0\r\n:1\r\n@ADR 0,0,0,20\r\n@ALP\r\n";
        layer = layers.GetLayer(0);
        layer->LoadFile(file.string());
        Show();
    }
    QMotionBlurContent& Content() { return static_cast<QMotionBlurContent&>(layer->GetShownContent()); }
};

void BM_AddTwentyThousandTrails(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<MotionBlurScene>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(scene->Content().AddDrawHandles(kTrails));
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddTwentyThousandTrails)->Unit(benchmark::kMillisecond);

void BM_FrameOfTwentyThousandTrails(benchmark::State& state)
{
    MotionBlurScene scene;
    scene.Content().AddDrawHandles(kTrails);
    for (int n = 0; n < kTrails; ++n) {
        scene.Content().StartAnime(n, 1);
        scene.Content().SetCellPosition(n, n % 600, n % 440);
    }
    int frame = 0;
    for (auto _ : state) {
        scene.Content().SetCellPosition(frame % kTrails, frame % 600, 0);
        scene.layers.Update();
        ++frame;
    }
}
BENCHMARK(BM_FrameOfTwentyThousandTrails)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
