// The seven effects' drawing. Every effect at strength 0, and every kind it does not know,
// copies the source unchanged.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/runtime/CosTable.h"
#include "foundation/runtime/MTRandom.h"
#include "foundation/services/FrameTime.h"
#include "foundation/services/RandomHolder.h"
#include "layers/effects/QLayerEffect.h"
#include "layers/transitions/QRuleTable.h"

namespace {

// Shared by every jolt effect: the side flips at every call.
bool g_JoltSide = false;
// Shared by every flash effect: the time they count and whether the flash shows.
std::int64_t g_FlashTimer = 0;
bool g_FlashOn = false;

// Uses the game's random holder when one exists, else a static CMTRandom kept across calls.
std::uint32_t NextRandom()
{
    if (QRandomHolder* random = GetRandomHolder())
        return random->Next();
    static CMTRandom fallback;
    return fallback.Next();
}

// Without a source rect or size, the whole source is blitted opaquely at the origin.
void CopyWhole(CDIBSurfaceImpl& dest, const CDIBSurface32& source)
{
    dest.BlitOpaque(&source, 0, 0, nullptr, nullptr, nullptr);
}

// Clamps in 64 bits before narrowing, so large products are limited instead of wrapping.
int Clamp(std::int64_t value, int low, int high)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

// The bands a copy shifted by (x, y) leaves uncovered, filled with the colour.
void FillUncovered(CDIBSurfaceImpl& dest, int x, int y, std::uint32_t color)
{
    // With width 100, x = 5 fills columns 0 to 5 and x = -5 fills columns 95 to 100. Each axis is
    // handled on its own, so a corner band is filled twice.
    const int w = dest.GetWidth(), h = dest.GetHeight();
    if (x > 0) {
        const RECT band{0, 0, x, h};
        dest.Clear(color, &band);
    } else if (x < 0) {
        const RECT band{w + x, 0, w, h};
        dest.Clear(color, &band);
    }
    if (y > 0) {
        const RECT band{0, 0, w, y};
        dest.Clear(color, &band);
    } else if (y < 0) {
        const RECT band{0, h + y, w, h};
        dest.Clear(color, &band);
    }
}

}  // namespace

// Packs three options into bits 16-23, 8-15 and 0-7; for example 255, 128, 0 gives 0xFF8000. Only
// the low byte of each option is kept. With fewer than three options the result is 0.
std::uint32_t QLayerEffect::FillColor(size_t first) const
{
    if (m_Opt.size() < first + 3)
        return 0;
    return (static_cast<std::uint32_t>(m_Opt[first] & 0xFF) << 16) |
           (static_cast<std::uint32_t>(m_Opt[first + 1] & 0xFF) << 8) |
           static_cast<std::uint32_t>(m_Opt[first + 2] & 0xFF);
}

