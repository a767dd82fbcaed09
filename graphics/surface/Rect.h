#pragma once
// The drawing code's rectangles and points are the engine's shared ones.
#include "foundation/types/Rect.h"
