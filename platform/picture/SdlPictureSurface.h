#pragma once
// Inside platform/ only: an SDL surface handed over as a decoded picture.
#include <SDL.h>

#include "platform/picture/DecodedPicture.h"

// Copies a surface of any format into out as 0xAARRGGBB words and frees it. False for a null
// surface, sides outside 1..kMaxDecodedSide, or a failed conversion.
bool TakeSdlSurface(SDL_Surface* surface, QDecodedPicture& out);
