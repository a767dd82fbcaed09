#pragma once
// Whole-file reads and safe rewrites of a host file for the project-file editor.
#include <cstdint>
#include <string>
#include <string_view>

enum class QLinesRead;

// The largest project file read: far beyond any real one, small enough to hold in memory.
inline constexpr std::uint64_t kMaxProjectFileBytes = 64ull << 20;

// Reads the whole file into bytes. Anything but a regular file of at most kMaxProjectFileBytes
// (a folder, a FIFO, a device) is unreadable; opening it never waits. Unreadable: errno says why,
// EISDIR for a folder and EFBIG for a file too large too, 0 for a FIFO, a socket or a device.
QLinesRead ReadWholeFile(const std::string& path, std::string& bytes);

// Writes bytes to a new temporary file in path's folder, flushes it to the disk and renames
// it over path itself (platform/fs/ReplaceName.h): a symbolic link there gives way to the new
// file, and its target is never written. A file that existed keeps its permission bits. False
// when any step fails; the temporary file is then removed and path is untouched.
bool ReplaceFile(const std::string& path, std::string_view bytes);

// Test seam: the step that fails on purpose (kNone: none): reading an existing file, or a
// step of ReplaceFile.
enum class QLineFileFault { kNone, kRead, kOpen, kWrite, kClose, kRename };
void SetLineFileFaultForTest(QLineFileFault fault);
