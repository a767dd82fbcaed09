// FadeColor, FadeAlpha and CopyFadeAlpha: one table lookup per channel or alpha byte.
#include "graphics/surface/effects/EffectRect.h"
#include "graphics/surface/effects/LevelTables.h"
#include "graphics/surface/DIBSurface32.h"

int CDIBSurfaceImpl::FadeColor(int level, const RECT* rect)
{
    // The level is clamped first, so no channel spills into the next. At level 128 a channel of
    // 200 becomes (200 * 128) >> 8 = 100.
    const FadeTable t = BuildColorFadeTable(ClampFadeLevel(level));
    // The alpha byte is not kept: it becomes 0, also at level 256.
    ForEachAreaRow(*this, GetEffectArea(*this, rect), [&](uint32_t* row, int n) {
        for (int i = 0; i < n; ++i) {
            const uint32_t p = row[i];
            // No entry exceeds the channel it came from, so the shifted terms never overlap and
            // the additions act as ORs.
            row[i] = (t[(p >> 16) & 0xFF] << 16) + (t[(p >> 8) & 0xFF] << 8) + t[p & 0xFF];
        }
    });
    return 0;
}

int CDIBSurfaceImpl::FadeAlpha(int level, const RECT* rect)
{
    level = ClampFadeLevel(level);
    // At level 256 every entry equals its index, so the pass would change nothing.
    if (level == 256)
        return 0;
    const FadeTable t = BuildAlphaFadeTable(level);
    ForEachAreaRow(*this, GetEffectArea(*this, rect), [&](uint32_t* row, int n) {
        for (int i = 0; i < n; ++i)
            row[i] = (row[i] & 0xFFFFFFu) + t[row[i] >> 24];
    });
    return 0;
}

int CDIBSurfaceImpl::CopyFadeAlpha(const CDIBSurface32* source, int level, const RECT* rect)
{
    const CDIBSurfaceImpl* src = source ? source->GetImpl() : nullptr;
    // Source rows are read at the destination area's coordinates, so both surfaces must share
    // their size.
    if (!src || src->GetWidth() != GetWidth() || src->GetHeight() != GetHeight())
        return 1;
    const FadeTable t = BuildAlphaFadeTable(ClampFadeLevel(level));
    const EffectArea area = GetEffectArea(*this, rect);
    int y = area.rect.top;
    ForEachAreaRow(*this, area, [&](uint32_t* row, int n) {
        const uint32_t* from = src->GetLine(y++) + area.rect.left;
        for (int i = 0; i < n; ++i)
            row[i] = (from[i] & 0xFFFFFFu) + t[from[i] >> 24];
    });
    return 0;
}
