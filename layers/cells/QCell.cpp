/*
 * Draws a picture for one handle into the current draw target and keeps its size and source
 * rectangle in step with its image. Draw adds the handle's position, the picture's offset and the
 * control's origin, then sends screen pictures to DrawEffect and image pictures to DrawImage.
 * DrawImage picks a blit from the image's alpha channel, the draw mode, the blend flag and the
 * colour key. DrawEffect fills, adds, subtracts, negates or mosaics the area below. Blended
 * drawing goes through a per-picture work surface that ClearedWork keeps between draws.
 */
#include "layers/cells/QCell.h"

#include <algorithm>
#include <cstdint>

#include "foundation/log/ErrorLog.h"
#include "foundation/services/ScreenSize.h"
#include "graphics/surface/CurrentDrawTarget.h"
#include "graphics/surface/DIBSurface32.h"

namespace {

// The overlap of two rectangles; empty (right <= left or bottom <= top) when they miss.
RECT Intersect(const RECT& a, const RECT& b)
{
    // For example, {0,0,10,10} and {5,5,20,20} give {5,5,10,10}, while {0,0,5,5} and {8,8,9,9}
    // give the turned-over {8,8,5,5}, which IsEmpty reports as empty.
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Each colour byte scaled by level / 255, truncated.
std::uint32_t ScaleColor(std::uint32_t color, std::uint32_t level)
{
    // Only the three low bytes are scaled, so the top byte of the result is always 0. For example,
    // 0x00FF8000 at level 128 gives 0x00804000 (255*128/255 = 128 and 128*128/255 = 64).
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((color >> shift) & 0xFF) * level / 255) << shift;
    return out;
}

} // namespace

QCell::QCell() = default;
QCell::~QCell() = default;

void QCell::Reset()
{
    m_Image.reset();
    m_FileName.clear();
    m_Width = 0;
    m_Height = 0;
    m_HasRect = false;
    m_Rect = RECT{};
    m_OffsetX = 0;
    m_OffsetY = 0;
    m_ColorKeyFlag = false;
    m_Screen = false;
    m_Masked = false;
    m_MaskSource = 0;
    m_MaskPicture = 0;
    m_Text.reset();
    m_Work.reset();
}

void QCell::UpdateSize(const RECT* rect)
{
    if (rect) {
        m_HasRect = true;
        if (rect->right < rect->left || rect->bottom < rect->top) {
            // A turned-over rectangle is an empty picture.
            m_Rect = RECT{rect->left, rect->top, rect->left, rect->top};
            m_Width = 0;
            m_Height = 0;
            return;
        }
        m_Rect = *rect;
        // The size is computed in 64 bits and capped, so left INT32_MIN with right 0 gives
        // INT32_MAX rather than an overflowed int.
        m_Width = static_cast<int>(std::min<long long>(static_cast<long long>(rect->right) - rect->left, INT32_MAX));
        m_Height = static_cast<int>(std::min<long long>(static_cast<long long>(rect->bottom) - rect->top, INT32_MAX));
        return;
    }
    // The screen's size is only read on the path without a rectangle, where it sizes a screen
    // picture or a picture with no image.
    const QScreenSize screen = GetScreenSize();
    if (m_Screen) {
        m_Rect = RECT{0, 0, screen.width, screen.height};
        m_HasRect = true;
        m_Width = screen.width;
        m_Height = screen.height;
        return;
    }
    m_HasRect = false;
    if (m_Image) {
        m_Image->GetSize(&m_Width, &m_Height);
    } else {
        m_Width = screen.width;
        m_Height = screen.height;
    }
}

// The surface is remade only when its size changes or it has no pixels; otherwise it is reused and
// cleared to 0, so repeated blended draws at one size do not allocate.
CDIBSurface32& QCell::ClearedWork(int width, int height)
{
    if (!m_Work)
        m_Work = std::make_unique<CDIBSurface32>();
    CDIBSurfaceImpl* work = m_Work->GetImpl();
    if (work->GetWidth() != width || work->GetHeight() != height || !work->GetPixels())
        work->CreateAndClear(width, height);
    else
        work->Clear(0, nullptr);
    return *m_Work;
}

void QCell::Draw(const QDrawState& state, int originX, int originY, const RECT& clip)
{
    CDIBSurface32* target = GetCurrentDrawTarget();
    if (!target)
        return;
    const int x = state.m_X + m_OffsetX + originX;
    const int y = state.m_Y + m_OffsetY + originY;
    // A screen picture always draws its effect, even if it holds an image; a non-screen picture
    // without an image draws nothing.
    if (m_Screen)
        DrawEffect(*target, state, x, y, clip);
    else if (m_Image)
        DrawImage(*target, state, x, y, clip);
}

