// Memory of pictures cut into cells and of layers that are loaded and cleared in turn: the
// resident memory a shape added at its peak, each in a child process of its own (forked from the
// benchmark), so that no heap left by an earlier one hides what it takes.
//
// Cut: a definition file whose "$CGF" is a plain generated 640 x 480 picture, cut by "#DIV" into
// 20 x 20 cells of 32 x 24 (400) and into 80 x 60 cells of 8 x 8 (4,800); the anchor is a
// 640 x 480 BMP file cut into the same 400 cells, whose cells share the file's pixels.
// Cycle: N turns of the loop "load a 64 x 64 BMP on layer i % L, show it ("@LUD"), clear the
// layer ("@LCL"), show the empty layer, next i", through the layer manager frame by frame as the
// game plays it, from the start of the play, for L = 100 (the anchor) and L = 1000; and the same
// loop with a .qan of that picture given 1,000 draw handles each turn. The manager keeps the
// emptied layers (a script that updates every frame leaves it no idle frame to free them in).
// Empty name: the loop shows "<64*64:FF0000>" on layer i % 1000 and then loads the empty name
// there in place of the clear, so every layer keeps a black picture of the screen's size until
// the loop comes round to it again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/ChildLoadCost.h"
#include "bench/LayerBenchScene.h"
#include "bench/ScratchFolder.h"
#include "graphics/surface/DIBSurfaceImpl.h"
#include "layers/cells/QCellControl.h"
#include "layers/cg/CgDefinition.h"
#include "script/file/QScriptFile.h"

