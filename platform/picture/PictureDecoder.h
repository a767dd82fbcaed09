#pragma once
// Decoders of the host for the picture formats the engine does not read itself. Both read
// only the size bytes given and never keep the pointer. A decode can take seconds (a picture of
// huge sides), most of it inside the library, which cannot be stopped: run it watched
// (WatchedWork.h). Our own loops over its rows (the conversion to 0xAARRGGBB, GIF's rows) ask the
// calling thread's end between blocks and give false there.
#include <cstddef>
#include <cstdint>

#include "platform/picture/DecodedPicture.h"

// JPEG and PNG decoded by SDL2_image, GIF by giflib (GifPictureDecoder.h), once their
// claimed sides fit the file and a JPEG has at most kMaxJpegScans scans (PictureClaims.h). Alpha
// is as decoded (0xFF where the format has none). False for any other content, a claim beyond
// the file, or bytes no decoder accepts.
bool DecodeSystemPicture(const std::uint8_t* bytes, std::size_t size, QDecodedPicture& out);

// Any BMP SDL's reader takes (palette, 16 and 32 bits, RLE...). The headers are checked
// against size first (CheckBmpLayout); false for a layout outside the file or a refused file.
bool DecodeBmpPicture(const std::uint8_t* bytes, std::size_t size, QDecodedPicture& out);

// The layout of a BMP file image: header, colour table and bits must lie inside size bytes,
// sides must be 1 to kMaxDecodedSide (a negative height is a top-down picture), uncompressed
// bits must hold every row and run-length pictures must fit their file (PictureClaims.h).
// True when they do.
bool CheckBmpLayout(const std::uint8_t* bytes, std::size_t size);

// A DIB as a picture plug-in returns it: a BITMAPINFO block (header and colour table) and
// the rows. Their lengths come from the header, which is trusted as far as it is sane
// (header 40 to 124 bytes, at most 256 colour entries, plain or bit-field rows).
bool DecodePluginDib(const void* bitmapInfo, const void* bits, QDecodedPicture& out);
