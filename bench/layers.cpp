// The layer manager's drawing at 640 x 480: an idle frame of 20 x 10 cells with one dirty tile;
// a whole-screen redraw of a background and 30 alpha cells of 160 x 120; ten full-screen alpha
// layers against pixman OVER of the same ten pictures (the compositing anchor); and one cell
// control of 500 handles drawn into 60 dirty runs.
#include <benchmark/benchmark.h>

#include <pixman.h>

#include <memory>
#include <vector>

#include "LayerBenchScene.h"
#include "layers/cells/QCellControl.h"

namespace {

constexpr int kW = LayerBenchScene::kW, kH = LayerBenchScene::kH;

using Scene = LayerBenchScene;

// Fills picture 0 of a layer's prepared content with a translucent gradient.
void MakeAlpha(QCellControl& cells, int picture)
{
    CDIBSurfaceImpl& image = *cells.GetCg(picture)->m_Image->GetImpl();
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            image.GetLine(y)[x] = (static_cast<uint32_t>((x + y) & 0xFF) << 24) | 0x00806040u | static_cast<uint32_t>(x & 0xFF);
}

void BM_IdleFrameOneDirtyTile(benchmark::State& state)
{
    Scene scene;
    QLayer& layer = *scene.layers.GetLayer(0);
    layer.LoadFile("<:204060:>");
    for (int i = 1; i <= 10; ++i)
        scene.layers.GetLayer(i)->LoadFile("<32*48:808080>");
    scene.Show();
    // 20 x 10 cells: twenty handles on each of ten layers.
    for (int i = 1; i <= 10; ++i) {
        QCellControl& cells = scene.layers.GetLayer(i)->GetShownCellControl();
        for (int c = 0; c < 20; ++c)
            cells.SetHandleCgAt(c, 0, c * 32, (i - 1) * 48);
    }
    scene.layers.Update();
    for (auto _ : state) {
        scene.map.AddRect(200, 200, 1, 1);
        scene.layers.Update();
    }
}
BENCHMARK(BM_IdleFrameOneDirtyTile)->Unit(benchmark::kMicrosecond);

void BM_WholeScreenBackgroundAnd30AlphaCells(benchmark::State& state)
{
    Scene scene;
    scene.layers.GetLayer(0)->LoadFile("<:204060:>");
    scene.layers.GetLayer(1)->LoadFile("<160*120:FFFFFF:128>");
    scene.Show();
    QCellControl& cells = scene.layers.GetLayer(1)->GetShownCellControl();
    MakeAlpha(cells, 0);
    for (int c = 0; c < 30; ++c)
        cells.SetHandleCgAt(c, 0, (c % 6) * 96, (c / 6) * 90);
    for (auto _ : state) {
        scene.map.MarkAll();
        scene.layers.Update();
    }
}
BENCHMARK(BM_WholeScreenBackgroundAnd30AlphaCells)->Unit(benchmark::kMicrosecond);

void BM_TenFullScreenAlphaLayers(benchmark::State& state)
{
    Scene scene;
    for (int i = 0; i < 10; ++i)
        scene.layers.GetLayer(i)->LoadFile("<:FFFFFF:128>");
    scene.Show();
    for (int i = 0; i < 10; ++i)
        MakeAlpha(scene.layers.GetLayer(i)->GetShownCellControl(), 0);
    for (auto _ : state) {
        scene.map.MarkAll();
        scene.layers.Update();
    }
}
BENCHMARK(BM_TenFullScreenAlphaLayers)->Unit(benchmark::kMicrosecond);

// The anchor: the same ten pictures composited with pixman OVER (premultiplied, so the
// pixels differ; the work per pixel is the same).
void BM_PixmanOverTenFullScreen(benchmark::State& state)
{
    std::vector<uint32_t> target(kW * kH, 0xFF204060u);
    std::vector<uint32_t> picture(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            picture[static_cast<size_t>(y * kW + x)] = (static_cast<uint32_t>((x + y) & 0xFF) << 24) | 0x00403020u;
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, target.data(), kW * 4);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, picture.data(), kW * 4);
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i)
            pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::DoNotOptimize(target.data());
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanOverTenFullScreen)->Unit(benchmark::kMicrosecond);

void BM_DrawAll500Handles60Runs(benchmark::State& state)
{
    Scene scene;
    QCellControl cells;
    cells.AddCgs(1, 0);
    cells.CreateCg(0, 24, 24, 0x808080, false);
    for (int h = 0; h < 500; ++h)
        cells.SetHandleCgAt(h, 0, (h * 37) % (kW - 24), (h * 53) % (kH - 24));
    for (auto _ : state) {
        state.PauseTiming();
        scene.map.Clear();
        // Five separate one-tile runs in each of the twelve rows: 60 runs.
        for (int row = 0; row < 12; ++row)
            for (int run = 0; run < 5; ++run)
                scene.map.AddRect(run * 120 + 1, row * 40 + 1, 38, 38);
        state.ResumeTiming();
        cells.DrawAll();
    }
}
BENCHMARK(BM_DrawAll500Handles60Runs)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
