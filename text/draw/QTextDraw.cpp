/*
 * Measures and draws letter styles through a chain of text drawers. Each new drawer becomes the
 * global drawer and the letter renderer, and its destructor restores the previous ones only if it
 * is still current. Render draws the glyph at 1x, 2x or 4x into the glyph surface and averages it
 * into ARGB body and edge surfaces. It then composes edge and shadow copies, then the body, into
 * the result and blits that into the target keyed on zero. Draw places ruby pieces above the
 * letter; Measure gives the size that Draw fills. The work surfaces only grow, in 50-pixel steps.
 */
#include "text/draw/QTextDraw.h"

#include <algorithm>

#include "foundation/log/ErrorLog.h"
#include "foundation/types/SaturatedInt.h"
#include "graphics/argb/ArgbCompose.h"
#include "text/fonts/QQftFile.h"

namespace {

QTextDraw* g_TextDraw = nullptr;

constexpr int kWorkStep = 50;

// The ruby style of a letter: half the size less one (at least 1), no gradient.
QLetterStyle RubyStyle(const QLetterStyle& style)
{
    QLetterStyle small = style;
    // Size 24 gives a ruby size of 11, and sizes 1 to 4 give 1.
    small.Size = std::max(1, style.Size / 2 - 1);
    small.Gradient = false;
    small.Ruby.clear();
    return small;
}

void GlyphMetrics(const QLetterStyle& style, std::int32_t& width, std::int32_t& height, std::int32_t& type)
{
    width = 0;
    height = 0;
    // Without a font manager the metrics stay at zero and the type stays at -1.
    type = -1;
    if (QQftFile* fonts = QQftFile::Get())
        fonts->GetMetrics(width, height, type, style);
}

} // namespace

QTextDraw::QTextDraw() : m_Previous(g_TextDraw)
{
    g_TextDraw = this;
    m_PreviousRenderer = SetLetterRenderer(this);
    // Creates the work surfaces at their smallest size: width 1 rounds up to 50, so they start at
    // 50 x 50.
    CheckWorkSize(1, 1);
}

QTextDraw::~QTextDraw()
{
    // Restores the earlier renderer only if no later one replaced this one, so a newer renderer
    // stays installed.
    if (GetLetterRenderer() == this)
        SetLetterRenderer(m_PreviousRenderer);
    if (g_TextDraw == this)
        g_TextDraw = m_Previous;
}

QTextDraw* QTextDraw::Get()
{
    return g_TextDraw;
}

void QTextDraw::CheckWorkSize(int width, int height)
{
    if (m_WorkWidth >= width && m_WorkHeight >= height)
        return;
    // Rounds up to the next multiple of 50 strictly above the request: width 50 gives 100, and
    // width 120 gives 150.
    const int w = (std::max(width, 0) / kWorkStep) * kWorkStep + kWorkStep;
    const int h = (std::max(height, 0) / kWorkStep) * kWorkStep + kWorkStep;
    bool ok = true;
    auto create = [&](CDIBSurface32& surface, int cw, int ch, bool dibSection) {
        surface.GetImpl()->SetUseDIBSection(dibSection);
        if (surface.Create(cw, ch, 0) != 0) {
            g_ErrorLog.Printf("QTextDraw::CheckWorkSize");
            g_ErrorLog.WriteInt(w);
            g_ErrorLog.WriteInt(h);
            ok = false;
        }
    };
    create(m_Body, w, h, true);
    create(m_Edge, w, h, true);
    create(m_Result, w, h, false);
    // The glyph surface is four times the work size so that it can hold a glyph at the 4x quality
    // scale.
    create(m_Glyph, 4 * w, 4 * h, true);
    m_Result.GetImpl()->SetHasAlpha(true);
    // The new size is recorded only if all four surfaces were created, so a failed call tries
    // again on the next request.
    if (ok) {
        m_WorkWidth = w;
        m_WorkHeight = h;
    }
}

void QTextDraw::ExpandForEffects(const QLetterStyle& style, std::int32_t& width, std::int32_t& height)
{
    std::int64_t w = width;
    std::int64_t h = height;
    // Only positive shadow offsets grow the box; the edge adds one pixel to each dimension.
    if (style.Shadow) {
        w += std::max(style.ShadowX, 0);
        h += std::max(style.ShadowY, 0);
    }
    if (style.Edge) {
        ++w;
        ++h;
    }
    // The sums are done in 64 bits and saturated, so large offsets cannot overflow an int.
    width = SaturateToInt(w);
    height = SaturateToInt(h);
}

void QTextDraw::MeasureGlyph(const QLetterStyle& style, std::int32_t& width, std::int32_t& height)
{
    std::int32_t type = -1;
    GlyphMetrics(style, width, height, type);
    ExpandForEffects(style, width, height);
}

void QTextDraw::MeasureRuby(const QLetterStyle& style, QLetterStyle& small, std::int64_t& sum, std::int32_t& rubyHeight)
{
    small = RubyStyle(style);
    sum = 0;
    rubyHeight = 0;
    for (const std::string& ruby : style.Ruby) {
        small.Text = ruby;
        std::int32_t w = 0;
        std::int32_t h = 0;
        MeasureGlyph(small, w, h);
        sum += w;
        rubyHeight = std::max(rubyHeight, h);
    }
}

