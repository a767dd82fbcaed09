/*
 * Draws transition pieces. DrawTransitionBlit sends one piece to the target's blit chosen by kind.
 * PrepareDirectCopy decides whether CTransitionPieces may skip the blits and copy rows itself,
 * recording pointers, strides and the target size for that.
 */
#include "graphics/transitions/TransitionFrame.h"

#include <typeinfo>

#include "graphics/surface/DIBSurface32.h"

int DrawTransitionBlit(const TransitionCall& call, int X, int Y, const RECT* sourceRect, const int* size)
{
    // The cast relies on the picture being a CDIBSurface32, as the TransitionEffect argument list
    // requires.
    const auto* picture = static_cast<const CDIBSurface32*>(call.picture);
    switch (call.kind) {
    case 0: return call.target->BlitOpaque(picture, X, Y, sourceRect, size, call.clip);
    case 1: return call.target->BlitKeyed(picture, X, Y, sourceRect, size, call.clip);
    case 2: return call.target->AlphaBlend(picture, X, Y, call.alpha, sourceRect, size, call.clip);
    case 3: return call.target->BlitAuto(picture, X, Y, sourceRect, size, call.clip);
    default: return 0;
    }
}

void CTransitionPieces::PrepareDirectCopy()
{
    // Only the surface class itself: a class derived from it may draw its own way.
    if (m_Call.kind != 0 || m_Call.clip || !m_Call.target || typeid(*m_Call.target) != typeid(CDIBSurface32))
        return;
    const CDIBSurfaceImpl* target = static_cast<CDIBSurface32*>(m_Call.target)->GetImpl();
    const CDIBSurfaceImpl* picture = static_cast<const CDIBSurface32*>(m_Call.picture)->GetImpl();
    if (!target || !picture || target == picture || !target->GetPixels() || !picture->GetPixels())
        return;
    // A picture smaller than w x h could not supply every row and column that the pieces index.
    if (picture->GetWidth() < w || picture->GetHeight() < h)
        return;
    // Rows lie GetPitch bytes apart from the first pixel on.
    m_Target = target->GetPixels();
    m_Picture = picture->GetPixels();
    // The pitch is in bytes and pixels are 4 bytes, so a pitch of 2560 gives a stride of 640
    // pixels.
    m_TargetStride = static_cast<size_t>(target->GetPitch()) / 4;
    m_PictureStride = static_cast<size_t>(picture->GetPitch()) / 4;
    m_TargetW = target->GetWidth();
    m_TargetH = target->GetHeight();
}