void QCell::DrawImage(CDIBSurface32& target, const QDrawState& state, int x, int y, const RECT& runClip)
{
    // The handle's own clip, when set, narrows the dirty run being drawn; if nothing is left, no
    // blit is made.
    RECT clip = state.m_HasClip ? Intersect(state.m_Clip, runClip) : runClip;
    if (IsEmpty(clip))
        return;
    const CDIBSurface32* image = m_Image.get();
    const RECT* source = m_HasRect ? &m_Rect : nullptr;
    const int drawSize[2] = {state.m_DrawWidth, state.m_DrawHeight};
    const int* size = state.m_HasDrawSize ? drawSize : nullptr;
    CDIBSurfaceImpl& out = *target.GetImpl();

    // An image with an alpha channel ignores the draw mode and the colour key: it is either
    // blended by the weights or alpha-blitted.
    if (image->HasAlphaChannel()) {
        if (state.m_Blend)
            out.AlphaBlendRates(image, x, y, state.m_DestWeight, state.m_SourceWeight, source, size, &clip);
        else
            out.AlphaBlit(image, x, y, source, size, &clip);
        return;
    }
    const bool keyed = m_ColorKeyFlag;
    switch (state.m_DrawMode) {
    case 0:
        if (state.m_Blend && keyed)
            out.BlendKeyedRates(image, x, y, state.m_DestWeight, state.m_SourceWeight, source, size, &clip);
        else if (state.m_Blend)
            out.BlendOpaqueRates(image, x, y, state.m_DestWeight, state.m_SourceWeight, source, size, &clip);
        else if (keyed)
            out.BlitKeyed(image, x, y, source, size, &clip);
        else
            out.BlitOpaque(image, x, y, source, size, &clip);
        return;
    case 1:
    case 2: {
        const bool add = state.m_DrawMode == 1;
        if (state.m_Blend) {
            if (m_Width <= 0 || m_Height <= 0)
                return;
            // The picture darkened to the level first, then added or taken away whole.
            CDIBSurface32& work = ClearedWork(m_Width, m_Height);
            // Blending onto the cleared work surface with destination weight 0 leaves the picture
            // scaled by the source weight alone. The work surface holds only the picture's part at
            // (0,0), so the add or subtract below passes no source rectangle, only the draw size.
            if (keyed)
                work.GetImpl()->BlendKeyedRates(image, 0, 0, 0, state.m_SourceWeight, source, nullptr, nullptr);
            else
                work.GetImpl()->BlendOpaqueRates(image, 0, 0, 0, state.m_SourceWeight, source, nullptr, nullptr);
            if (add)
                out.Add(&work, x, y, nullptr, size, &clip);
            else
                out.Sub(&work, x, y, nullptr, size, &clip);
        } else if (add) {
            keyed ? out.AddKeyed(image, x, y, source, size, &clip) : out.Add(image, x, y, source, size, &clip);
        } else {
            keyed ? out.SubKeyed(image, x, y, source, size, &clip) : out.Sub(image, x, y, source, size, &clip);
        }
        return;
    }
    // An unknown draw mode is logged and nothing is drawn.
    default:
        g_ErrorLog.Printf("QCell::Draw　不明な描画モード");
        return;
    }
}

void QCell::DrawEffect(CDIBSurface32& target, const QDrawState& state, int x, int y, const RECT& runClip)
{
    // UpdateSize gives a screen picture a rectangle covering the screen, so this return only
    // affects a screen picture whose rectangle was never set.
    if (!m_HasRect)
        return;
    // The effect covers the draw size when the handle has one, otherwise the picture's rectangle,
    // placed at (x, y). It is then cut to the handle's clip and to the dirty run.
    const int width = state.m_HasDrawSize ? state.m_DrawWidth : m_Rect.right - m_Rect.left;
    const int height = state.m_HasDrawSize ? state.m_DrawHeight : m_Rect.bottom - m_Rect.top;
    RECT area{x, y, x + width, y + height};
    if (state.m_HasClip)
        area = Intersect(area, state.m_Clip);
    area = Intersect(area, runClip);
    if (IsEmpty(area))
        return;
    // The top byte of the colour is dropped. Only a blended add or subtract scales it, by the low
    // byte of the source weight: for example, 0x00FF8000 at weight 128 adds 0x00804000. A blended
    // fill blends the work surface by both weights instead.
    std::uint32_t color = state.m_EffectColor & 0xFFFFFF;
    if (state.m_Blend && (state.m_DrawMode == 1 || state.m_DrawMode == 2))
        color = ScaleColor(color, state.m_SourceWeight & 0xFF);
    CDIBSurfaceImpl& out = *target.GetImpl();
    switch (state.m_DrawMode) {
    case 0:
        if (state.m_Blend) {
            if (m_Width <= 0 || m_Height <= 0)
                return;
            // An opaque blend: a keyed one would leave out every pixel of a black fill, whose
            // colour is the work surface's key.
            CDIBSurface32& work = ClearedWork(m_Width, m_Height);
            work.GetImpl()->Clear(color, nullptr);
            const int drawSize[2] = {state.m_DrawWidth, state.m_DrawHeight};
            out.BlendOpaqueRates(&work, x, y, state.m_DestWeight, state.m_SourceWeight, nullptr,
                                 state.m_HasDrawSize ? drawSize : nullptr, &area);
        } else {
            out.Clear(color, &area);
        }
        return;
    case 1:
        out.AddColor(color, &area);
        return;
    case 2:
        out.SubColor(color, &area);
        return;
    // Negate and mosaic use neither the colour nor the blend flag.
    case 3:
        out.Negate(&area);
        return;
    case 4:
        out.Mosaic(state.m_MosaicSize, &area);
        return;
    default:
        g_ErrorLog.Printf("QCell::Draw　不明な効果モード");
        return;
    }
}
