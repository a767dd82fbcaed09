#pragma once
// A file written by replacement goes first to ".qls-<pid>-<n>.tmp" beside it and is then renamed
// over the old one; a process killed between the two leaves the temporary file behind.
#include <string>

// Removes from the host folder every such file whose process no longer runs; the files of
// running processes (this one included) stay. Returns how many were removed.
int RemoveStaleTempFiles(const std::string& hostFolder);
