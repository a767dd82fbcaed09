// SetAlpha, KeyToAlpha and GetAlphaAt.
#include "graphics/surface/effects/EffectRect.h"

int CDIBSurfaceImpl::SetAlpha(int value, const RECT* rect)
{
    // The value's low byte becomes the alpha byte (0x1FF gives 0xFF): it is not a level.
    const uint32_t alpha = static_cast<uint32_t>(value) << 24;
    ForEachAreaRow(*this, GetEffectArea(*this, rect), [&](uint32_t* row, int n) {
        for (int i = 0; i < n; ++i)
            row[i] = (row[i] & 0xFFFFFFu) | alpha;
    });
    return 0;
}

int CDIBSurfaceImpl::KeyToAlpha(const RECT* rect)
{
    const uint32_t key = m_ColorKey;
    ForEachAreaRow(*this, GetEffectArea(*this, rect), [&](uint32_t* row, int n) {
        for (int i = 0; i < n; ++i) {
            const uint32_t colour = row[i] & 0xFFFFFFu;
            row[i] = colour == key ? colour : colour | 0xFF000000u;
        }
    });
    // From now on the surface is drawn as one with an alpha channel, even when the
    // area was empty.
    m_HasAlpha = 1;
    return 0;
}

int CDIBSurfaceImpl::GetAlphaAt(int x, int y)
{
    if (!m_Pixels || x < 0 || y < 0 || x >= m_Rect.right || y >= m_Rect.bottom)
        return 0;
    const uint32_t p = GetLine(y)[x];
    if (m_HasAlpha)
        return static_cast<int>(p >> 24);
    return p == m_ColorKey ? 0 : 255;
}
