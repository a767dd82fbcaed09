// The glyph's coverage, averaged over the scale's blocks, as the alpha of the letter colour
// (rows blended towards the gradient colour) and of the edge colour.
#include "text/draw/QTextDraw.h"

#include <algorithm>

namespace {

// The colour of row j: the letter colour, or with a gradient a band of 8/10 of the letter
// size in the middle of the box blending into the gradient colour below it.
class RowColors {
public:
    RowColors(const QLetterStyle& style, int boxHeight, std::int64_t gradient)
        : m_Color(ColorRefToPixel(style.Color)), m_HasGradient(gradient >= 0)
    {
        if (!m_HasGradient)
            return;
        m_Gradient = ColorRefToPixel(static_cast<std::uint32_t>(gradient));
        const int l = std::min(style.Size, boxHeight);
        m_Band = (8 * l) / 10;
        m_Top = (boxHeight - m_Band) / 2;
    }

    std::uint32_t At(int j) const
    {
        if (!m_HasGradient || j <= m_Top)
            return m_Color;
        if (j >= m_Top + m_Band)
            return m_Gradient;
        std::uint32_t mixed = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int c = static_cast<int>(m_Color >> shift & 0xFF);
            const int g = static_cast<int>(m_Gradient >> shift & 0xFF);
            const int v = (c * (m_Top + m_Band - j) + g * (j - m_Top)) / m_Band;
            mixed |= static_cast<std::uint32_t>(v) << shift;
        }
        return mixed;
    }

private:
    std::uint32_t m_Color;
    std::uint32_t m_Gradient = 0;
    bool m_HasGradient;
    int m_Band = 0;
    int m_Top = 0;
};

template <int Scale>
std::uint32_t Coverage(const CDIBSurfaceImpl& glyph, int i, int j)
{
    std::uint32_t sum = 0;
    for (int y = 0; y < Scale; ++y) {
        const std::uint32_t* row = glyph.GetLine(Scale * j + y) + Scale * i;
        for (int x = 0; x < Scale; ++x)
            sum += row[x] & 0xFF;
    }
    return sum / (Scale * Scale);
}

template <int Scale>
void Fill(CDIBSurfaceImpl& body, CDIBSurfaceImpl* edge, const CDIBSurfaceImpl& glyph, const QLetterStyle& style,
          int width, int height, std::int64_t gradient)
{
    // The box within the body surface and the part of the glyph surface it reads.
    width = std::min({width, body.GetWidth(), glyph.GetWidth() / Scale});
    height = std::min({height, body.GetHeight(), glyph.GetHeight() / Scale});
    if (edge) {
        width = std::min(width, edge->GetWidth());
        height = std::min(height, edge->GetHeight());
    }
    if (width <= 0 || height <= 0)
        return;
    const RowColors rows(style, height, gradient);
    const std::uint32_t edgeColor = ColorRefToPixel(style.EdgeColor);
    for (int j = 0; j < height; ++j) {
        const std::uint32_t color = rows.At(j);
        std::uint32_t* bodyRow = body.GetLine(j);
        std::uint32_t* edgeRow = edge ? edge->GetLine(j) : nullptr;
        for (int i = 0; i < width; ++i) {
            const std::uint32_t alpha = Coverage<Scale>(glyph, i, j) << 24;
            bodyRow[i] = alpha | color;
            if (edgeRow)
                edgeRow[i] = alpha | edgeColor;
        }
    }
}

void FillAtScale(int scale, CDIBSurfaceImpl& body, CDIBSurfaceImpl* edge, const CDIBSurfaceImpl& glyph,
                 const QLetterStyle& style, int width, int height, std::int64_t gradient)
{
    if (!body.GetPixels() || !glyph.GetPixels() || (edge && !edge->GetPixels()))
        return;
    switch (scale) {
    case 4: Fill<4>(body, edge, glyph, style, width, height, gradient); break;
    case 2: Fill<2>(body, edge, glyph, style, width, height, gradient); break;
    default: Fill<1>(body, edge, glyph, style, width, height, gradient); break;
    }
}

} // namespace

void QTextDraw::ColorGlyph(int scale, const QLetterStyle& style, int width, int height, std::int64_t gradient)
{
    FillAtScale(scale, *BodySurface().GetImpl(), nullptr, *GlyphSurface().GetImpl(), style, width, height, gradient);
}

void QTextDraw::ColorGlyphEdge(int scale, const QLetterStyle& style, int width, int height, std::int64_t gradient)
{
    FillAtScale(scale, *BodySurface().GetImpl(), EdgeSurface().GetImpl(), *GlyphSurface().GetImpl(), style, width,
                height, gradient);
}
