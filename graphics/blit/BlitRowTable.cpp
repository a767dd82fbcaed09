#include "graphics/blit/BlitRows.h"

const SBlitRowTable& GetBlitRowTable(EBlitterSet set, ESimdPath path)
{
    const bool mmx = set != EBlitterSet::Plain;
    switch (path) {
    default: return GetScalarBlitRows(mmx);
    }
}
