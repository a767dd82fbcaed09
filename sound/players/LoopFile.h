#pragma once
// ".sli" loop files: a key file (key=value lines) beside a WAVE or Ogg Vorbis piece whose
// integer keys "LoopStart" and "LoopLength" give its loop in sample frames.
#include <cstdint>
#include <string>

// start = LoopStart and end = LoopStart + LoopLength. False (no loop) when the file or a key
// is missing or the length is not above 0.
bool ReadLoopFile(const std::string& file, std::int32_t& start, std::int32_t& end);
