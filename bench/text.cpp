// Message text through its whole path: tags parsed, letters measured and laid out, each letter
// made a picture of a cell control (MakeTextCg, equal letters sharing one drawing) at quality
// 0, 1 and 2; and the layout of one very long page at growing sizes (linear time). Anchors:
// the glyph layer drawing one letter, and a plain FreeType program that renders the page's
// letters (same face, same pixel size at the quality's scale) into a buffer through a glyph
// cache emptied once per page.
#include "graphics/surface/DIBSurface32.h"
#include "layers/cells/QCellControl.h"
#include "platform/fonts/GlyphFont.h"
#include "platform/reference/FreeTypeReferencePage.h"
#include "platform/text/Cp932CodePoints.h"
#include "platform/text/Cp932LeadByte.h"
#include "text/block/QTextBlock.h"
#include "text/block/TextQuality.h"
#include "text/draw/MakeTextCg.h"
#include "text/draw/QTextDraw.h"
#include "text/fonts/QQftFile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// About 200 letters of a typical page: kana, kanji, punctuation, a few style tags.
std::string SamplePage()
{
    std::string page;
    for (int i = 0; i < 4; ++i) {
        page += "「今日はいい天気ですね。」<COL=\"FFE0A0\">彼女<COL=\"FFFFFF\">はそう言って、窓の外を見た。"
                "<B>空</B>は青く、遠くの山並みがくっきりと見えている。\\";
    }
    return page;
}

struct TextSystem {
    QQftFile fonts;
    QTextDraw draw;
    QTextBlock block;
    TextSystem() { block.SetArea(0, 0, 600, 200, false); }
};

// One letter of the glyph layer at 1x: the FreeType work alone.
void BM_Anchor_GlyphLayerLetter(benchmark::State& state)
{
    auto font = GlyphFont::Create({"ＭＳ ゴシック", 28});
    std::vector<std::uint32_t> pixels(40 * 40);
    const char* letters[] = {"今", "日", "天", "気", "見"};
    int i = 0;
    for (auto _ : state) {
        font->Draw(letters[i++ % 5], 1, {pixels.data(), 40, 40, 40});
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Anchor_GlyphLayerLetter);

// The letters of the page as a plain program sees them: code point and weight.
std::vector<ReferenceLetter> PageLetters()
{
    TextSystem text;
    text.block.SetText(SamplePage(), false, false);
    std::vector<ReferenceLetter> letters;
    for (const QTextSegment& s : text.block.GetSegments()) {
        if (s.Kind != kSegmentLetter)
            continue;
        std::vector<char32_t> codes;
        DecodeCp932(s.Style.Text, codes);
        for (char32_t c : codes)
            letters.push_back({c, s.Style.Bold});
    }
    return letters;
}

// Anchor: the page's letters rendered with FreeType alone at size 28 x the quality's scale
// (the pixel size the engine draws at: ascent plus descent is the letter size), each distinct
// letter once per page (a glyph cache emptied per page), every letter's coverage copied into
// an 8-bit page buffer along a pen that wraps at the text area's width.
void BM_Anchor_FreeTypePage(benchmark::State& state)
{
    const int scale = state.range(0) == 0 ? 1 : state.range(0) == 1 ? 2 : 4;
    const std::vector<ReferenceLetter> letters = PageLetters();
    CFreeTypeReferencePage page("IPAGothic", scale);
    if (!page.IsOpen()) {
        state.SkipWithError("IPAGothic did not open");
        return;
    }
    for (auto _ : state) {
        page.RenderPage(letters);
        benchmark::DoNotOptimize(page.Page().data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(letters.size()));
}
BENCHMARK(BM_Anchor_FreeTypePage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Parse and lay out one page (letters measured through the font manager, not drawn).
void BM_ParseAndLayoutPage(benchmark::State& state)
{
    TextSystem text;
    const std::string page = SamplePage();
    std::size_t letters = 0;
    for (auto _ : state) {
        text.block.Reset();
        text.block.SetText(page, false, false);
        letters = text.block.GetSegments().size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * letters));
}
BENCHMARK(BM_ParseAndLayoutPage)->Unit(benchmark::kMicrosecond);

// The whole path: parse, layout, and every letter made a picture of a fresh cell control, as
// a window does for a page (equal letters of the page share one drawing).
void BM_WholePage(benchmark::State& state)
{
    TextSystem text;
    SetProjectTextQuality(static_cast<std::int32_t>(state.range(0)));
    const std::string page = SamplePage();
    std::int64_t letters = 0;
    for (auto _ : state) {
        QCellControl cells;
        text.block.Reset();
        text.block.SetText(page, false, false);
        for (const QTextSegment& s : text.block.GetSegments()) {
            if (s.Kind != kSegmentLetter)
                continue;
            const int picture = cells.AddCgs(1, 0);
            MakeTextCg(cells, picture, s.Style);
            ++letters;
        }
    }
    state.SetItemsProcessed(letters);
    SetProjectTextQuality(1);
}
BENCHMARK(BM_WholePage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One letter measured and drawn into a new picture, round the page's double-byte letters: the
// cost of a letter that no equal letter can lend its drawing.
void BM_OneLetter(benchmark::State& state)
{
    TextSystem text;
    const std::string page = SamplePage();
    std::vector<std::string> letters;
    for (std::size_t i = 0; i < page.size(); i += Cp932CharLength(page, i)) {
        if (Cp932CharLength(page, i) == 2)
            letters.push_back(page.substr(i, 2));
    }
    QLetterStyle style;
    style.Font = 0;
    style.Quality = static_cast<std::int32_t>(state.range(0));
    std::size_t next = 0;
    for (auto _ : state) {
        style.Text = letters[next++ % letters.size()];
        std::int32_t w = 0;
        std::int32_t h = 0;
        style.Measure(w, h);
        CDIBSurface32 picture;
        picture.Create(w, h, 0);
        style.Draw(picture);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneLetter)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// One page of n bytes (no line breaks of its own) laid out: grows linearly with n.
void BM_LongPageLayout(benchmark::State& state)
{
    TextSystem text;
    std::string page;
    const std::string unit = "あいうえお、かきくけこ。<B>さしす</B>せそ";
    while (page.size() + unit.size() <= static_cast<std::size_t>(state.range(0)))
        page += unit;
    for (auto _ : state) {
        text.block.Reset();
        text.block.SetText(page, false, false);
        benchmark::DoNotOptimize(text.block.GetSegments().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongPageLayout)->RangeMultiplier(2)->Range(12500, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
