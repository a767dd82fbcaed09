// The image fonts of the font manager: ".qft" files whose CG keys cut the glyph pictures and
// whose "$FTL", "#FTG" and "#FTP" keys map characters to pictures and widths.
#include "text/fonts/QQftFile.h"

#include <algorithm>
#include <limits>

#include "foundation/paths/FilePaths.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/types/SaturatedInt.h"
#include "graphics/surface/DIBSurface32.h"
#include "layers/cells/QCellControl.h"
#include "layers/cg/CgDefinition.h"
#include "platform/text/Cp932LeadByte.h"
#include "script/file/QScriptFile.h"
#include "text/style/QLetterStyle.h"

namespace {

std::int32_t Whole(QFixed value)
{
    return SaturateToInt(value / kFixedOne);
}

struct FontEntry {
    std::string text;
    std::int32_t picture = -1;
    std::int32_t width = -1;
};

// The i-th value of a number key into each entry in turn; values beyond the entries are ignored.
template <class Field>
void ReadEntryNumbers(QScriptFile& file, const char* key, std::vector<FontEntry>& entries, Field field)
{
    file.SelectKey(key);
    QFixed value = 0;
    for (FontEntry& entry : entries) {
        if (!file.NextNumber(value, kFixedNone))
            break;
        entry.*field = Whole(value);
    }
}

} // namespace

bool QQftFile::AddLoad(const std::string& fileName)
{
    if (GetLowerExtension(fileName) != "qft") {
        g_ErrorLog.Printf("QQftFile::AddLoad()");
        return false;
    }
    QScriptFile file;
    if (!file.Load(fileName, -1))
        return false;
    auto control = std::make_unique<QCellControl>();
    LoadCgDefinition(file, *control, 0);

    QGlyphTable table;
    QFixed value = 0;
    file.GetNumber("#FTT", value, 0);
    table.Type = Whole(value);
    file.GetNumber("#FSF", value, 0);
    table.Fallback = Whole(value);
    std::vector<FontEntry> entries;
    file.SelectKey("$FTL");
    std::string text;
    while (file.NextString(text, {}))
        entries.push_back({text});
    ReadEntryNumbers(file, "#FTG", entries, &FontEntry::picture);
    ReadEntryNumbers(file, "#FTP", entries, &FontEntry::width);
    // An empty character keeps its place in the lists but is not filed.
    for (const FontEntry& entry : entries) {
        if (!entry.text.empty())
            table.AddGlyph(entry.text, entry.picture, entry.width);
    }
    m_ImageFonts.push_back(std::move(control));
    m_GlyphTables.push_back(std::move(table));
    return true;
}

bool QQftFile::FindImageGlyph(const QLetterStyle& style, ImageGlyph& glyph) const
{
    if (style.Font < 2 || static_cast<std::size_t>(style.Font - 2) >= m_GlyphTables.size() || style.Text.empty())
        return false;
    const auto index = static_cast<std::size_t>(style.Font - 2);
    std::int32_t picture = -1;
    std::int32_t width = -1;
    if (!m_GlyphTables[index].FindGlyph(style.Text, picture, width))
        return false;
    // A picture the font does not have is no glyph: the letter takes the system font.
    if (picture < 0 || picture >= m_ImageFonts[index]->GetCgCount())
        return false;
    glyph.control = m_ImageFonts[index].get();
    glyph.table = &m_GlyphTables[index];
    glyph.picture = picture;
    glyph.width = width;
    glyph.doubleByte = Cp932CharLength(style.Text, 0) == 2;
    return true;
}

std::int32_t QQftFile::ImageGlyph::CellWidth(std::int64_t size) const
{
    if (width >= 0)
        return SaturateToInt(size * width / 1000);
    return SaturateToInt(doubleByte ? size : size / 2);
}
