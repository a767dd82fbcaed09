#pragma once
// What stands under the name of a file the player keeps (settings, variables, read lines, save
// slots), looked at once before it is read or written. Nothing is opened but a regular file, for
// reading, and nothing is changed.
#include <string_view>

#include "platform/fs/HostFile.h"

enum class HostFileState {
    Missing,        // nothing, or a symbolic link whose final target is not there yet
    Regular,        // a regular file this user can read to its end, with its owner's write bit
    ReadOnly,       // the same without its owner's write bit: marked read-only
    Unreadable,     // a regular file that does not read to its end (no permission, an I/O
                    // error), or a link loop
    NoRegularFile,  // a folder, FIFO, socket or device, or a link to one
    ForeignLink,    // a link that may not be followed (IsHostForeignLink)
    OthersFile,     // a regular file this user may not replace (CanReplaceHostFile)
};

struct HostFileLook {
    HostFileState state = HostFileState::Missing;
    HostNodeKind kind = HostNodeKind::Missing;  // for NoRegularFile: what it is
    int error = 0;                              // for Unreadable: why (errno)
};

HostFileLook LookAtHostFile(std::string_view enginePath);
