#pragma once
// The font manager: the two system fonts ("ＭＳ ゴシック" 0, "ＭＳ 明朝" 1), the player's
// face (-1) and the image fonts of the project (2 and up). It measures one letter, draws
// one letter's coverage into a work surface at the quality scale, and draws picture glyphs.
// One exists between the game system's Init and Term; it installs itself while it lives.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/fonts/GlyphFont.h"
#include "text/fonts/QGlyphTable.h"

class CDIBSurface32;
class QCellControl;
struct QLetterStyle;

class QQftFile {
public:
    QQftFile();
    ~QQftFile();
    QQftFile(const QQftFile&) = delete;
    QQftFile& operator=(const QQftFile&) = delete;

    // The installed font manager; null when none lives.
    static QQftFile* Get();

    // Loads a ".qft" file as the next image font (number 2 + its place); false, with nothing
    // added, for another extension (reported) or a file that cannot be loaded.
    bool AddLoad(const std::string& fileName);
    int GetImageFontCount() const { return static_cast<int>(m_GlyphTables.size()); }
    const QGlyphTable* GetGlyphTable(int font) const;

    // Width and height of the first character of the style's text with an image-font
    // glyph, type = that font's type; else the system text's size and type -1.
    void GetMetrics(std::int32_t& width, std::int32_t& height, std::int32_t& type, const QLetterStyle& style);
    // The style's text up to its first line feed with its system font; 0 x 0 for an empty
    // text or a font that cannot be made. Italic adds a quarter of the size.
    void MeasureSystemText(std::int32_t& width, std::int32_t& height, const QLetterStyle& style);
    // The style's glyph into a work surface at (0, 0), at the quality scale (1, 2 or 4):
    // an image-font glyph stretched to its cell, else a system glyph blue on black.
    void DrawGlyph(CDIBSurface32& surface, const QLetterStyle& style);
    // The picture glyph of a picture font at (x, y), unscaled.
    void DrawPictureGlyph(CDIBSurface32& surface, const QLetterStyle& style, int x, int y);
    // The face name (CP932) for a font number.
    std::string GetFaceName(std::int32_t font) const;

    // The face the player chose (System.TextFont); empty keeps "ＭＳ ゴシック".
    void SetPlayerFace(const std::string& face);
    const std::string& GetPlayerFace() const { return m_PlayerFace; }

    // Scale of a quality: 1, 2 or 4.
    static int QualityScale(std::int32_t quality);

private:
    // The image-font glyph of the first character of a style's text.
    struct ImageGlyph {
        const QCellControl* control = nullptr;
        const QGlyphTable* table = nullptr;
        std::int32_t picture = -1;
        std::int32_t width = -1;     // thousandths of the size; < 0 full or half size
        bool doubleByte = false;
        // The glyph's width in a cell of the given height.
        std::int32_t CellWidth(std::int64_t size) const;
    };
    // False when the style names no image font, the font lacks the character, or its
    // picture is not one the font has (the letter then takes a system font).
    bool FindImageGlyph(const QLetterStyle& style, ImageGlyph& glyph) const;
    // A system font of the style's face and effects at the style's size (cached).
    GlyphFont* SystemFont(const QLetterStyle& style);

    std::vector<std::unique_ptr<QCellControl>> m_ImageFonts;
    std::vector<QGlyphTable> m_GlyphTables;
    std::string m_PlayerFace;
    struct CachedFont {
        GlyphFontRequest request;
        std::unique_ptr<GlyphFont> font;
    };
    std::list<CachedFont> m_FontCache;   // most recently used first
    QQftFile* m_Previous = nullptr;
};
