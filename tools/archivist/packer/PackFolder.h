#pragma once
// Packs every file below a folder into the archive "<folder>.dat" beside it (layout
// "quorpkDx"): members sorted by name, each stored LZSS-packed when that saves more than a
// fifth of its size, else raw (at exactly a fifth too). The archive is written to a temporary
// file beside it and renamed over any existing one (also one whose name differs only in case)
// at the end: a symbolic link of that name gives way to the archive, and what it leads to is
// never written. A cancel or a failure leaves no file behind.
#include <cstdint>
#include <string>

#include "tools/archivist/packer/PackReporter.h"

enum class PackResult {
    kPacked,     // archive written, success message shown
    kRefused,    // a check stopped the job (root, no files, a name or size that cannot be
                 // stored, the overwrite question answered Cancel); nothing written
    kCancelled,  // Cancel pressed in the progress dialog; nothing left behind
    kFailed,     // a file could not be read or the archive written; nothing left behind
};

// folder: an engine path; a relative one is completed against the base folder.
PackResult PackFolder(const std::string& folder, IPackReporter& reporter);

// The stored size of a member of size bytes whose count-only trial gave encodeResult and
// count: the count when the trial succeeded and is below size * 80 / 100 (rounded down: more
// than a fifth saved), else size (raw).
std::uint32_t PackedSizeFor(std::uint32_t size, int encodeResult, std::uint32_t count);
