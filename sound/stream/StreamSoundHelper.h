#pragma once
// The stream's buffer writer: owns the ring buffer and its write position, and refills it
// from the PCM reader. Data is decoded into the writer's own memory and copied into the
// buffer, so the mixer's lock is never held while decoding.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/SoundMixer.h"
#include "sound/readers/PCMReader.h"

class CDirectSound;

class rvStreamSoundHelper {
public:
    rvStreamSoundHelper(CDirectSound* device, CPCMReader* reader) : m_Device(device), m_Reader(reader) {}
    // Stops and releases the buffer.
    virtual ~rvStreamSoundHelper();
    rvStreamSoundHelper(const rvStreamSoundHelper&) = delete;
    rvStreamSoundHelper& operator=(const rvStreamSoundHelper&) = delete;

    // Clears the carry, the write position and the size; 1.
    virtual int Init();
    // A buffer of that many seconds of the reader's format, cleared; null when none.
    virtual std::shared_ptr<SoundBuffer> CreateDirectSoundBuffer(std::uint32_t seconds);
    // Writes n bytes (plus the carry) from the reader at the write position, never past the
    // buffer's end in one call; returns the bytes the reader gave.
    virtual std::uint32_t UpdateDirectSound(std::uint32_t n);
    virtual std::uint32_t GetWritePos() const { return m_WritePos; }
    // Carry and write position to 0; the reader moves to the byte position.
    virtual bool Reset(std::uint32_t bytePosition);
    virtual std::uint32_t GetBufferSize() const { return m_Size; }
    // Fills the whole buffer with silence; 0 (1 without buffer).
    virtual int ClearBuffer();
    // After the end of the data: writes silence over the carry and n more bytes (never past
    // the buffer's end in one call); returns the bytes written.
    std::uint32_t WriteSilence(std::uint32_t n);

private:
    // b := n + carry, cut at the buffer's end (the rest stays carried).
    std::uint32_t TakeRegion(std::uint32_t n);

    CDirectSound* m_Device;
    std::shared_ptr<SoundBuffer> m_Buffer;
    CPCMReader* m_Reader;             // borrowed
    std::uint32_t m_Carry = 0;        // bytes still to write
    std::atomic<std::uint32_t> m_WritePos {0};   // read by the primary thread for the position
    std::uint32_t m_Size = 0;
    std::uint32_t m_Seconds = 0;
    std::vector<std::uint8_t> m_Scratch;
};