void QTextDraw::Measure(const QLetterStyle& style, std::int32_t& width, std::int32_t& height)
{
    MeasureGlyph(style, width, height);
    if (style.Ruby.empty())
        return;
    QLetterStyle small;
    std::int64_t sum = 0;
    std::int32_t rubyHeight = 0;
    MeasureRuby(style, small, sum, rubyHeight);
    // Ruby pieces sit side by side above the glyph: the width is the larger of the glyph width and
    // the ruby sum, and the tallest piece adds to the height.
    width = SaturateToInt(std::max<std::int64_t>(width, sum));
    height = SaturateToInt(std::int64_t{rubyHeight} + height);
}

void QTextDraw::Draw(const QLetterStyle& style, CDIBSurface32& target)
{
    if (style.Ruby.empty()) {
        Render(0, 0, style, target);
        return;
    }
    std::int32_t w = 0;
    std::int32_t h = 0;
    MeasureGlyph(style, w, h);
    QLetterStyle small;
    std::int64_t sum = 0;
    std::int32_t rubyHeight = 0;
    MeasureRuby(style, small, sum, rubyHeight);
    const std::int64_t n = static_cast<std::int64_t>(style.Ruby.size());
    const std::int64_t widest = std::max<std::int64_t>(w, sum);
    // A glyph 40 wide with two ruby pieces totalling 20 gives a gap of 5 and a text x of 0, with
    // the pieces at x 5 and 25. When the ruby is wider than the glyph, the glyph is centred under
    // it and the gap is 0.
    const std::int64_t gap = w >= sum ? (w - sum) / (2 * n) : 0;
    const std::int64_t textX = w < sum ? (sum - w) / 2 : 0;
    // The letter is drawn below the ruby row, rubyHeight pixels down.
    Render(SaturateToInt(textX), rubyHeight, style, target);
    for (std::int64_t i = 0; i < n; ++i) {
        small.Text = style.Ruby[static_cast<std::size_t>(i)];
        Render(SaturateToInt(i * widest / n + gap), 0, small, target);
    }
}

void QTextDraw::Render(int x, int y, const QLetterStyle& style, CDIBSurface32& target)
{
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::int32_t type = -1;
    GlyphMetrics(style, w, h, type);
    ExpandForEffects(style, w, h);
    CheckWorkSize(w, h);
    QQftFile* fonts = QQftFile::Get();
    // The font manager draws type 1 glyphs straight into the target, with no colouring or effects.
    if (type == 1) {
        if (fonts)
            fonts->DrawPictureGlyph(target, style, x, y);
        return;
    }
    // What the work surfaces hold of the box (all of it unless they could not grow).
    const int scale = QQftFile::QualityScale(style.ClampedQuality());
    const int width = std::min(w, m_WorkWidth);
    const int height = std::min(h, m_WorkHeight);
    if (width <= 0 || height <= 0)
        return;
    // A value of -1 tells the colouring that there is no gradient; any colour is non-negative in
    // 64 bits.
    const std::int64_t gradient = style.Gradient ? std::int64_t{style.GradientColor} : -1;

    const RECT box{0, 0, width, height};
    const RECT glyphBox{0, 0, width * scale, height * scale};
    // Only the box is cleared, since earlier letters may have left pixels in the larger surfaces.
    m_Body.GetImpl()->Clear(0, &box);
    m_Result.GetImpl()->Clear(0, &box);
    m_Glyph.GetImpl()->Clear(0, &glyphBox);
    if (fonts)
        fonts->DrawGlyph(m_Glyph, style);

    // A shadow with zero offset would sit under the body, so on its own it does not take the edge
    // path.
    const bool shadow = style.Shadow && (style.ShadowX != 0 || style.ShadowY != 0);
    if (shadow || style.Edge) {
        m_Edge.GetImpl()->Clear(0, &box);
        ColorGlyphEdge(scale, style, width, height, gradient);
        const int sx = style.ShadowX;
        const int sy = style.ShadowY;
        const POINT edgeOffsets[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        const POINT shadowOffsets[] = {{sx - 1, sy}, {sx + 1, sy}, {sx, sy - 1}, {sx, sy + 1}, {sx, sy}};
        if (style.Edge) {
            // The edge is the edge-coloured glyph stamped one pixel left, right, up and down.
            for (const POINT& p : edgeOffsets)
                DrawArgbOver(m_Result, m_Edge, p.x, p.y, &box);
        }
        if (style.Shadow && style.Edge) {
            // With an edge, the shadow is the edged outline moved to the shadow offset: four
            // neighbours plus the centre.
            for (const POINT& p : shadowOffsets)
                DrawArgbOver(m_Result, m_Edge, p.x, p.y, &box);
        } else if (style.Shadow) {
            DrawArgbOver(m_Result, m_Edge, sx, sy, &box);
        }
    } else {
        ColorGlyph(scale, style, width, height, gradient);
    }
    // The body goes on last, over the edge and the shadow.
    DrawArgbOver(m_Result, m_Body, 0, 0, &box);
    // Pixels that are still zero are skipped by the keyed blit, so they leave the target
    // unchanged.
    m_Result.GetImpl()->SetColorKeyValue(0);
    target.BlitKeyed(&m_Result, x, y, &box, nullptr, nullptr);
}
