// The save/load page with thumbnails of growing size, each shape in a child process of its own
// (ChildLoadCost.h): the CPU time and the resident memory it added at its peak.
//
// Load page: a page of C cells (1 or 9) whose every slot holds a save with a W x H thumbnail is
// opened (each slot file read, its thumbnail made a picture) and drawn once onto the 640 x 480
// screen. Save page: the save page is opened (the screen scaled into a W x H thumbnail), slot 1
// is written with its header and the page drawn. The anchor is the 96 x 72 thumbnail; 800 x 600
// is larger than the screen, 4096 x 4096 the largest a slot holds. The floor of each size: a
// fresh picture of W x H made and filled once, in a child as the rest (its pages touched once).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/ChildLoadCost.h"
#include "bench/LayerBenchScene.h"
#include "bench/ScratchFolder.h"
#include "support/SavePageLines.h"
#include "foundation/services/SaveSlots.h"
#include "graphics/surface/DIBSurface32.h"
#include "layers/cells/QCellControl.h"
#include "text/savepage/QQsvFile.h"
#include "text/savepage/SaveSlotHeader.h"

namespace {

const CBenchScratchFolder& Scratch()
{
    static const CBenchScratchFolder folder("qlssavepage");
    return folder;
}

void WriteBytes(const std::string& host, const void* data, std::size_t size)
{
    std::FILE* f = std::fopen(host.c_str(), "wb");
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0)
        std::abort();
}

// Slot files under the scratch folder; a save writes the header and a stand-in game.
class CBenchSlots : public QSaveSlots {
public:
    void TakeSnapshot() override {}
    bool IsSnapshotReady() const override { return true; }
    bool SaveSlot(int slot, std::span<const std::uint8_t> header) override
    {
        // Written as the slot archive writes it, the header and then the game, with no copy.
        std::FILE* f = std::fopen(Scratch().Host(SaveSlotFileName("G.", slot)).c_str(), "wb");
        return f && std::fwrite(header.data(), 1, header.size(), f) == header.size() && std::fputs("GAME", f) >= 0 &&
               std::fclose(f) == 0;
    }
    bool LoadSlot(int) override { return true; }
    std::string GetSlotPrefix() const override { return Scratch().Engine("G."); }
};

// A page of 3 x 3 cells (or one) of 200 x 140 with a W x H thumbnail; its engine name.
std::string PageFile(int width, int height, int cells)
{
    const int side = cells == 1 ? 1 : 3;
    std::vector<std::string> lines = SavePageLines(side, side, 2, false);
    for (std::string& line : lines) {
        if (line.starts_with("#SVL="))
            line = "#SVL=10,30,200,140," + std::to_string(side) + "," + std::to_string(side) + ",0";
        else if (line.starts_with("#SVP="))
            line = "#SVP=0,0," + std::to_string(width) + "," + std::to_string(height);
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    const std::string name = "page" + std::to_string(width) + "x" + std::to_string(height) + "_" +
                             std::to_string(cells) + ".qsv";
    WriteBytes(Scratch().Host(name), text.data(), text.size());
    return Scratch().Engine(name);
}

// Slots 1 to cells, each a save with a W x H thumbnail (one file, linked under every name).
void WriteSaves(int width, int height, int cells)
{
    for (int slot = 1; slot <= 9; ++slot)
        std::filesystem::remove(Scratch().Host(SaveSlotFileName("G.", slot)));
    QSlotHeader header;
    header.date = {2024, 1, 2, 3, 4, 5};
    header.thumbnailWidth = width;
    header.thumbnailHeight = height;
    std::vector<std::uint8_t> bytes = MakeSlotHeaderBytes(header, {}, {});
    bytes.insert(bytes.end(), {'G', 'A', 'M', 'E'});
    const std::string first = Scratch().Host(SaveSlotFileName("G.", 1));
    WriteBytes(first, bytes.data(), bytes.size());
    for (int slot = 2; slot <= cells; ++slot)
        std::filesystem::create_hard_link(first, Scratch().Host(SaveSlotFileName("G.", slot)));
}

struct PageSetUp {
    LayerBenchScene scene;
    CBenchSlots slots;
    QCellControl cells;
    QQsvFile page;
};

// A page loaded in the child before the measure, as the game holds it from its start.
PageSetUp* LoadedPage(const std::string& file)
{
    auto* setUp = new PageSetUp;
    SetSaveSlots(&setUp->slots);
    setUp->page.AttachCellControl(&setUp->cells);
    if (setUp->page.Load(file) != 0)
        std::abort();
    return setUp;
}

void Draw(PageSetUp& setUp)
{
    setUp.scene.map.MarkAll();
    setUp.cells.DrawAll();
}

void BM_Anchor_FreshPicture(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    ReportLoadInChild(state, [=]() -> std::function<bool()> {
        return [=] {
            CDIBSurface32 picture;
            const bool made = picture.GetImpl()->CreateAndFill(width, height, 0x204060) == 0;
            benchmark::DoNotOptimize(picture.GetImpl()->GetPixels());
            return made;
        };
    });
}
BENCHMARK(BM_Anchor_FreshPicture)
    ->ArgNames({"w", "h"})
    ->Args({800, 600})
    ->Args({4096, 4096})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_LoadPageDrawn(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const int cells = static_cast<int>(state.range(2));
    WriteSaves(width, height, cells);
    const std::string file = PageFile(width, height, cells);
    ReportLoadInChild(state, [=]() -> std::function<bool()> {
        PageSetUp* setUp = LoadedPage(file);
        return [=] {
            setUp->page.OpenPage(0);
            Draw(*setUp);
            for (int cell = 0; cell < cells; ++cell)
                if (!setUp->page.IsCellFilled(cell))
                    return false;
            return true;
        };
    });
}
BENCHMARK(BM_LoadPageDrawn)
    ->ArgNames({"w", "h", "cells"})
    ->Args({96, 72, 1})
    ->Args({640, 480, 1})
    ->Args({800, 600, 1})
    ->Args({4096, 4096, 1})
    ->Args({96, 72, 9})
    ->Args({800, 600, 9})
    ->Args({4096, 4096, 9})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_SavePageSaved(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    WriteSaves(width, height, 0);
    const std::string file = PageFile(width, height, 9);
    ReportLoadInChild(state, [=]() -> std::function<bool()> {
        PageSetUp* setUp = LoadedPage(file);
        return [=] {
            setUp->page.OpenPage(1);
            const bool written = setUp->page.WriteHeader(1);
            Draw(*setUp);
            return written && setUp->page.IsCellFilled(0);
        };
    });
}
BENCHMARK(BM_SavePageSaved)
    ->ArgNames({"w", "h"})
    ->Args({96, 72})
    ->Args({640, 480})
    ->Args({800, 600})
    ->Args({4096, 4096})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
