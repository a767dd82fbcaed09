#pragma once
// Inside platform/ only: an SDL surface handed over as a decoded picture.
#include <SDL.h>

#include "platform/picture/DecodedPicture.h"

// Copies a surface of any format into out as 0xAARRGGBB words and frees it. The rows are
// converted a block at a time, the thread's end asked between blocks (EndAskStride.h). False for
// a null surface, sides outside 1..kMaxDecodedSide, a failed conversion or a stop at an end.
bool TakeSdlSurface(SDL_Surface* surface, QDecodedPicture& out);