void QLayerEffect::Apply(CDIBSurface32& destination, const CDIBSurface32& source)
{
    CDIBSurfaceImpl& dest = *destination.GetImpl();
    // A rate of 0 skips every effect, including its random draw and shared state.
    if (m_ApplyRate == 0) {
        CopyWhole(dest, source);
        return;
    }
    const std::int64_t a = m_ApplyRate;
    switch (m_Mode) {
    case kZoom:
        ApplyZoom(dest, source);
        break;
    case kWave:
        ApplyWave(dest, source);
        break;
    case kShake: {
        // A range of 0 or less leaves that axis still.
        const int rangeX = Option(0, 10), rangeY = Option(1, 10);
        // For range 10 at full rate, rx of 0 to 20 minus 10 gives -10 to 10. At half rate it gives
        // -5 to 15.
        const std::int64_t rx = rangeX > 0 ? NextRandom() % (2 * std::int64_t{rangeX} + 1) : 0;
        const std::int64_t ry = rangeY > 0 ? NextRandom() % (2 * std::int64_t{rangeY} + 1) : 0;
        const std::int64_t x = rangeX > 0 ? rx - a * rangeX / kFullRate : 0;
        const std::int64_t y = rangeY > 0 ? ry - a * rangeY / kFullRate : 0;
        ApplyShifted(dest, source, Clamp(x, -dest.GetWidth(), dest.GetWidth()),
                     Clamp(y, -dest.GetHeight(), dest.GetHeight()));
        break;
    }
    case kSway: {
        BuildCosTable();
        // The phase index is masked into the 512-entry table. The product is shifted down 16 bits,
        // so the offset swings by up to the rate-scaled option.
        const std::int64_t g = CosTable[(m_PhaseRate / 2 - 128) & 511];
        const std::int64_t x = (g * (a * Option(0, 10) / kFullRate)) >> 16;
        const std::int64_t y = (g * (a * Option(1, 10) / kFullRate)) >> 16;
        ApplyShifted(dest, source, Clamp(x, -dest.GetWidth(), dest.GetWidth()),
                     Clamp(y, -dest.GetHeight(), dest.GetHeight()));
        break;
    }
    case kJolt: {
        // The side is flipped before it is used, so consecutive calls of any jolt effect
        // alternate. With a rate of 512 and option 10, the shift is ±5.
        g_JoltSide = !g_JoltSide;
        const std::int64_t s = g_JoltSide ? 1 : -1;
        const std::int64_t x = (s * a * Option(0, 10)) >> 10;
        const std::int64_t y = (s * a * Option(1, 10)) >> 10;
        ApplyShifted(dest, source, Clamp(x, -dest.GetWidth(), dest.GetWidth()),
                     Clamp(y, -dest.GetHeight(), dest.GetHeight()));
        break;
    }
    case kRuleFade:
        ApplyRuleFade(dest, source);
        break;
    case kFlash:
        ApplyFlash(dest, source);
        break;
    default:
        CopyWhole(dest, source);
        break;
    }
}

void QLayerEffect::ApplyZoom(CDIBSurfaceImpl& dest, const CDIBSurface32& source) const
{
    const int w = dest.GetWidth(), h = dest.GetHeight();
    // Four options are needed for the rectangle; with fewer, the picture is copied unchanged.
    if (m_Opt.size() < 4) {
        CopyWhole(dest, source);
        return;
    }
    const std::int64_t a = m_ApplyRate;
    // The options come from the script: the rectangle is kept inside the screen.
    const RECT from{Clamp(m_Opt[0] * a / kFullRate, 0, w), Clamp(m_Opt[1] * a / kFullRate, 0, h),
                    Clamp(w - (w - std::int64_t{m_Opt[2]}) * a / kFullRate, 0, w),
                    Clamp(h - (h - std::int64_t{m_Opt[3]}) * a / kFullRate, 0, h)};
    if (from.right <= from.left || from.bottom <= from.top) {
        CopyWhole(dest, source);
        return;
    }
    const int size[2] = {w, h};
    dest.BlitOpaque(&source, 0, 0, &from, size, nullptr);
}

void QLayerEffect::ApplyWave(CDIBSurfaceImpl& dest, const CDIBSurface32& source) const
{
    BuildCosTable();
    const CDIBSurfaceImpl& src = *source.GetImpl();
    const int w = std::min(dest.GetWidth(), src.GetWidth());
    const int h = std::min(dest.GetHeight(), src.GetHeight());
    // An option of 0 or less gives the default period of 64 rows.
    std::int64_t period = Option(0, 64);
    if (period < 1)
        period = 64;
    const std::int64_t amplitude = std::int64_t{m_ApplyRate} * Option(1, 32) / kFullRate;
    const std::int64_t start = std::int64_t{m_PhaseRate} * period / kFullRate * 512;
    const bool fill = m_Opt.size() >= 5;
    const std::uint32_t color = FillColor(2);
    for (int y = 0; y < h; ++y) {
        // Each period of rows walks the 512 entries once. With a period of 64, rows 0 to 63 cover
        // one full wave.
        const std::int64_t index = ((start + std::int64_t{y} * 512) / period) & 511;
        const int x = Clamp((CosTable[index] * amplitude) >> 16, -w, w);
        const std::uint32_t* from = src.GetLine(y);
        std::uint32_t* to = dest.GetLine(y);
        const int count = w - (x < 0 ? -x : x);
        // memmove allows the source and destination lines to overlap.
        if (x >= 0)
            std::memmove(to + x, from, static_cast<size_t>(count) * 4);
        else
            std::memmove(to, from - x, static_cast<size_t>(count) * 4);
        // Filling needs five options, with the colour taken from options 2 to 4. Without them, the
        // uncovered part keeps what the destination already held.
        if (fill) {
            if (x > 0)
                std::fill(to, to + x, color);
            else if (x < 0)
                std::fill(to + w + x, to + w, color);
        }
    }
}

