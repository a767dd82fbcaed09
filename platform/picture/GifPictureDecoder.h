#pragma once
// The first frame of a GIF, decoded with giflib (which is fuzzed upstream) from memory.
#include <cstddef>
#include <cstdint>

#include "platform/picture/DecodedPicture.h"

// The first image at its own sides (its place on the logical screen is ignored), with the
// colour table it names and the transparent index of the control block before it as alpha 0.
// Indices past the table are opaque white, a GIF without any table is black. Image data that
// ends early leaves the remaining pixels at index 0. False for bytes that are not a GIF,
// headers giflib refuses, no image, or sides the file does not pay for (PictureClaims.h), and
// at the calling thread's end, asked between rows (EndAskStride.h).
bool DecodeGifPicture(const std::uint8_t* bytes, std::size_t size, QDecodedPicture& out);
