#pragma once
// The runtime's own picture format: a 24-byte header ('q' 'g' 'a' 0, width, height,
// compressed flag, raw size, stored size; 32-bit little-endian) and BGRA pixels, rows
// top-down, raw or one LZSS stream.
#include <string>

class CDIBSurfaceImpl;

inline constexpr unsigned kQgaHeaderBytes = 24;

// Reads name into the surface: 0; 1 unreadable or shorter than the header, 2 the surface
// cannot be made, 3 a raw size other than width x height x 4 or more than the payload can
// give (raw bytes present, or what a stream of that length decodes to at most), found before
// the surface is made, or an LZSS stream that runs out (the surface is then cleared to 0);
// CDIBSurfaceImpl::kLoadStopped when the thread's end stopped the read, the copy or the
// unpacking (the surface is then left without pixels). Alpha stays as stored.
int LoadQga(CDIBSurfaceImpl& surface, const std::string& name);
