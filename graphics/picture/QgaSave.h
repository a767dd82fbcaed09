#pragma once
// Writes a surface as a .qga picture: the 24-byte header ('q' 'g' 'a' 0, width, height, packed
// flag, raw size, stored size; 32-bit little-endian) and the pixels as bytes blue, green, red,
// alpha, rows from the top, raw or as one LZSS stream.
#include <string>

class CDIBSurfaceImpl;

// mode must be 0 (else 1, nothing written). pack: try the LZSS stream; the pixels stay raw when
// the encoder refuses them (16 bytes or less, or a stream not at least 8 bytes shorter). The
// file is written whole, as CDataFile::Write does (temporary file, then renamed; an existing
// file whose name differs only in case is the one replaced), except that a symbolic link at the
// name is replaced itself and what it leads to is never written (platform/fs/ReplaceName.h):
// 0, or the HostWriteResult code.
int SaveQga(const CDIBSurfaceImpl& surface, const std::string& fileName, int mode, bool pack);
