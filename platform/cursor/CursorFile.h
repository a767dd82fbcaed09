#pragma once
// Mouse cursors from Windows cursor files (.cur, and the first frame of an .ani), decoded
// through SDL2_image with the hotspot taken from the file's own header.
#include <cstddef>
#include <cstdint>
#include <span>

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

// Makes the cursor of the file's bytes the process's cursor; false (the old cursor stays) when
// it cannot be decoded or no window system runs.
bool SetCursorFromFileBytes(std::span<const std::uint8_t> bytes);
// The system arrow.
void SetSystemArrowCursor();
