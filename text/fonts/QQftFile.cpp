/*
 * Serves each letter request with an image-font glyph found through FindImageGlyph when there is
 * one; otherwise it uses a cached system GlyphFont of the face GetFaceName picks. System text is
 * measured and drawn only up to its first line feed. The constructor installs this object as the
 * global manager and remembers the one it replaces. The destructor puts that one back only if this
 * object is still the one installed.
 */
#include "text/fonts/QQftFile.h"

#include <algorithm>

#include "graphics/surface/DIBSurface32.h"
#include "layers/cells/QCellControl.h"
#include "text/style/QLetterStyle.h"

namespace {

QQftFile* g_FontManager = nullptr;

// SystemFont keeps at most this many fonts and drops the least recently used one.
constexpr std::size_t kFontCacheSize = 16;

// Indexed by font number 0 and 1, and also by an image font's Fallback value.
const char* const kSystemFaces[2] = {"ＭＳ ゴシック", "ＭＳ 明朝"};

// The text up to its first line feed.
std::string_view FirstLine(std::string_view text)
{
    // find returns npos when there is no line feed, so substr then keeps the whole text.
    return text.substr(0, text.find('\n'));
}

bool SameRequest(const GlyphFontRequest& a, const GlyphFontRequest& b)
{
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           a.strikeOut == b.strikeOut && a.faceName == b.faceName;
}

} // namespace

QQftFile::QQftFile() : m_PlayerFace(kSystemFaces[0]), m_Previous(g_FontManager)
{
    g_FontManager = this;
}

QQftFile::~QQftFile()
{
    while (!m_ImageFonts.empty())
        m_ImageFonts.pop_back();   // the last font first
    if (g_FontManager == this)
        g_FontManager = m_Previous;
}

QQftFile* QQftFile::Get()
{
    return g_FontManager;
}

int QQftFile::QualityScale(std::int32_t quality)
{
    // Quality 0 or below gives 1, quality 1 gives 2, and anything higher gives 4; for example,
    // quality 3 scales by 4.
    return quality <= 0 ? 1 : quality == 1 ? 2 : 4;
}

void QQftFile::SetPlayerFace(const std::string& face)
{
    m_PlayerFace = face.empty() ? std::string(kSystemFaces[0]) : face;
}

std::string QQftFile::GetFaceName(std::int32_t font) const
{
    if (font == 0 || font == 1)
        return kSystemFaces[font];
    // An image font takes the face of its fallback. Any other fallback, font number -1 and an
    // unknown font number all use the player's face.
    if (font >= 2 && static_cast<std::size_t>(font - 2) < m_GlyphTables.size()) {
        const std::int32_t fallback = m_GlyphTables[static_cast<std::size_t>(font - 2)].Fallback;
        return (fallback == 0 || fallback == 1) ? kSystemFaces[fallback] : m_PlayerFace;
    }
    return m_PlayerFace;
}

GlyphFont* QQftFile::SystemFont(const QLetterStyle& style)
{
    GlyphFontRequest request{GetFaceName(style.Font), style.Size, style.Bold, style.Italic, style.Underline,
                       style.StrikeOut};
    for (auto it = m_FontCache.begin(); it != m_FontCache.end(); ++it) {
        if (SameRequest(it->request, request)) {
            // splice moves the hit to the front without copying it, which keeps the list in
            // most-recently-used order. The returned pointer belongs to the cache and lives until
            // that font is evicted.
            m_FontCache.splice(m_FontCache.begin(), m_FontCache, it);
            return m_FontCache.front().font.get();
        }
    }
    auto font = GlyphFont::Create(request);
    // A font that cannot be made is not cached, so the next call tries to make it again.
    if (!font)
        return nullptr;
    m_FontCache.push_front({std::move(request), std::move(font)});
    if (m_FontCache.size() > kFontCacheSize)
        m_FontCache.pop_back();
    return m_FontCache.front().font.get();
}

void QQftFile::MeasureSystemText(std::int32_t& width, std::int32_t& height, const QLetterStyle& style)
{
    width = 0;
    height = 0;
    const std::string_view text = FirstLine(style.Text);
    if (text.empty())
        return;
    GlyphFont* font = SystemFont(style);
    if (!font)
        return;
    font->Measure(text, width, height);
    if (style.Italic)
        width = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{width} + style.Size / 4, INT32_MAX));
}

const QGlyphTable* QQftFile::GetGlyphTable(int font) const
{
    if (font < 2 || static_cast<std::size_t>(font - 2) >= m_GlyphTables.size())
        return nullptr;
    return &m_GlyphTables[static_cast<std::size_t>(font - 2)];
}

void QQftFile::GetMetrics(std::int32_t& width, std::int32_t& height, std::int32_t& type, const QLetterStyle& style)
{
    ImageGlyph glyph;
    if (!FindImageGlyph(style, glyph)) {
        type = -1;
        MeasureSystemText(width, height, style);
        return;
    }
    type = glyph.table->Type;
    if (type == 1) {
        glyph.control->GetCgSize(glyph.picture, &width, &height);
        return;
    }
    // A mask font's cell is the letter size high; a picture font instead reports its picture's own
    // size above.
    height = style.Size;
    width = glyph.CellWidth(style.Size);
}

void QQftFile::DrawGlyph(CDIBSurface32& surface, const QLetterStyle& style)
{
    const std::string_view text = FirstLine(style.Text);
    if (text.empty())
        return;
    // The scale multiplies the letter size for the image cell: quality 1 and size 24 give a
    // 48-pixel-high cell, and a full-width glyph 48 pixels wide.
    const std::int64_t scale = QualityScale(style.Quality);
    ImageGlyph glyph;
    if (FindImageGlyph(style, glyph)) {
        // The glyph's picture stretched to its cell at the quality scale.
        const int size[2] = {glyph.CellWidth(scale * style.Size),
                             static_cast<int>(std::min<std::int64_t>(scale * style.Size, INT32_MAX))};
        glyph.control->DrawCgTo(glyph.picture, surface, 0, 0, size);
        return;
    }
    CSurfaceDC* dc = surface.GetImpl()->GetDC();
    GlyphFont* font = SystemFont(style);
    if (!dc || !font)
        return;
    font->Draw(text, QualityScale(style.Quality),
               GlyphTarget{dc->GetPixels(), dc->GetWidth(), dc->GetHeight(), dc->GetWidth()});
}

void QQftFile::DrawPictureGlyph(CDIBSurface32& surface, const QLetterStyle& style, int x, int y)
{
    ImageGlyph glyph;
    if (FindImageGlyph(style, glyph))
        glyph.control->DrawCgTo(glyph.picture, surface, x, y, nullptr);
}
