/*
 * Draws code page 932 text as an 8-bit coverage mask with FreeType, for a face found by MatchFace
 * and opened once by OpenFace. Create fixes the metrics in font units. Layout turns text into
 * glyph indexes and 1x pixel advances, which Measure sums and Draw scales. Draw fills the cell
 * black, renders each outline, merges coverage into each pixel's low byte and adds underline and
 * strike-out. Sizes make the face's ascent plus descent span request.size pixels at 1x.
 */
#include "platform/fonts/GlyphFont.h"

#include "platform/fonts/FaceMatch.h"
#include "platform/fonts/FontFaces.h"
#include "platform/text/Cp932CodePoints.h"

#include FT_OUTLINE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <vector>

namespace {

constexpr double kItalicShear = 0.21;
constexpr int kMaxScale = 4;

// Rounded a * b / c for non-negative a, b and positive c.
std::int64_t MulDivRound(std::int64_t a, std::int64_t b, std::int64_t c)
{
    // Adding c before dividing by 2c rounds halves up: a = 5, b = 3, c = 2 gives (30 + 2) / 4 = 8
    // for 7.5.
    return (a * b * 2 + c) / (c * 2);
}

int ClampToInt(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

} // namespace

struct GlyphFont::Impl {
    GlyphFontRequest request;
    FaceFile file;
    FT_Face face = nullptr;
    std::int64_t cellUnits = 0;     // ascent + descent in font units
    std::int64_t ascentUnits = 0;
    int boldExtra = 0;              // advance widening of a bold letter at 1x, pixels

    // Pixels at scale s of a length in font units, rounded.
    std::int64_t UnitsToPixels(std::int64_t units, int s) const
    {
        // Rounding the magnitude and then restoring the sign makes negative lengths round like
        // positive ones. With request.size 16 and cellUnits 1000, 880 units give (880·16·2 + 1000)
        // / 2000 = 14 pixels, and −880 gives −14.
        const std::int64_t sign = units < 0 ? -1 : 1;
        return sign * MulDivRound(units * sign, std::int64_t{request.size} * s, cellUnits);
    }

    // Glyph indexes and 1x advances of the text. Call with FontLock() held.
    void Layout(std::string_view text, std::vector<FT_UInt>& glyphs, std::vector<int>& advances) const
    {
        std::vector<char32_t> points;
        DecodeCp932(text, points);
        glyphs.clear();
        advances.clear();
        for (char32_t cp : points) {
            // Advances are read unscaled, so they do not depend on the size the last Draw set on
            // the shared face; a failed read counts as zero width.
            const FT_UInt glyph = FT_Get_Char_Index(face, cp);
            FT_Fixed units = 0;
            if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &units) != 0)
                units = 0;
            glyphs.push_back(glyph);
            advances.push_back(ClampToInt(UnitsToPixels(units, 1) + (request.bold ? boldExtra : 0)));
        }
    }

    void DrawLine(const GlyphTarget& target, int top, int thickness, int width, int cellHeight) const
    {
        // The thickness is kept between 1 and the cell height, and the top is moved so the whole
        // line stays inside the cell; the target's size then clips it again.
        thickness = std::max(1, std::min(thickness, cellHeight));
        top = std::clamp(top, 0, cellHeight - thickness);
        const int right = std::min(width, target.width);
        const int bottom = std::min(top + thickness, target.height);
        for (int y = top; y < bottom; ++y) {
            std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
            for (int x = 0; x < right; ++x)
                row[x] = 0xFF;
        }
    }
};

GlyphFont::GlyphFont(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}
GlyphFont::~GlyphFont() = default;

std::unique_ptr<GlyphFont> GlyphFont::Create(const GlyphFontRequest& request)
{
    if (request.size <= 0)
        return nullptr;
    auto file = MatchFace(request.faceName);
    if (!file)
        return nullptr;
    auto lock = FontLock();
    FT_Face face = OpenFace(file->path, file->index);
    if (!face)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->request = request;
    impl->file = std::move(*file);
    impl->face = face;
    impl->ascentUnits = face->ascender;
    impl->cellUnits = std::int64_t{face->ascender} - face->descender;
    // boldExtra is size / 24 rounded half up and at least 1: size 16 gives 1, size 36 gives 2.
    // cellUnits is positive here, because OpenFace refuses faces without a positive ascent minus
    // descent.
    impl->boldExtra = std::max(1, (request.size + 12) / 24);
    return std::unique_ptr<GlyphFont>(new GlyphFont(std::move(impl)));
}

const std::string& GlyphFont::FamilyName() const
{
    return m_Impl->file.family;
}

void GlyphFont::Measure(std::string_view text, int& width, int& height) const
{
    std::vector<FT_UInt> glyphs;
    std::vector<int> advances;
    {
        auto lock = FontLock();
        m_Impl->Layout(text, glyphs, advances);
    }
    std::int64_t sum = 0;
    for (int a : advances)
        sum += a;
    width = ClampToInt(sum);
    // The height is always the request size and the width the sum of 1x advances, so Draw at scale
    // s covers s times this box.
    height = m_Impl->request.size;
}

