/*
 * Renders a run of letters with FreeType into a page of one coverage byte per pixel, with glyphs
 * unhinted and bold ones emboldened on the outline. The constructor opens the matched face and
 * sizes the cell, line and page from the scale. RenderPage then caches each distinct (code, bold)
 * bitmap and lays the letters along a pen, merging coverage by maximum. Without a face the page
 * stays empty and RenderPage does nothing.
 */
#include "platform/reference/FreeTypeReferencePage.h"

#include "platform/fonts/FaceMatch.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// Offsets of the bitmap from the pen (left) and from the baseline (top, counted upward), the
// bitmap's size, and the advance in whole pixels. Coverage is packed width bytes per row. A load
// or render failure leaves every field at zero, so the letter takes no space.
struct Glyph {
    int left = 0, top = 0, width = 0, rows = 0, advance = 0;
    std::vector<std::uint8_t> coverage;
};

} // namespace

struct CFreeTypeReferencePage::State {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int cell = 0;
    int width = 0;
    int rows = 0;
    int ascent = 0;
    FT_Pos embolden = 0;
    std::vector<std::uint8_t> page;
    std::unordered_map<std::uint32_t, Glyph> cache;

    const Glyph& GlyphOf(const ReferenceLetter& letter);
};

CFreeTypeReferencePage::CFreeTypeReferencePage(const char* family, int scale) : m_State(std::make_unique<State>())
{
    State& s = *m_State;
    const std::optional<FaceFile> file = MatchFace(family);
    if (!file || FT_Init_FreeType(&s.library) != 0)
        return;
    if (FT_New_Face(s.library, file->path.c_str(), file->index, &s.face) != 0) {
        s.face = nullptr;
        return;
    }
    // The size is chosen so the ascender-to-descender span, not the em, fills the cell. With scale
    // 1, 1000 units per em and a span of 1200, it is 64*28*1000/1200 = 1493 in 26.6 units, about
    // 23.3 pixels at 72 dpi.
    const long cellUnits = s.face->ascender - s.face->descender;
    FT_Set_Char_Size(s.face, 0, 64L * 28 * scale * s.face->units_per_EM / cellUnits, 72, 72);
    s.cell = 28 * scale;
    s.width = 600 * scale;
    // The baseline's distance below a line's top, in pixels of the same scaling.
    s.ascent = static_cast<int>(28L * scale * s.face->ascender / cellUnits);
    s.page.resize(static_cast<std::size_t>(s.width) * s.cell * 12);  // ten lines and a margin
    // For scale 1: 600 wide by 336 rows.
    s.rows = static_cast<int>(s.page.size() / static_cast<std::size_t>(s.width));
    // In 26.6 units: 64*28/24 = 74 for scale 1, just over one pixel.
    s.embolden = 64L * scale * 28 / 24;
}

CFreeTypeReferencePage::~CFreeTypeReferencePage()
{
    if (m_State->face)
        FT_Done_Face(m_State->face);
    if (m_State->library)
        FT_Done_FreeType(m_State->library);
}

bool CFreeTypeReferencePage::IsOpen() const { return m_State->face != nullptr; }

const std::vector<std::uint8_t>& CFreeTypeReferencePage::Page() const { return m_State->page; }

const Glyph& CFreeTypeReferencePage::State::GlyphOf(const ReferenceLetter& letter)
{
    // The code is shifted up one bit with bold in the low bit, so a letter and its bold form are
    // cached apart: 'A' (65) in bold gives 131.
    const std::uint32_t key = static_cast<std::uint32_t>(letter.code) << 1 | (letter.bold ? 1 : 0);
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    Glyph glyph;
    // NO_BITMAP forces the outline so that emboldening can act on it. A failed load still caches
    // its empty glyph, so it is not tried again.
    if (FT_Load_Char(face, letter.code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        FT_GlyphSlot slot = face->glyph;
        if (letter.bold)
            FT_Outline_EmboldenXY(&slot->outline, embolden, embolden);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& b = slot->bitmap;
            glyph = {slot->bitmap_left, slot->bitmap_top, static_cast<int>(b.width), static_cast<int>(b.rows),
                     static_cast<int>(slot->advance.x >> 6), {}};
            glyph.coverage.resize(static_cast<std::size_t>(b.width) * b.rows);
            // Copied row by row because the bitmap's pitch need not equal its width.
            for (unsigned r = 0; r < b.rows; ++r)
                std::memcpy(&glyph.coverage[static_cast<std::size_t>(r) * b.width],
                            b.buffer + static_cast<std::ptrdiff_t>(r) * b.pitch, b.width);
        }
    }
    return cache.emplace(key, std::move(glyph)).first->second;
}

void CFreeTypeReferencePage::RenderPage(std::span<const ReferenceLetter> letters)
{
    State& s = *m_State;
    if (!s.face)
        return;
    // Each call renders every distinct letter anew. The page itself is not cleared, so earlier
    // coverage stays under the new.
    s.cache.clear();
    int penX = 0;
    int penY = 0;
    for (const ReferenceLetter& letter : letters) {
        const Glyph& g = s.GlyphOf(letter);
        if (penX + g.advance > s.width) {
            penX = 0;
            // Lines wrap back to the top. With scale 1, rows - cell is 308, so the pen lines are
            // 0, 28, ... 280, then (280 + 28) % 308 = 0.
            penY = (penY + s.cell) % (s.rows - s.cell);
        }
        for (int r = 0; r < g.rows; ++r) {
            const int y = penY + s.ascent - g.top + r;
            const int x = penX + g.left;
            // A row falling outside the page, or crossing either side of it, is skipped whole.
            if (y < 0 || y >= s.rows || x < 0 || x + g.width > s.width)
                continue;
            std::uint8_t* row = &s.page[static_cast<std::size_t>(y) * s.width + x];
            const std::uint8_t* src = &g.coverage[static_cast<std::size_t>(r) * g.width];
            for (int c = 0; c < g.width; ++c)
                row[c] = std::max(row[c], src[c]);
        }
        penX += g.advance;
    }
}
