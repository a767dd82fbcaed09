#pragma once
// A sound file's raw data: the bytes of its sound data (compressed or not) and its own
// format record, read piece by piece. Positions count from the first byte of the sound data.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/WaveFormat.h"

class CSoundFileSource {
public:
    // True when something was open.
    virtual bool Close() = 0;
    virtual bool Open(const std::string& name) = 0;
    // Derived classes close in their own destructors.
    virtual ~CSoundFileSource() = default;
    // Up to count bytes of sound data from the position.
    virtual std::uint32_t Read(void* buffer, std::uint32_t count) = 0;
    // Back to the first byte of the sound data: 0, or -1 when not open.
    virtual int Rewind() = 0;
    // Moves by a signed distance (kept inside the sound data).
    virtual std::int64_t Seek(std::int64_t distance) = 0;
    // Bytes from the first byte of the sound data; -1 when not open.
    virtual std::int64_t GetPosition() = 0;
    // The file's own format record (null when not open) and its size in bytes (18 or more;
    // the record's cbSize may claim more than that, and is not to be trusted beyond it).
    virtual const WAVEFORMATEX* GetFormat() = 0;
    virtual std::uint32_t GetFormatSize() = 0;
    // Bytes of sound data.
    virtual std::uint32_t GetSize() = 0;
};

// A RIFF WAVE source for the name, else an MP3 source; null when neither opens it.
std::unique_ptr<CSoundFileSource> OpenSoundFileSource(const std::string& name);

// A seam for tests: runs before each read of a sound file's bytes from disk by a source that
// reads piece by piece (the MP3 source), on the reading thread: a slow disk. Empty removes it;
// set it only while no sound file is being read.
void SetSoundFileReadHook(std::function<void()> hook);
// Used by the sources before each such read.
void RunSoundFileReadHook();
