#pragma once
// Small RAII file API by ENGINE path (see HostPath.h). Engine code above platform/ opens,
// writes and deletes files only through these, never with open()/fopen() on its own. Every one
// reaches its file by one walk from a held folder (HostChase.h): links are followed by hand, each
// under the sticky-folder rule (IsHostForeignLink) wherever it stands in the path, and what is
// read, made, replaced or set aside is what that walk looked at, never the name looked up again.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

class HostFile {
public:
    // Opens an existing regular file for reading; null when it does not exist or cannot
    // be opened (a folder is not a file), errno telling which.
    static std::unique_ptr<HostFile> OpenRead(std::string_view enginePath);

    ~HostFile();
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    // Size in bytes; false when it cannot be read.
    bool Size(std::uint64_t& size) const;
    // Reads up to count bytes at the current position (retrying short reads until end of
    // file); returns the number of bytes read, or -1 on a read error.
    std::int64_t Read(void* buffer, std::size_t count);
    // True only when exactly count bytes were read.
    bool ReadExact(void* buffer, std::size_t count);
    // Moves to an absolute byte offset; false on failure.
    bool Seek(std::uint64_t offset);
    // Current byte offset.
    std::uint64_t Tell() const;
    // Closes the descriptor; false when close() failed. Idempotent.
    bool Close();

private:
    explicit HostFile(int descriptor);
    int m_Descriptor = -1;
    int m_ReadError = 0;  // an injected fault (HostFileFault.h): every read and seek fails with it
};

// Result of WriteHostFileSafely: the codes CDataFile::Write hands on.
enum HostWriteResult : int {
    kHostWriteOk = 0,
    kHostWriteOpenFailed = 1,   // the temporary file could not be created
    kHostWriteWriteFailed = 2,  // writing the bytes failed
    kHostWriteCloseFailed = 3,  // flushing, closing or renaming over the target failed
};

// Writes the bytes as the whole content of the file: into a temporary file of a unique name,
// created exclusively in the target's folder, then renamed over the target. An existing file whose name differs only in case is
// the one replaced (it keeps its spelling); a new file takes the spelling given. A symbolic
// link is written through: its final target is the file replaced, and the link stays (a link
// loop, which has no target, is replaced itself); another user's link (IsHostForeignLink) fails
// with EACCES. The new file keeps the old one's permission
// bits (rwx for owner, group and others; never set-user, set-group or sticky) plus the owner's
// read and write. A target that is not a regular file is never replaced: a
// folder fails with EISDIR, a FIFO, socket or device with EINVAL. On failure the temporary file is
// removed, the old file stays untouched and errno tells why.
int WriteHostFileSafely(std::string_view enginePath, const void* bytes, std::size_t count);

// Deletes a file, or a symbolic link (never its target); true when it was deleted. A folder,
// FIFO, socket or device under the name is left where it is (errno EISDIR or EINVAL).
bool DeleteHostFile(std::string_view enginePath);

// Keeps the file under the name at asideEnginePath, which must be free: a regular file is moved
// there in one step that never replaces what stands there (errno EEXIST); a symbolic link stays
// where it is, and a copy of its target's bytes is made there instead, so that the next write
// goes through the link. False when nothing was kept aside.
bool SetHostFileAside(std::string_view enginePath, std::string_view asideEnginePath);

// Renames a file in one step, replacing the target: an existing target whose name differs
// only in case is the one replaced (it keeps its spelling), and a target that is a symbolic
// link is replaced through it, as WriteHostFileSafely does, and one that is not a regular file
// never is. True when it was renamed.
bool RenameHostFile(std::string_view fromEnginePath, std::string_view toEnginePath);

// True for an existing regular file without the owner's write permission (whoever runs the
// program): a file the user marked read-only.
bool IsHostFileReadOnly(std::string_view enginePath);

// True when a new file can be made in the folder where a safe write of the target makes its
// temporary file (the folder of its final target when it is a symbolic link): one is made and
// removed again. folderEnginePath names that folder either way; errno tells why not.
bool CanMakeHostFileBeside(std::string_view targetEnginePath, std::string& folderEnginePath);

// True when the name's path meets a symbolic link that another user put in a sticky,
// world-writable folder (as /tmp), a link that belongs neither to this user nor to the folder's
// owner: the name itself, a link further down its chain, or one in a folder position on the way.
// Such a link is never followed: no write goes through it (errno EACCES), no read either.
// The kernel's protected-symlink rule, kept here too, where links are followed by hand.
bool IsHostForeignLink(std::string_view enginePath);

// True for a symbolic link whose final target does not exist (yet): a write makes it. A link
// loop is not one.
bool IsHostLinkToNowhere(std::string_view enginePath);

// True when anything at all is under the name: a file, a folder, a FIFO, a symbolic link even
// when it leads nowhere or into a loop.
bool HostNameExists(std::string_view enginePath);

// True when a regular file (or folder, when allowFolder) exists under the name.
bool HostFileExists(std::string_view enginePath, bool allowFolder = false);

// What the name leads to through any symbolic links. It is looked at, never opened: a FIFO never
// waits for its other end, a device is never touched. Missing also for a link that leads nowhere
// or into a loop.
enum class HostNodeKind { Missing, File, Folder, Fifo, Socket, Device };
HostNodeKind GetHostNodeKind(std::string_view enginePath);
// The kind of what a stat() mode describes (a mode of something that is there).
HostNodeKind HostNodeKindOf(mode_t mode);

// True when the name leads, through any symbolic links, to what is neither a regular file nor a
// folder: a FIFO, a socket, a device (GetHostNodeKind).
bool IsHostSpecialFile(std::string_view enginePath);

// False (errno EPERM) when a file stands at the name's final target that this user may not replace
// by renaming a new one over it: another user's file in a sticky folder (mode 1777, as /tmp) that
// is not this user's either. True where nothing is there yet.
bool CanReplaceHostFile(std::string_view enginePath);

// fopen() by engine path. The mode's first letter ("r", "w", "a") decides; a "+" anywhere
// adds reading/writing and other letters are ignored, so "aw+" appends. Null on failure. A file
// that is not there is made exclusively (never through a link put at the name meanwhile), and
// made says whether this call made it under the name itself (not at the end of a link there).
std::FILE* OpenHostStream(std::string_view enginePath, const char* mode, bool* made = nullptr);

// True when a file stands at the name (through the user's own links) and opens for appending: the
// file is opened through one walk and closed again, and nothing is ever made. False with errno
// otherwise: ENOENT when nothing is there (or a link leads nowhere yet), EACCES for another user's
// link on the way, ELOOP for a link loop, as an open for appending fails.
bool CanAppendToHostFile(std::string_view enginePath);

// Creates, exclusively, a new file of a unique name in the folder of the target (of its final
// target when it is a symbolic link) and opens it for binary writing: the temporary of a safe
// write that streams its content, renamed over the target once complete (RenameHostFile). Its engine path goes to tempEnginePath. Null
// when it cannot be made.
std::FILE* OpenHostTempStreamBeside(std::string_view targetEnginePath, std::string& tempEnginePath);

// Creates a new empty file "QLS<unique>.tmp" in the host's temporary folder and gives its
// engine path. False when it cannot be made.
bool CreateHostTempFile(std::string& enginePath);
