// Placeholders for surface operations whose real bodies come with other code:
// each entry here is removed when its owner defines it in its own file.
#include "graphics/surface/DIBBlitter.h"
#include "graphics/surface/DIBSurface32.h"
