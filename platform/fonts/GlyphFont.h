#pragma once
// System fonts for letters: a face chosen by the name a game gives, sized so that its
// ascent plus descent is the letter size, measured and drawn as a blue-on-black coverage
// picture. Smoothing is the caller's: it draws at 2x or 4x and averages.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct GlyphFontRequest {
    std::string faceName;    // CP932 bytes ("ＭＳ ゴシック", "ＭＳ Ｐ明朝", any installed family)
    int size = 0;            // letter size in pixels: the cell height (ascent + descent)
    bool bold = false;       // emboldened by about size / 24, advance widened as much
    bool italic = false;     // sheared by 0.21, advance unchanged
    bool underline = false;
    bool strikeOut = false;
};

// Pixels 0xAARRGGBB, rows top-down; pitch in pixels.
struct GlyphTarget {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

class GlyphFont {
public:
    // Null when the size is not positive or no face can be opened (not even IPAGothic).
    static std::unique_ptr<GlyphFont> Create(const GlyphFontRequest& request);
    ~GlyphFont();
    GlyphFont(const GlyphFont&) = delete;
    GlyphFont& operator=(const GlyphFont&) = delete;

    // The extent of a CP932 text at 1x: width = the sum of the letters' advances (no
    // kerning), height = the letter size. Bytes that are no CP932 character are skipped.
    void Measure(std::string_view text, int& width, int& height) const;

    // Draws the text at scale 1, 2 or 4 (other values draw at 1): the cell, scale x the
    // measured extent, is filled with black (0) and each letter's coverage (0-255) is
    // written into the blue byte, the other bytes staying 0. The cell's top is row 0 and
    // the baseline lies at the ascent; advances are exactly scale x those of Measure.
    // Ink is kept to the cell's rows and to the target; an italic letter leans right by
    // at most 0.21 x the cell height.
    void Draw(std::string_view text, int scale, const GlyphTarget& target) const;

    // The family that was found, UTF-8 ("IPAGothic" ...).
    const std::string& FamilyName() const;

private:
    struct Impl;
    explicit GlyphFont(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_Impl;
};
