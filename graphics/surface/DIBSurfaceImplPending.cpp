// Placeholders for surface operations whose real bodies come with other code:
// each entry here is removed when its owner defines it in its own file.
#include "graphics/surface/DIBBlitter.h"
#include "graphics/surface/DIBSurface32.h"

// Real body comes with the picture-loading code.
int CDIBSurfaceImpl::Load(std::string, bool) { return 1; }

// Real bodies come with the effects code.
int IDrawSurface::BlitAnchored(IDrawSurface*, int, int, int, int) { return 0; }
int CDIBSurfaceImpl::BlendAuto(const CDIBSurface32*, int, int, int, const RECT*, const int*, RECT*) { return 0; }
int CDIBSurfaceImpl::BlitAuto(const CDIBSurface32*, int, int, const RECT*, const int*, RECT*) { return 0; }
int CDIBSurfaceImpl::AlphaFromRule(const CDIBSurface32*, int, int, int, int, const RECT*) { return 0; }
int CDIBSurfaceImpl::CopyFadeAlpha(const CDIBSurface32*, int, const RECT*) { return 0; }
int CDIBBlitterPlain::AddColor(uint32_t, const RECT*) { return 0; }
int CDIBBlitterPlain::SubColor(uint32_t, const RECT*) { return 0; }
int CDIBBlitterMMX::AddColor(uint32_t, const RECT*) { return 0; }
int CDIBBlitterMMX::SubColor(uint32_t, const RECT*) { return 0; }
int CDIBSurfaceImpl::Blur(const RECT*) { return 0; }
int CDIBSurfaceImpl::Mosaic(int, const RECT*) { return 0; }
int CDIBSurfaceImpl::Negate(const RECT*) { return 0; }
int CDIBSurfaceImpl::FadeColor(int, const RECT*) { return 0; }
int CDIBSurfaceImpl::FadeAlpha(int, const RECT*) { return 0; }
int CDIBSurfaceImpl::InvertAlpha(const RECT*) { return 0; }
int CDIBSurfaceImpl::SetAlpha(int, const RECT*) { return 0; }
int CDIBSurfaceImpl::KeyToAlpha(const RECT*) { return 0; }
int CDIBSurfaceImpl::GetAlphaAt(int, int) { return 0; }

// Real bodies come with the quad-mapping code.
int CDIBSurfaceImpl::QuadMapKeyed(const CDIBSurface32*, const POINT*, const POINT*, const RECT*, int) { return 0; }
int CDIBSurfaceImpl::QuadMapKeyedFromRect(const CDIBSurface32*, const RECT*, const POINT*, const RECT*) { return 0; }
int CDIBSurfaceImpl::QuadMapKeyedToRect(const CDIBSurface32*, const POINT*, const RECT*, const RECT*) { return 0; }
int CDIBSurfaceImpl::QuadMapOpaque(const CDIBSurface32*, const POINT*, const POINT*, const RECT*, int) { return 0; }
int CDIBSurfaceImpl::QuadMapOpaqueFromRect(const CDIBSurface32*, const RECT*, const POINT*, const RECT*) { return 0; }
int CDIBSurfaceImpl::QuadMapOpaqueToRect(const CDIBSurface32*, const POINT*, const RECT*, const RECT*) { return 0; }
int CDIBSurfaceImpl::RotateScaleKeyed(const CDIBSurface32*, const RECT*, int, int, int, int, int, const RECT*) { return 0; }
int CDIBSurfaceImpl::RotateScaleOpaque(const CDIBSurface32*, const RECT*, int, int, int, int, int, const RECT*) { return 0; }
int CDIBSurfaceImpl::Displace(const CDIBSurface32*, const CDisplacementMap*, int, int, const RECT*, RECT*) { return 0; }
