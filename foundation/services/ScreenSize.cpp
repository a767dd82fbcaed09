/*
 * Holds the published screen size in one global, 640 x 480 until set.
 */
#include "foundation/services/ScreenSize.h"

namespace {
QScreenSize g_ScreenSize;
}

QScreenSize GetScreenSize() { return g_ScreenSize; }
void SetScreenSize(QScreenSize size) { g_ScreenSize = size; }
