// The definition file of each of the ten content kinds at 10,000 and at 100,000 lines, each load a
// content made as a layer makes it, on a cell control of its own: the time of ten times the lines
// is about ten times the time when every line costs the same. The anchor is the parse alone of
// the 100,000-line file (QScriptFile::Load), which every load does first.
//
// The lines of each kind, repeated to the count (a cell control holds 65,536 handles and
// pictures, so the repeats stay below that):
//   .qan, .qmb, .qsv  "#RNG" making a picture and "#POS" placing it (the shared CG keys; the
//                     .qsv after a page of 3 x 3 cells)
//   .qbt  "#BFC", "#BPS", "#BAB", "#BNP" of one button
//   .qtx, .qdg  a string cell in "#TFC", its "$STT" of one letter, its "#STP", a "#POS"
//   .qpb  "#PBD" and "#PBA" of one bar, a "#POS" and a "#SFT"
//   .qst  "$STT" of one letter, "#STP" twice (the last holds), an "#STH" naming no string
//   .qct  "$NMF", "#NMD", "#NMM", "#NMX" of one format, "#NMC" of a counter shown in it
//   .qcm  "#CMC" (the map reads the first line of its keys: the rest is parsed only)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
#include "support/FixedLetterRenderer.h"
#include "support/SavePageLines.h"
#include "text/contents/TextContentMakers.h"
#include "text/tags/TextControl.h"

namespace {

CBenchScratchFolder& Scratch()
{
    static CBenchScratchFolder folder("qlsdefinitionkinds");
    return folder;
}

std::string N(long long n) { return std::to_string(n); }

const char kSmallPictures[] = "$CGF = \"<8*8:FF0000>\", \"<8*8:00FF00>\", \"<8*8:0000FF>\"\r\n";

// The head of a file and the lines of its i-th repeat; each repeat gives `per` lines.
struct KindLines {
    const char* suffix;
    int per;
    std::function<std::string()> head;
    std::function<std::string(int)> repeat;
};

std::string CgKeys(int i) { return "#RNG = " + N(i) + ", 0, 0, 0, 8, 8\r\n#POS = " + N(i) + ", " + N(i % 600) + ", 7\r\n"; }

std::string StringCell(int i)
{
    return "#TFC = " + N(200 + i) + "\r\n$STT = \"A\"\r\n#STP = " + N(i) + ", " + N(i % 600) + ", " + N(i % 400) +
           "\r\n#POS = 0, " + N(i % 600) + ", 0\r\n";
}

const std::string kWindowHead = std::string(kSmallPictures) + "#ALL = 0, 0\r\n#TXA = 0, 0, 640, 480\r\n#TFC = 0, 1\r\n";

const KindLines kKinds[] = {
    {"qan", 2, [] { return std::string(kSmallPictures); }, CgKeys},
    {"qbt", 4, [] { return std::string(kSmallPictures); },
     [](int i) {
         return "#BFC = " + N(i) + "\r\n#BPS = " + N(i) + ", " + N(i % 600) + ", " + N(i % 400) + "\r\n#BAB = " + N(i) +
                ", 40, 20\r\n#BNP = " + N(i) + ", 0, 0, 1, 2\r\n";
     }},
    {"qtx", 4, [] { return kWindowHead; }, StringCell},
    {"qpb", 4, [] { return std::string(kSmallPictures) + "#ALL = 0, 0\r\n#ALL = 1, 1\r\n"; },
     [](int i) {
         return "#PBD = 0, 1, 100, 0, 10, 0, 8, 0, 0, 0\r\n#PBA = " + N(i) + ", -1, 0, 0, 0, 0\r\n#POS = 0, " +
                N(i % 600) + ", 0\r\n#SFT = 0, 2, " + N(i % 600) + ", 0\r\n";
     }},
    {"qdg", 4, [] { return kWindowHead; }, StringCell},
    {"qst", 4, [] { return std::string(); },
     [](int i) {
         return "$STT = \"A\"\r\n#STP = " + N(i) + ", 0, 0\r\n#STP = " + N(i) + ", " + N(i % 600) + ", " + N(i % 400) +
                "\r\n#STH = -1\r\n";
     }},
    {"qct", 5, [] { return std::string(kSmallPictures); },
     [](int i) {
         return "$NMF = \"X2D0\"\r\n#NMD = " + N(i) + ", 8, 0, 7, 0, -1, -1\r\n#NMM = " + N(i) +
                ", -1, -1, -1, -1, -1, -1\r\n#NMX = " + N(i) + ", " + N(i) + ", 6, 0, 0\r\n#NMC = " + N(i) + ", " +
                N(i % 600) + ", " + N(i % 400) + ", 1\r\n";
     }},
    {"qsv", 2,
     [] {
         std::string text = kSmallPictures;
         for (const std::string& line : SavePageLines(3, 3, 2))
             text += line + "\r\n";
         return text;
     },
     CgKeys},
    {"qmb", 2, [] { return std::string(kSmallPictures); }, CgKeys},
    {"qcm", 1, [] { return std::string("$CMG = \"<64*48:FF0000>\", \"<64*48:FFFFFF>\"\r\n#CMO = 0, 0, -1, -1, 1\r\n"); },
     [](int) { return std::string("#CMC = 0\r\n"); }},
};

// The engine name of the kind's file of the given lines (written once).
std::string FileOf(const KindLines& kind, int lines)
{
    // Appended one by one: GCC 12 warns falsely of a literal joined to a temporary.
    std::string name = N(lines);
    name.insert(0, 1, 'd').append(".").append(kind.suffix);
    static std::vector<std::string> written;
    if (std::find(written.begin(), written.end(), name) == written.end()) {
        std::string text = kind.head();
        for (int i = 0; i < lines / kind.per; ++i)
            text += kind.repeat(i);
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
    const KindLines& kind = kKinds[kindIndex];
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
    const KindLines& kind = kKinds[kindIndex];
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
