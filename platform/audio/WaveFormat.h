#pragma once
// The engine's 18-byte wave-format record (little-endian, packed as files store it) and the
// checks the sound device makes on it.
#include <cstdint>

#pragma pack(push, 1)
struct WAVEFORMATEX {
    std::uint16_t wFormatTag;       // 1 = PCM; other tags name a codec
    std::uint16_t nChannels;
    std::uint32_t nSamplesPerSec;   // frames per second
    std::uint32_t nAvgBytesPerSec;
    std::uint16_t nBlockAlign;      // bytes per frame
    std::uint16_t wBitsPerSample;
    std::uint16_t cbSize;           // bytes of codec data after the record
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "the wave-format record is 18 bytes");

constexpr std::uint16_t kWaveFormatPcm = 1;
constexpr std::uint16_t kWaveFormatMpeg = 0x50;
constexpr std::uint16_t kWaveFormatMpegLayer3 = 0x55;

// Frequencies a buffer can be played at, in Hz.
constexpr std::uint32_t kMinBufferFrequency = 100;
constexpr std::uint32_t kMaxBufferFrequency = 100000;
// Buffer sizes in bytes.
constexpr std::uint32_t kMinBufferBytes = 4;
constexpr std::uint32_t kMaxBufferBytes = 0x0FFFFFFF;

// A format the device plays: PCM, 1 or 2 channels, 8 or 16 bits, a rate it can play, and a
// block align and average byte rate that agree with them.
inline bool IsPlayablePcmFormat(const WAVEFORMATEX& f)
{
    if (f.wFormatTag != kWaveFormatPcm || f.nChannels < 1 || f.nChannels > 2)
        return false;
    if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16)
        return false;
    if (f.nSamplesPerSec < kMinBufferFrequency || f.nSamplesPerSec > kMaxBufferFrequency)
        return false;
    return f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8 &&
           f.nAvgBytesPerSec == f.nSamplesPerSec * f.nBlockAlign;
}

// A 16-bit PCM record with channels and rate (what the decoders deliver).
inline WAVEFORMATEX MakePcm16Format(std::uint16_t channels, std::uint32_t rate)
{
    WAVEFORMATEX f {};
    f.wFormatTag = kWaveFormatPcm;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = 16;
    f.nBlockAlign = static_cast<std::uint16_t>(channels * 2);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    f.cbSize = 0;
    return f;
}
