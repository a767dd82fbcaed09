#pragma once
// A write to a pipe whose reader has gone (a launcher's log, `2>&1 | tee log` whose tee ended
// at a logout) or past the file-size limit (`ulimit -f`) fails as any failed write does, with
// EPIPE or EFBIG, instead of ending the program by SIGPIPE or SIGXFSZ: a line that cannot be
// printed never costs the files written after it, and a file over the limit keeps its old
// content, named in the program's error as on a full disk.
#include <spawn.h>

// Ignores both signals. Call first thing in main.
void FailWritesInsteadOfSignalling();

// For a child started with posix_spawn: both signals get their default actions back (an
// ignored signal stays ignored across exec, and a shell pipeline in the child relies on
// SIGPIPE). Adds to the attributes' signal defaults and flags; false when they cannot be set.
bool RestoreWriteSignalsInChild(posix_spawnattr_t& attributes);
