#pragma once
// Pack archives: a folder shipped as "<folder>.dat" beside where the folder would be.
// Layouts by magic (8 bytes, no 0): "quorpack" 40-byte entries {name[32], offset, size},
// raw members; "quorpkEx" 44-byte entries {name[32], offset, unpacked, stored};
// "quorpkDx" 268-byte entries {name[256], offset, unpacked, stored}. All numbers are
// unsigned 32-bit little-endian; the entries start at byte 12, after the entry count.
// A member whose stored size differs from its unpacked size is an LZSS stream.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/fs/HostFile.h"

struct PackArchiveMember {
    std::unique_ptr<HostFile> archive;  // open, positioned at the member's data
    std::uint64_t offset = 0;           // of the data from the start of the archive
    std::uint32_t unpackedSize = 0;
    std::uint32_t storedSize = 0;
    bool packed = false;
    std::uint64_t archiveSize = 0;      // bytes in the archive file
    // The entry's stored bytes reach past the archive's end, or a stream claims more than its
    // stored bytes can decode to: the member cannot be read.
    bool damaged = false;
    std::string archiveName;            // engine path of the archive
    std::string memberName;             // the entry's name as stored (bounded by its field)
};

// Looks for the file fullName (absolute, "\" separators) in the archives of its enclosing
// folders, innermost first, the root excepted. Archive and member names are matched without
// regard to ASCII case. An archive that cannot be opened or read, has another magic or lacks
// the member is passed over. True with out filled when found (out.damaged tells whether it
// can be read; size nothing from a damaged member).
bool FindPackArchiveMember(const std::string& fullName, PackArchiveMember& out);

// Reads the member found by FindPackArchiveMember into image (unpackedSize bytes) and closes
// the archive. 0 read, 3 no memory, 4 read failed, 5 close failed. A damaged member gives 4
// with an engine-log line and touches nothing (image may be null). A member whose stored
// bytes do not all come, or whose stream does not decode to exactly unpackedSize bytes with
// all its stored bytes, gives 4 with an engine-log line; image then holds no defined bytes.
// With endAnswering the stored bytes are read, and a stream unpacked, in blocks between which
// the calling thread's end check is asked (DataFile.h SetEndAnswering): a member stopped so
// gives 4 with errno EINTR and no line, for it is not damaged.
int ReadPackArchiveMember(PackArchiveMember& member, std::uint8_t* image, bool endAnswering = false);
