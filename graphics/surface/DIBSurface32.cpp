/*
 * Forwards each IDrawSurface call to the implementation made in the constructor, where
 * ChooseBlitterSet decides once per surface between the plain and MMX objects. Most blits, Negate,
 * Release and SetColorKey drop the implementation's result and return 0. The loading, creation,
 * alpha and mosaic calls pass it through. A few calls fix their arguments, such as Clear's fill
 * colour or AlphaBlendWhole's rates.
 */
#include "graphics/surface/DIBSurface32.h"

#include <utility>

#include "graphics/surface/DIBBlitter.h"

namespace {

// Any result other than Plain gets the MMX object.
CDIBSurfaceImpl* NewImpl()
{
    if (ChooseBlitterSet() == EBlitterSet::Plain)
        return new CDIBBlitterPlain;
    return new CDIBBlitterMMX;
}

}  // namespace

CDIBSurface32::CDIBSurface32() : m_Impl(NewImpl()) {}
CDIBSurface32::~CDIBSurface32() = default;

int CDIBSurface32::GetSurfaceKind() const { return 2; }

int CDIBSurface32::BlitKeyed(const CDIBSurface32* source, int x, int y, const RECT* sourceRect,
                             const int* size, RECT* clip)
{
    // The result is dropped; the header gives 0 for every blit in any case.
    m_Impl->BlitKeyed(source, x, y, sourceRect, size, clip);
    return 0;
}

int CDIBSurface32::BlitOpaque(const CDIBSurface32* source, int x, int y, const RECT* sourceRect,
                              const int* size, RECT* clip)
{
    m_Impl->BlitOpaque(source, x, y, sourceRect, size, clip);
    return 0;
}

int CDIBSurface32::BlendKeyedRates(const CDIBSurface32* source, int x, int y, uint32_t destRate,
                                   uint32_t sourceRate, const RECT* sourceRect, const int* size,
                                   RECT* clip)
{
    m_Impl->BlendKeyedRates(source, x, y, destRate, sourceRate, sourceRect, size, clip);
    return 0;
}

int CDIBSurface32::BlendOpaqueRates(const CDIBSurface32* source, int x, int y, uint32_t destRate,
                                    uint32_t sourceRate, const RECT* sourceRect, const int* size,
                                    RECT* clip)
{
    m_Impl->BlendOpaqueRates(source, x, y, destRate, sourceRate, sourceRect, size, clip);
    return 0;
}

int CDIBSurface32::AlphaBlendRates(const CDIBSurface32* source, int x, int y, uint32_t destRate,
                                   uint32_t sourceRate, const RECT* sourceRect, const int* size,
                                   RECT* clip)
{
    m_Impl->AlphaBlendRates(source, x, y, destRate, sourceRate, sourceRect, size, clip);
    return 0;
}

int CDIBSurface32::AlphaBlit(const CDIBSurface32* source, int x, int y, const RECT* sourceRect,
                             const int* size, RECT* clip)
{
    m_Impl->AlphaBlit(source, x, y, sourceRect, size, clip);
    return 0;
}

// alpha is copied into the three low bytes, and the destination rate is its complement. Example:
// alpha 0x40 gives sourceRate 0x404040 and destRate 0xBFBFBF. With alpha in 0..255 each copy stays
// in its own byte. The null pointers mean the whole source, at its own size, clipped to the whole
// destination.
int CDIBSurface32::AlphaBlendWhole(const CDIBSurface32* source, int x, int y, int alpha)
{
    // The rates come from the whole argument (alpha | alpha << 8 | alpha << 16).
    const uint32_t a = static_cast<uint32_t>(alpha);
    const uint32_t sourceRate = a | (a << 8) | (a << 16);
    return AlphaBlendRates(source, x, y, 0xFFFFFFu - sourceRate, sourceRate, nullptr, nullptr, nullptr);
}

// Passes through the implementation's result, unlike Negate below.
int CDIBSurface32::Mosaic(int blockSize, const RECT* rect) { return m_Impl->Mosaic(blockSize, rect); }

int CDIBSurface32::Negate(const RECT* rect)
{
    m_Impl->Negate(rect);
    return 0;
}

// Reports 0 by 0 for a surface without pixels.
void CDIBSurface32::GetSize(int* width, int* height) const { m_Impl->GetSize(width, height); }
bool CDIBSurface32::IsLoaded() const { return m_Impl->IsLoaded(); }
bool CDIBSurface32::HasAlphaChannel() const { return m_Impl->HasAlphaChannel(); }
// 0xFFFFFFFF makes CDIBSurfaceImpl::Clear use m_FillColor, so this cannot clear to opaque white.
int CDIBSurface32::Clear(const RECT* rect) { return m_Impl->Clear(0xFFFFFFFFu, rect); }

int CDIBSurface32::BlendAuto(const CDIBSurface32* source, int x, int y, int level,
                             const RECT* sourceRect, const int* size, RECT* clip)
{
    m_Impl->BlendAuto(source, x, y, level, sourceRect, size, clip);
    return 0;
}

int CDIBSurface32::BlitAuto(const CDIBSurface32* source, int x, int y, const RECT* sourceRect,
                            const int* size, RECT* clip)
{
    m_Impl->BlitAuto(source, x, y, sourceRect, size, clip);
    return 0;
}

int CDIBSurface32::Load(std::string fileName, bool paletteFlag)
{
    // Moved, so the name string is not copied a second time.
    return m_Impl->Load(std::move(fileName), paletteFlag);
}

// Loads nothing and ignores all three arguments.
int CDIBSurface32::LoadPair(std::string, std::string, int) { return 1; }

int CDIBSurface32::Release()
{
    m_Impl->Release();
    return 0;
}

int CDIBSurface32::SetColorKey(int r, int g, int b)
{
    m_Impl->SetColorKey(r, g, b);
    return 0;
}

int CDIBSurface32::SetColorKeyAt(int x, int y) { return m_Impl->SetColorKeyAt(x, y); }

// The third argument is ignored. The new pixels take the implementation's fill colour, and any
// pixels held before are released first.
int CDIBSurface32::Create(int width, int height, int) { return m_Impl->CreateAndClear(width, height); }

int CDIBSurface32::GetAlphaAt(int x, int y) { return m_Impl->GetAlphaAt(x, y); }

int CDIBSurface32::AlphaFromRule(const CDIBSurface32* rule, int from, int to, int startValue,
                                 int endValue, const RECT* rect)
{
    return m_Impl->AlphaFromRule(rule, from, to, startValue, endValue, rect);
}

int CDIBSurface32::FadeAlpha(int level, const RECT* rect) { return m_Impl->FadeAlpha(level, rect); }

int CDIBSurface32::CopyFadeAlpha(const CDIBSurface32* source, int level, const RECT* rect)
{
    return m_Impl->CopyFadeAlpha(source, level, rect);
}

int CDIBSurface32::FadeColor(int level, const RECT* rect) { return m_Impl->FadeColor(level, rect); }
int CDIBSurface32::InvertAlpha(const RECT* rect) { return m_Impl->InvertAlpha(rect); }
int CDIBSurface32::SetAlpha(int value, const RECT* rect) { return m_Impl->SetAlpha(value, rect); }
int CDIBSurface32::KeyToAlpha(const RECT* rect) { return m_Impl->KeyToAlpha(rect); }