namespace {

const CBenchScratchFolder& Scratch()
{
    static const CBenchScratchFolder folder("qlsmemory");
    return folder;
}

void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* f = std::fopen(Scratch().Host(name).c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
        std::abort();
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A 24-bit BMP of one colour, written once per run; its engine name.
std::string PlainBmp(const std::string& name, int width, int height, std::uint32_t rgb)
{
    const int row = (width * 3 + 3) & ~3;
    std::vector<std::uint8_t> bytes{'B', 'M'};
    Put32(bytes, static_cast<std::uint32_t>(54 + row * height));
    Put32(bytes, 0);
    Put32(bytes, 54);
    Put32(bytes, 40);
    Put32(bytes, static_cast<std::uint32_t>(width));
    Put32(bytes, static_cast<std::uint32_t>(height));
    Put16(bytes, 1);
    Put16(bytes, 24);
    for (int i = 0; i < 6; ++i)
        Put32(bytes, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bytes.push_back(static_cast<std::uint8_t>(rgb));
            bytes.push_back(static_cast<std::uint8_t>(rgb >> 8));
            bytes.push_back(static_cast<std::uint8_t>(rgb >> 16));
        }
        bytes.resize(bytes.size() + static_cast<std::size_t>(row - width * 3), 0);
    }
    WriteBytes(name, bytes);
    return Scratch().Engine(name);
}

std::string Definition(const std::string& name, const std::string& picture, int cell, int cellHeight, int columns,
                       int rows)
{
    const std::string text = "$CGF = \"" + picture + "\"\r\n#DIV = 0, 0, 0, 0, " + std::to_string(cell) + ", " +
                              std::to_string(cellHeight) + ", " + std::to_string(columns) + ", " +
                              std::to_string(rows) + "\r\n";
    WriteBytes(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    return Scratch().Engine(name);
}

void ReportCut(benchmark::State& state, const std::string& definition, int cells)
{
    ReportLoadInChild(state, [definition]() -> std::function<bool()> {
        auto* scene = new LayerBenchScene;   // the screen size the generated picture takes
        auto* file = new QScriptFile;
        auto* control = new QCellControl;
        if (!file->Load(definition, -1))
            std::abort();
        (void)scene;
        return [file, control] {
            LoadCgDefinition(*file, *control, 0);
            return control->GetCgCount() > 0;
        };
    });
    state.counters["cells"] = cells;
}

void BM_CutFile400(benchmark::State& state)
{
    // The file's name is relative to the definition's folder.
    PlainBmp("plain.bmp", 640, 480, 0xFFFFFF);
    ReportCut(state, Definition("file400.qan", "plain.bmp", 32, 24, 20, 20), 400);
}
BENCHMARK(BM_CutFile400)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CutGenerated400(benchmark::State& state)
{
    ReportCut(state, Definition("gen400.qan", "<640*480:FFFFFF>", 32, 24, 20, 20), 400);
}
BENCHMARK(BM_CutGenerated400)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CutGenerated4800(benchmark::State& state)
{
    ReportCut(state, Definition("gen4800.qan", "<640*480:FFFFFF>", 8, 8, 80, 60), 4800);
}
BENCHMARK(BM_CutGenerated4800)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// One turn of the loop on layer `layer` as the game plays it: in one frame the script loads the
// file and asks for the update ("@LUD" ends the frame's script), then the manager's frame shows
// it; in the next the script clears the layer and asks again, and the frame shows the empty
// layer. handles > 0 gives the loaded content that many draw handles first (as "@ANC" on
// handle handles - 1 does).
void Turn(LayerBenchScene& scene, int layer, const std::string& file, int handles)
{
    QLayer& target = *scene.layers.GetLayer(layer);
    target.LoadFile(file);
    if (handles > 0)
        target.GetActiveContent().AddDrawHandles(handles);
    scene.layers.UpdateLayers();
    scene.layers.Update();
    target.DiscardPrepared();
    scene.layers.UpdateLayers();
    scene.layers.Update();
}

// The peak of `turns` turns on layer i % layers from the start of a play (the layers are made
// as the loop first reaches them), and whether the layers then hold the pixel bytes that
// keptPixels (turns, layers) says more than before.
void ReportTurns(benchmark::State& state, std::function<void(LayerBenchScene&, int)> turn,
                 std::function<std::size_t(int, int)> keptPixels)
{
    const int layers = static_cast<int>(state.range(0));
    const int turns = static_cast<int>(state.range(1));
    const std::size_t kept = keptPixels(turns, layers);
    ReportLoadInChild(state, [=]() -> std::function<bool()> {
        auto* scene = new LayerBenchScene;
        const std::size_t pixels = CDIBSurfaceImpl::LivePixelBytes();
        return [=] {
            for (int i = 0; i < turns; ++i)
                turn(*scene, i % layers);
            return CDIBSurfaceImpl::LivePixelBytes() - pixels == kept;
        };
    });
}

// The loop that clears each layer after showing it: nothing is kept.
void ReportCycle(benchmark::State& state, const std::string& file, int handles)
{
    ReportTurns(
        state, [=](LayerBenchScene& scene, int layer) { Turn(scene, layer, file, handles); },
        [](int, int) { return std::size_t {0}; });
}

// A turn of the loop with the empty name loaded in place of the clear.
void TurnEmptyName(LayerBenchScene& scene, int layer)
{
    QLayer& target = *scene.layers.GetLayer(layer);
    target.LoadFile("<64*64:FF0000>");
    scene.layers.UpdateLayers();
    scene.layers.Update();
    target.LoadFile("");
    scene.layers.UpdateLayers();
    scene.layers.Update();
}

void BM_CyclePicture(benchmark::State& state)
{
    ReportCycle(state, PlainBmp("tile.bmp", 64, 64, 0x3060C0), 0);
}
BENCHMARK(BM_CyclePicture)
    ->ArgNames({"layers", "turns"})
    ->Args({100, 1000})
    ->Args({100, 16000})
    ->Args({1000, 1000})
    ->Args({1000, 4000})
    ->Args({1000, 16000})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_CycleHandles(benchmark::State& state)
{
    PlainBmp("tile.bmp", 64, 64, 0x3060C0);
    const std::string text = "$CGF = \"tile.bmp\"\r\n#ALL = 0, 0\r\n";
    WriteBytes("handles.qan", std::vector<std::uint8_t>(text.begin(), text.end()));
    ReportCycle(state, Scratch().Engine("handles.qan"), 1000);
}
BENCHMARK(BM_CycleHandles)
    ->ArgNames({"layers", "turns"})
    ->Args({100, 1000})
    ->Args({1000, 1000})
    ->Args({1000, 2000})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Afterwards the layers hold exactly one black screen picture each.
void BM_CycleEmptyName(benchmark::State& state)
{
    ReportTurns(state, TurnEmptyName, [](int turns, int layers) {
        const std::size_t black = std::size_t {LayerBenchScene::kW} * LayerBenchScene::kH * 4;
        return static_cast<std::size_t>(std::min(turns, layers)) * black;
    });
}
BENCHMARK(BM_CycleEmptyName)
    ->ArgNames({"layers", "turns"})
    ->Args({1000, 1000})
    ->Args({1000, 2000})
    ->Args({1000, 4000})
    ->Args({1000, 16000})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
