#pragma once
// A PCM reader: opens one sound file by name and hands out its samples as PCM bytes in the
// layout of GetFormat, can be repositioned and loops by itself. Byte counts and positions
// are in output bytes and always fall on whole frames (block-align units): counts and
// positions given in between are rounded down.
//
// Used by one thread at a time (no lock of its own). Owners free a reader with Release.
#include <cstdint>

#include "platform/audio/WaveFormat.h"

class CPCMReader {
public:
    virtual ~CPCMReader() = default;
    virtual void Release() { delete this; }
    // True when the reader can deliver PCM for the named file.
    virtual bool Open(const char* name) = 0;
    // Up to count bytes into buffer; fewer only at the end of a stream that does not loop.
    virtual std::uint32_t Read(void* buffer, std::uint32_t count) = 0;
    virtual int GetLength() = 0;       // milliseconds
    virtual int GetCurrentPos() = 0;   // milliseconds
    virtual bool SetCurrentPos(std::uint32_t bytes) = 0;
    // Whether Read loops at the end of the data (or of the loop range); returns the old flag.
    virtual bool SetLoop(bool loop) = 0;
    // Loop range in frames; a range whose end is 0 or not after its start is no range.
    virtual void SetLoopRange(std::int32_t startFrame, std::int32_t endFrame) = 0;
    virtual const WAVEFORMATEX* GetFormat() = 0;
    virtual std::uint32_t GetPCMLength() = 0;   // bytes of the whole file
    virtual std::uint32_t SecondsToBytes(std::uint32_t seconds) = 0;
    virtual std::uint32_t MillisecondsToBytes(std::uint32_t ms) = 0;
    virtual std::uint32_t BytesToMilliseconds(std::uint32_t bytes) = 0;
};

// count rounded down to whole frames of the format (0 without a format or block align).
std::uint32_t AlignToFrames(std::uint64_t count, const WAVEFORMATEX* format);
// bytes x 1000 / the format's average bytes per second (0 without).
std::uint32_t FormatBytesToMilliseconds(std::uint32_t bytes, const WAVEFORMATEX* format);

// A reader that loops inside its own data (Ogg Vorbis, raw WAVE): the loop flag, the loop
// range and the decoder's byte position, and the walk that reads through loops.
class CLoopingPCMReader : public CPCMReader {
public:
    bool SetLoop(bool loop) override;
    void SetLoopRange(std::int32_t startFrame, std::int32_t endFrame) override;

protected:
    explicit CLoopingPCMReader(bool loop) : m_Loop(loop) {}

    // Decodes up to count bytes at the decoder's position (fewer at the end of the data).
    virtual std::uint32_t Fill(std::uint8_t* dest, std::uint32_t count) = 0;
    // Moves the decoder to a frame.
    virtual void SeekFrame(std::uint32_t frame) = 0;
    // Reads count bytes (whole frames of blockAlign) through Fill: with the loop flag, past
    // the loop end the data goes on at the loop start, and past the end of the data at
    // frame 0, unless the calling thread's end is asked (platform/runtime/ThreadEndCheck.h):
    // then the read ends there, short.
    std::uint32_t ReadLooped(void* buffer, std::uint32_t count, std::uint32_t blockAlign);

    bool m_Loop;
    std::int32_t m_LoopStart = 0;
    std::int32_t m_LoopEnd = 0;
    std::int64_t m_Delivered = 0;   // the decoder's byte position in the output
};
