#pragma once
// The one FreeType library of the process and the faces opened from it. Internal to
// platform/fonts: FreeType calls are not re-entrant, so every use holds FontLock().
#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>
#include <string>

// Held around every FreeType call.
std::unique_lock<std::mutex> FontLock();

// The face of a file, opened once and kept for the life of the process; null when the
// file cannot be opened or is not scalable. Call with FontLock() held.
FT_Face OpenFace(const std::string& path, int index);
