/*
 * Turns parsed tag records into changes of a letter style, and passes measuring and drawing to one
 * renderer held in a file-level pointer. Records are applied in text order, so a later tag
 * overrides an earlier one. Until SetLetterRenderer installs a renderer, measuring yields 0 x 0
 * and drawing does nothing.
 */
#include "text/style/QLetterStyle.h"

#include <algorithm>

#include "foundation/types/SaturatedInt.h"
#include "text/tags/LetterInfo.h"
#include "text/tags/TagCodes.h"
#include "text/tags/TagColor.h"

namespace {

ILetterRenderer* g_LetterRenderer = nullptr;

// A negative SIZE draws as its magnitude; the size stays within 1..1024.
std::int32_t LetterSizeOf(std::int64_t value)
{
    // Worked values: -40 draws at 40, 0 becomes 1, and 5000 becomes 1024.
    const std::int64_t magnitude = value < 0 ? -value : value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(magnitude, 1, QLetterStyle::kMaxSize));
}

std::int32_t ShadowOffsetOf(std::int64_t value)
{
    // Unlike the size, the sign is kept, so a shadow can fall left or up: 3000 becomes 1024 and
    // -3000 becomes -1024.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, -QLetterStyle::kMaxShadowOffset, QLetterStyle::kMaxShadowOffset));
}

} // namespace

void QLetterStyle::ApplyTag(const LetterInfo& letter)
{
    switch (letter.TagCode) {
    // Font and Speed take the 64-bit value saturated to 32 bits, not wrapped.
    case kTagFont: Font = SaturateToInt(letter.Value1); break;
    case kTagSize: Size = LetterSizeOf(letter.Value1); break;
    case kTagBold: Bold = true; break;
    case kTagBoldOff: Bold = false; break;
    case kTagItalic: Italic = true; break;
    case kTagItalicOff: Italic = false; break;
    case kTagUnderline: Underline = true; break;
    case kTagUnderlineOff: Underline = false; break;
    case kTagStrike: StrikeOut = true; break;
    case kTagStrikeOff: StrikeOut = false; break;
    case kTagEdge: Edge = true; break;
    case kTagEdgeOff: Edge = false; break;
    case kTagShadow: Shadow = true; break;
    case kTagShadowOff: Shadow = false; break;
    case kTagGradient: Gradient = true; break;
    case kTagGradientOff: Gradient = false; break;
    case kTagFade: Fade = true; break;
    case kTagFadeOff: Fade = false; break;
    // One tag sets both offsets: Value1 gives the x offset and Value2 the y offset.
    case kTagShadowOffset:
        ShadowX = ShadowOffsetOf(letter.Value1);
        ShadowY = ShadowOffsetOf(letter.Value2);
        break;
    case kTagColor: Color = ParseTagColor(letter.StrValue); break;
    case kTagEdgeColor: EdgeColor = ParseTagColor(letter.StrValue); break;
    case kTagGradientColor: GradientColor = ParseTagColor(letter.StrValue); break;
    case kTagSpeed: Speed = SaturateToInt(letter.Value1); break;
    default: break;
    }
}

bool QLetterStyle::Equals(const QLetterStyle& other) const
{
    // Ruby is compared as whole vectors, so {"かん"} and {"か", "ん"} count as different pictures.
    return Text == other.Text && Color == other.Color && EdgeColor == other.EdgeColor &&
           GradientColor == other.GradientColor && Bold == other.Bold && Italic == other.Italic &&
           Underline == other.Underline && StrikeOut == other.StrikeOut && Size == other.Size &&
           Font == other.Font && Quality == other.Quality && Gradient == other.Gradient &&
           Shadow == other.Shadow && Edge == other.Edge && ShadowX == other.ShadowX &&
           ShadowY == other.ShadowY && Ruby == other.Ruby;
}

void QLetterStyle::Measure(std::int32_t& width, std::int32_t& height) const
{
    // Zeroed first, so a renderer that writes only one of the two leaves the other at 0.
    width = 0;
    height = 0;
    if (g_LetterRenderer)
        g_LetterRenderer->Measure(*this, width, height);
}

void QLetterStyle::Draw(CDIBSurface32& target) const
{
    if (g_LetterRenderer)
        g_LetterRenderer->Draw(*this, target);
}

std::int32_t QLetterStyle::ClampedQuality() const
{
    // For example, 5 gives 2 and -1 gives 0; the stored Quality itself is left as it was set.
    return std::clamp(Quality, 0, kMaxQuality);
}

ILetterRenderer* SetLetterRenderer(ILetterRenderer* renderer)
{
    ILetterRenderer* previous = g_LetterRenderer;
    g_LetterRenderer = renderer;
    return previous;
}

ILetterRenderer* GetLetterRenderer()
{
    return g_LetterRenderer;
}
