#pragma once
// The text drawer: measures a letter style and draws it into a picture. The glyph is drawn
// by the font manager at 1x, 2x or 4x into a work surface, averaged into an ARGB image in the
// letter colour (or a vertical gradient), given an edge and a shadow in the edge colour and
// copied into the target. One exists between the game system's Init and Term; it is the
// letter renderer of every QLetterStyle while it lives.
#include <cstdint>

#include "graphics/surface/DIBSurface32.h"
#include "text/style/QLetterStyle.h"

class QTextDraw : public ILetterRenderer {
public:
    QTextDraw();
    ~QTextDraw() override;
    QTextDraw(const QTextDraw&) = delete;
    QTextDraw& operator=(const QTextDraw&) = delete;

    // The installed text drawer; null when none lives.
    static QTextDraw* Get();

    // Size of the style's picture: glyph, effects and ruby.
    void Measure(const QLetterStyle& style, std::int32_t& width, std::int32_t& height) override;
    // The style's picture into target at (0, 0), ruby above the letter.
    void Draw(const QLetterStyle& style, CDIBSurface32& target) override;

    // Grows the work surfaces to hold width x height (in steps of 50 pixels).
    void CheckWorkSize(int width, int height);
    // The box grown by the shadow (its positive offsets) and the edge (one pixel).
    static void ExpandForEffects(const QLetterStyle& style, std::int32_t& width, std::int32_t& height);
    // One glyph with its effects into target at (x, y).
    void Render(int x, int y, const QLetterStyle& style, CDIBSurface32& target);

    int GetWorkWidth() const { return m_WorkWidth; }
    int GetWorkHeight() const { return m_WorkHeight; }

    // Coverage of the glyph surface into the body (and edge) surface over the width x height
    // box: gradient is the gradient colour, or -1 for none. The scale is 1, 2 or 4.
    void ColorGlyph(int scale, const QLetterStyle& style, int width, int height, std::int64_t gradient);
    void ColorGlyphEdge(int scale, const QLetterStyle& style, int width, int height, std::int64_t gradient);

    CDIBSurface32& BodySurface() { return m_Body; }
    CDIBSurface32& EdgeSurface() { return m_Edge; }
    CDIBSurface32& GlyphSurface() { return m_Glyph; }
    CDIBSurface32& ResultSurface() { return m_Result; }

private:
    void MeasureGlyph(const QLetterStyle& style, std::int32_t& width, std::int32_t& height);
    void MeasureRuby(const QLetterStyle& style, QLetterStyle& small, std::int64_t& sum, std::int32_t& rubyHeight);

    int m_WorkWidth = 0;
    int m_WorkHeight = 0;
    CDIBSurface32 m_Body;
    CDIBSurface32 m_Edge;
    CDIBSurface32 m_Glyph;     // four times the work size
    CDIBSurface32 m_Result;    // marked as having an alpha channel
    ILetterRenderer* m_PreviousRenderer = nullptr;
    QTextDraw* m_Previous = nullptr;
};

// A COLORREF (red in the low byte) as a pixel colour (red in bits 16-23).
constexpr std::uint32_t ColorRefToPixel(std::uint32_t color)
{
    return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}
