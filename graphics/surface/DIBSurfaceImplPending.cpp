// Placeholders for surface operations whose real bodies come with other code:
// each entry here is removed when its owner defines it in its own file.
#include "graphics/surface/DIBBlitter.h"
#include "graphics/surface/DIBSurface32.h"

// Real body comes with the picture-loading code.
int CDIBSurfaceImpl::Load(std::string, bool) { return 1; }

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