void GlyphFont::Draw(std::string_view text, int scale, const GlyphTarget& target) const
{
    const Impl& f = *m_Impl;
    // Only scales 1, 2 and 4 are drawn; any other value, such as 3, draws at 1.
    const int s = (scale == 2 || scale == kMaxScale) ? scale : 1;
    if (!target.pixels || target.width <= 0 || target.height <= 0)
        return;

    // The lock is held to the end because the char size set below is stored on the face, which
    // every font of the same file shares.
    auto lock = FontLock();
    std::vector<FT_UInt> glyphs;
    std::vector<int> advances;
    f.Layout(text, glyphs, advances);
    std::int64_t width1x = 0;
    for (int a : advances)
        width1x += a;
    const int cellWidth = ClampToInt(width1x * s);
    const int cellHeight = ClampToInt(std::int64_t{f.request.size} * s);

    // Opaque black background over the cell.
    const int fillRight = std::min(cellWidth, target.width);
    const int clipBottom = std::min(cellHeight, target.height);
    for (int y = 0; y < clipBottom; ++y)
        std::fill_n(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch, std::max(0, fillRight), 0u);

    // This is the em size, in 26.6 units, that makes ascent plus descent span size · s pixels; at
    // 72 dpi points equal pixels. Size 16, scale 2 and units_per_EM equal to cellUnits give 64·32
    // = 2048, a 32-pixel em.
    const std::int64_t ppem26 = MulDivRound(std::int64_t{64} * s * f.request.size, f.face->units_per_EM, f.cellUnits);
    if (FT_Set_Char_Size(f.face, 0, static_cast<FT_F26Dot6>(ppem26), 72, 72) != 0)
        return;
    // The 1x baseline scaled, so letters drawn at every scale sit on the same line.
    const int baseline = ClampToInt(f.UnitsToPixels(f.ascentUnits, 1) * s);
    const int descent = cellHeight - baseline;
    // In 26.6 units this is size / 24 pixels for each scale step: size 24 at scale 2 emboldens by
    // 2 pixels, close to the boldExtra · s that widens the advance.
    const FT_Pos boldStrength = static_cast<FT_Pos>(std::int64_t{64} * s * f.request.size / 24);

    std::int64_t pen = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::int64_t origin = pen;
        pen += std::int64_t{advances[i]} * s;
        // Drawing stops at the first glyph that starts at or past the target's right edge.
        if (origin >= target.width)
            break;
        if (FT_Load_Glyph(f.face, glyphs[i], FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            continue;
        FT_GlyphSlot slot = f.face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
            continue;
        if (f.request.bold) {
            FT_Outline_EmboldenXY(&slot->outline, boldStrength, boldStrength);
            FT_Outline_Translate(&slot->outline, boldStrength / 2, 0);
        }
        if (f.request.italic) {
            // Leans about the cell's bottom, so the letter only moves right.
            FT_Matrix shear{0x10000, static_cast<FT_Fixed>(kItalicShear * 0x10000), 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
            // Example: a descent of 4 pixels shifts the letter by 0.21 · 64 · 4, truncated to 53
            // units of 26.6, about 0.84 pixel.
            FT_Outline_Translate(&slot->outline, static_cast<FT_Pos>(kItalicShear * 64 * descent), 0);
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            continue;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !bitmap.buffer)
            continue;
        const int pitch = bitmap.pitch;
        // With a negative pitch the rows are stored bottom-up, so firstRow is the top row either
        // way, and adding pitch always steps down one row.
        const unsigned char* firstRow =
            pitch >= 0 ? bitmap.buffer : bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.rows - 1) * -pitch;
        const std::int64_t left = origin + slot->bitmap_left;
        const std::int64_t top = std::int64_t{baseline} - slot->bitmap_top;
        // The bitmap's columns that land inside the target, found once for every row.
        const std::int64_t firstColumn = std::max<std::int64_t>(0, -left);
        const std::int64_t endColumn = std::min<std::int64_t>(bitmap.width, std::int64_t{target.width} - left);
        if (firstColumn >= endColumn)
            continue;
        for (unsigned r = 0; r < bitmap.rows; ++r) {
            const std::int64_t y = top + r;
            if (y < 0 || y >= clipBottom)
                continue;
            const unsigned char* src = firstRow + static_cast<std::ptrdiff_t>(r) * pitch + firstColumn;
            std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + (left + firstColumn);
            for (std::ptrdiff_t c = 0; c < endColumn - firstColumn; ++c) {
                const std::uint32_t coverage = src[c];
                const std::uint32_t old = row[c];
                // Overlapping letters merge by taking the larger coverage, never a sum, and
                // zero-coverage pixels keep their old value.
                row[c] = coverage == 0 ? old : std::max(old & 0xFF, coverage);
            }
        }
    }

    if (f.request.underline || f.request.strikeOut) {
        // Null when the face has no OS/2 table; strike-out then falls back to a third of the
        // ascent and the underline thickness.
        const TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_OS2));
        if (f.request.underline) {
            // The underline position is the centre of the stroke, below the baseline.
            const int thickness = ClampToInt(f.UnitsToPixels(f.face->underline_thickness, s));
            // FreeType gives the underline position as negative below the baseline, so subtracting
            // it moves the centre down.
            const int centre = baseline - ClampToInt(f.UnitsToPixels(f.face->underline_position, s));
            f.DrawLine(target, centre - std::max(1, thickness) / 2, thickness, cellWidth, cellHeight);
        }
        if (f.request.strikeOut) {
            // The strike-out position is the top of the stroke above the baseline.
            std::int64_t position = os2 ? os2->yStrikeoutPosition : f.ascentUnits / 3;
            std::int64_t size = os2 ? os2->yStrikeoutSize : f.face->underline_thickness;
            const int thickness = ClampToInt(f.UnitsToPixels(size, s));
            f.DrawLine(target, baseline - ClampToInt(f.UnitsToPixels(position, s)), thickness, cellWidth, cellHeight);
        }
    }
}