void QLayerEffect::ApplyShifted(CDIBSurfaceImpl& dest, const CDIBSurface32& source, int x, int y) const
{
    dest.BlitOpaque(&source, x, y, nullptr, nullptr, nullptr);
    if (m_Opt.size() >= 5)
        FillUncovered(dest, x, y, FillColor(2));
}

void QLayerEffect::ApplyRuleFade(CDIBSurfaceImpl& dest, const CDIBSurface32& source)
{
    // Option 0 selects the rule picture and its softness.
    const int method = Option(0, 0);
    const CDIBSurface32* rule = m_Rules ? m_Rules->GetPicture(method) : nullptr;
    if (!rule) {
        // No rule picture to fade by: the picture shows unchanged.
        CopyWhole(dest, source);
        return;
    }
    const std::uint32_t color = FillColor(1);
    // At full rate the whole layer is just the fill colour.
    if (m_ApplyRate >= kFullRate) {
        dest.Clear(color, nullptr);
        return;
    }
    const int w = dest.GetWidth(), h = dest.GetHeight();
    if (rule->GetImpl()->GetWidth() != w || rule->GetImpl()->GetHeight() != h) {
        // A rule of another size gives no alpha, so a colour layer of the fade's own, fresh from
        // its fill, would show the picture unchanged; the shared one still holds the alpha of
        // the fade drawn before.
        CopyWhole(dest, source);
        return;
    }
    // The work surface is reused while its size stays the same. On a size change it is rebuilt
    // filled with the colour. If building fails, the picture is copied unchanged.
    if (!m_Work)
        m_Work = std::make_shared<QFadeWork>();
    QFadeWork& work = *m_Work;
    if (!work.surface || work.surface->GetImpl()->GetWidth() != w || work.surface->GetImpl()->GetHeight() != h) {
        work.surface = std::make_unique<CDIBSurface32>();
        if (work.surface->GetImpl()->CreateAndFill(w, h, color) != 0) {
            work.surface.reset();
            CopyWhole(dest, source);
            return;
        }
        work.color = color;
    } else if (work.color != color) {
        // Another fade of the list left its colour: only the alpha below is made anew.
        work.surface->GetImpl()->Clear(color, nullptr);
        work.color = color;
    }
    const std::int64_t softness = m_Rules->GetSoftness(method);
    // The threshold window moves up as the rate grows. With softness 64 at half rate, to is 160
    // and from is 96.
    const int to = static_cast<int>((softness + 256) * m_ApplyRate / kFullRate);
    const int from = static_cast<int>(to - softness);
    work.surface->AlphaFromRule(rule, from, to, 255, 0, nullptr);
    // The source is drawn first, and the colour layer, carrying the alpha just made from the rule,
    // is blended over it.
    CopyWhole(dest, source);
    dest.AlphaBlit(work.surface.get(), 0, 0, nullptr, nullptr, nullptr);
}

void QLayerEffect::ApplyFlash(CDIBSurfaceImpl& dest, const CDIBSurface32& source) const
{
    // Defaults are a 50 % chance and an interval of 100. An interval of 0 or less becomes 1 so the
    // division below cannot fail.
    const int chance = Option(0, 50);
    int interval = Option(1, 100);
    if (interval <= 0)
        interval = 1;
    const std::int64_t before = g_FlashTimer / interval;
    g_FlashTimer += GetFrameTime();
    // A new draw happens only when the shared timer crosses an interval boundary. With interval
    // 100, going from 180 to 210 changes 1 to 2, and with chance 50 the flash shows when the
    // random value mod 100 is below 50. Each call adds one frame time to the shared timer.
    if (g_FlashTimer / interval != before)
        g_FlashOn = static_cast<int>(NextRandom() % 100) < chance;
    // At full rate the flash is always off, and the source is copied.
    if (m_ApplyRate >= kFullRate)
        g_FlashOn = false;
    if (g_FlashOn)
        dest.Clear(FillColor(2), nullptr);
    else
        CopyWhole(dest, source);
}
