// A definition file of millions of lines: 2,000,000 "#ALL = 0, 0" lines that each name one
// generated 600 x 110 picture again (a message window of 26 MB), parsed by QScriptFile::Load and
// made by LoadCgDefinition, against the parse alone (the anchor); and lines that each make a
// picture, as every repeat did before a repeat was left out (what 2,000,000 of them would cost).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "ScratchFolder.h"
#include "foundation/debug/DebugLineCapture.h"
#include "layers/cells/QCellControl.h"
#include "layers/cg/CgDefinition.h"
#include "script/file/QScriptFile.h"

namespace {

constexpr int kRepeats = 2000000;
constexpr int kMadeLines = 20000;

CBenchScratchFolder& Scratch()
{
    static CBenchScratchFolder folder("qlsdefinition");
    return folder;
}

// The engine name of a file of the picture keys and lines of the given line maker.
template <typename Line>
std::string WriteDefinition(const char* name, const char* pictures, int lines, Line line)
{
    std::string text = std::string("$CGF = ") + pictures + "\r\n#TFC = 1\r\n";
    for (int i = 0; i < lines; ++i)
        text += line(i);
    std::FILE* f = std::fopen(Scratch().Host(name).c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return Scratch().Engine(name);
}

const std::string& RepeatedPicture()
{
    static const std::string name = WriteDefinition("W.qtx", "\"<600*110:204060>\"", kRepeats,
                                                    [](int) { return "#ALL = 0, 0\r\n"; });
    return name;
}

// Two pictures named in turn: no line repeats the one before it, so each makes its picture.
const std::string& PictureInTurn()
{
    static const std::string name =
        WriteDefinition("Turn.qtx", "\"<600*110:204060>\", \"<600*110:406080>\"", kMadeLines,
                        [](int i) { return i % 2 == 0 ? "#ALL = 0, 0\r\n" : "#ALL = 0, 1\r\n"; });
    return name;
}

void Load(benchmark::State& state, const std::string& name, bool make, int lines)
{
    CDebugLineCapture capture;  // reports (none expected) never open a window
    for (auto _ : state) {
        QScriptFile file;
        if (!file.Load(name, -1))
            state.SkipWithError("load failed");
        if (make) {
            QCellControl cells;
            LoadCgDefinition(file, cells, 0);
            benchmark::DoNotOptimize(cells.GetCgCount());
        }
    }
    state.counters["reports"] = static_cast<double>(capture.Lines().size());
    state.SetItemsProcessed(state.iterations() * lines);
}

} // namespace

static void BM_ParseRepeatedLines(benchmark::State& state) { Load(state, RepeatedPicture(), false, kRepeats); }
BENCHMARK(BM_ParseRepeatedLines)->Unit(benchmark::kMillisecond);

static void BM_LoadRepeatedLines(benchmark::State& state) { Load(state, RepeatedPicture(), true, kRepeats); }
BENCHMARK(BM_LoadRepeatedLines)->Unit(benchmark::kMillisecond);

static void BM_ParsePicturesInTurn(benchmark::State& state) { Load(state, PictureInTurn(), false, kMadeLines); }
BENCHMARK(BM_ParsePicturesInTurn)->Unit(benchmark::kMillisecond);

static void BM_LoadPicturesInTurn(benchmark::State& state) { Load(state, PictureInTurn(), true, kMadeLines); }
BENCHMARK(BM_LoadPicturesInTurn)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
