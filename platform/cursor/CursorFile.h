#pragma once
// Mouse cursors from Windows cursor files (.cur, and the first frame of an .ani), decoded
// through SDL2_image with the hotspot taken from the file's own header. Decoding and making
// the cursor are apart: decoding needs no window, and tests put a host of their own in place
// of the window system's cursors.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/picture/DecodedPicture.h"

struct QCursorHotspot {
    int x = 0;
    int y = 0;
};

// The bytes of the first cursor image in an .ani ("RIFF" "ACON" ... "icon"); the input itself
// for anything else. Empty when an .ani holds no readable frame.
std::span<const std::uint8_t> FirstCursorImage(std::span<const std::uint8_t> bytes);
// The hotspot of the first entry of a .cur header (type 2); false for anything else or a file
// too short to hold it.
bool ReadCursorHotspot(std::span<const std::uint8_t> bytes, QCursorHotspot& hotspot);

// The picture and hotspot (kept inside the picture) of a cursor file's first image: a .cur, or
// a picture the system decoders read. False when it cannot be decoded or claims more pixels
// than its bytes pay for (PictureClaims.h).
bool DecodeCursorFile(std::span<const std::uint8_t> bytes, QDecodedPicture& picture, QCursorHotspot& hotspot);

// Where cursors go: the window system's unless a test installs its own.
class ICursorHost {
public:
    virtual ~ICursorHost() = default;
    // False (the old cursor stays) when the host refuses it.
    virtual bool SetPicture(const QDecodedPicture& picture, QCursorHotspot hotspot) = 0;
    virtual void SetArrow() = 0;
};
// Installs a host (not owned); null restores the window system's.
void SetCursorHost(ICursorHost* host);

// Makes the cursor of the file's bytes the process's cursor; false (the old cursor stays) when
// it cannot be decoded or the host refuses it (no window system runs).
bool SetCursorFromFileBytes(std::span<const std::uint8_t> bytes);
// The system arrow.
void SetSystemArrowCursor();
