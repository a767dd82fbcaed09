/*
 * One process-wide pointer, with no lock, holds the draw target; setting it hands back the
 * previous target.
 */
#include "graphics/surface/CurrentDrawTarget.h"

#include <utility>

namespace {
CDIBSurface32* g_CurrentDrawTarget = nullptr;
}

CDIBSurface32* GetCurrentDrawTarget() { return g_CurrentDrawTarget; }
CDIBSurface32* SetCurrentDrawTarget(CDIBSurface32* target) { return std::exchange(g_CurrentDrawTarget, target); }
