// The definition file of each of the ten content kinds at 10,000 and at 100,000 lines (the lines of
// support/DefinitionKindLines.h), each load a content made as a layer makes it, on a cell control
// of its own: the time of ten times the lines is about ten times the time when every line costs
// the same. The anchor is the parse alone of the 100,000-line file (QScriptFile::Load), which
// every load does first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/LayerBenchScene.h"
#include "bench/ScratchFolder.h"
#include "foundation/debug/DebugLineCapture.h"
#include "layers/cells/QCellControl.h"
#include "layers/contents/ContentKinds.h"
#include "layers/contents/QLayerContent.h"
#include "script/file/QScriptFile.h"
#include "script/scope/QScope.h"
#include "support/DefinitionKindLines.h"
#include "support/FixedLetterRenderer.h"
#include "text/contents/TextContentMakers.h"
#include "text/tags/TextControl.h"

namespace {

CBenchScratchFolder& Scratch()
{
    static CBenchScratchFolder folder("qlsdefinitionkinds");
    return folder;
}

// The engine name of the kind's file of the given lines (written once).
std::string FileOf(const QDefinitionKind& kind, int lines)
{
    // Appended one by one: GCC 12 warns falsely of a literal joined to a temporary.
    std::string name = std::to_string(lines);
    name.insert(0, 1, 'd').append(".").append(kind.suffix);
    static std::vector<std::string> written;
    if (std::find(written.begin(), written.end(), name) == written.end()) {
        const std::string text = kind.Text(lines);
        std::FILE* f = std::fopen(Scratch().Host(name).c_str(), "wb");
        if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0)
            std::abort();
        written.push_back(name);
    }
    return Scratch().Engine(name);
}

// What a load needs around it: the screen, a letter measurer, the scope of text values.
struct LoadScene {
    LayerBenchScene layers;
    CFixedLetterRenderer letters;
    QScope scope;
    CDebugLineCapture reports;  // a faulty line reports; none is expected
    LoadScene()
    {
        TextControl::SetScope(&scope);
        RegisterTextContentMakers();
    }
    ~LoadScene() { TextControl::SetScope(nullptr); }
};

void BM_Parse(benchmark::State& state, int kindIndex)
{
    const QDefinitionKind& kind = DefinitionKinds()[static_cast<std::size_t>(kindIndex)];
    const int lines = static_cast<int>(state.range(0));
    const std::string name = FileOf(kind, lines);
    for (auto _ : state) {
        QScriptFile file;
        if (!file.Load(name, -1))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(file.HasDefinitions());
    }
    state.SetItemsProcessed(state.iterations() * lines);
}

void BM_Load(benchmark::State& state, int kindIndex)
{
    const QDefinitionKind& kind = DefinitionKinds()[static_cast<std::size_t>(kindIndex)];
    const int lines = static_cast<int>(state.range(0));
    const std::string name = FileOf(kind, lines);
    LoadScene scene;
    std::size_t reports = 0;
    int handles = 0;
    for (auto _ : state) {
        auto cells = std::make_unique<QCellControl>();
        std::unique_ptr<QLayerContent> content = MakeLayerContent(LayerContentKind(name));
        content->AttachCellControl(cells.get());
        if (content->Load(name) != 0)
            state.SkipWithError("load failed");
        state.PauseTiming();
        handles = cells->GetHandleCount();
        content.reset();
        cells.reset();
        reports = scene.reports.Lines().size();
        scene.reports.Clear();
        state.ResumeTiming();
    }
    state.counters["handles"] = handles;
    state.counters["reports"] = static_cast<double>(reports);
    state.SetItemsProcessed(state.iterations() * lines);
}

} // namespace

#define QLS_KIND_BENCH(index, kind)                                                                     \
    BENCHMARK_CAPTURE(BM_Load, kind, index)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);  \
    BENCHMARK_CAPTURE(BM_Parse, kind, index)->Arg(100000)->Unit(benchmark::kMillisecond)

QLS_KIND_BENCH(0, qan);
QLS_KIND_BENCH(1, qbt);
QLS_KIND_BENCH(2, qtx);
QLS_KIND_BENCH(3, qpb);
QLS_KIND_BENCH(4, qdg);
QLS_KIND_BENCH(5, qst);
QLS_KIND_BENCH(6, qct);
QLS_KIND_BENCH(7, qsv);
QLS_KIND_BENCH(8, qmb);
QLS_KIND_BENCH(9, qcm);

BENCHMARK_MAIN();
