#pragma once
// Sound files built in memory for the sound tests: RIFF WAVE files around any data, and
// 16-bit stereo frames whose left sample is the frame index and right its complement, so a
// loop off by one, swapped channels or a misaligned byte shows in the samples.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/WaveFormat.h"

inline std::string LittleEndian32(std::uint32_t v)
{
    const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    return std::string(bytes, 4);
}

// A chunk: id, size (claimed, by default the body's), body and its pad byte.
inline std::string RiffChunk(const char* id, const std::string& body, std::int64_t claimed = -1)
{
    std::string chunk(id, 4);
    chunk += LittleEndian32(static_cast<std::uint32_t>(claimed < 0 ? body.size() : claimed));
    chunk += body;
    if (body.size() & 1)
        chunk += '\0';
    return chunk;
}

inline std::string FormatBytes(const WAVEFORMATEX& format, std::size_t size = sizeof(WAVEFORMATEX))
{
    std::string bytes(reinterpret_cast<const char*>(&format), sizeof format);
    bytes.resize(size, '\0');
    return bytes;
}

// "RIFF" size "WAVE" and the chunks.
inline std::string RiffWave(const std::string& chunks)
{
    return "RIFF" + LittleEndian32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

inline std::string WaveFile(const WAVEFORMATEX& format, const std::string& data)
{
    return RiffWave(RiffChunk("fmt ", FormatBytes(format, 16)) + RiffChunk("data", data));
}

inline std::string IndexFrames16(std::uint32_t first, std::uint32_t count)
{
    std::string bytes(count * 4, '\0');
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int16_t left = static_cast<std::int16_t>(first + i);
        const std::int16_t right = static_cast<std::int16_t>(~(first + i));
        std::memcpy(&bytes[i * 4], &left, 2);
        std::memcpy(&bytes[i * 4 + 2], &right, 2);
    }
    return bytes;
}

// A 16-bit stereo WAVE file of count index frames at rate.
inline std::string IndexWave(std::uint32_t count, std::uint32_t rate = 44100)
{
    return WaveFile(MakePcm16Format(2, rate), IndexFrames16(0, count));
}

// The left samples (frame indexes) of 16-bit stereo bytes.
inline std::vector<int> LeftSamples(const std::uint8_t* bytes, std::size_t size)
{
    std::vector<int> out;
    for (std::size_t at = 0; at + 4 <= size; at += 4) {
        std::int16_t left, right;
        std::memcpy(&left, bytes + at, 2);
        std::memcpy(&right, bytes + at + 2, 2);
        out.push_back(static_cast<std::uint16_t>(left) == static_cast<std::uint16_t>(~right) ? static_cast<std::uint16_t>(left) : -1);
    }
    return out;
}

// A pack archive of the oldest layout ("quorpack": 40-byte entries, raw members) holding one
// member: saved as "<folder>.dat", it stands for the folder.
inline std::string SingleMemberArchive(const std::string& member, const std::string& bytes)
{
    std::string entry = member;
    entry.resize(32, '\0');
    return "quorpack" + LittleEndian32(1) + entry + LittleEndian32(12 + 40) +
           LittleEndian32(static_cast<std::uint32_t>(bytes.size())) + bytes;
}
