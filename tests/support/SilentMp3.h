#pragma once
// An MP3 file of silence, of any length: MPEG-1 layer III frames at 44.1 kHz, stereo, whose
// side information and main data are all zero (every decoder makes 1,152 silent frames of
// each). Large files cost nothing to make.
#include <cstddef>
#include <string>

// Bytes of one frame at a bit rate (kbit/s) without padding.
inline std::size_t SilentMp3FrameBytes(int kbps)
{
    return static_cast<std::size_t>(144000 * kbps / 44100);
}

// frames frames at kbps (32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256 or 320).
inline std::string SilentMp3(std::size_t frames, int kbps = 128)
{
    static constexpr int kRates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    int code = 0;
    for (int i = 1; i < 15; ++i)
        if (kRates[i] == kbps)
            code = i;
    std::string frame(SilentMp3FrameBytes(kbps), '\0');
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xFB);               // MPEG-1, layer III, no checksum
    frame[2] = static_cast<char>(code << 4);          // the bit rate, 44.1 kHz, no padding
    frame[3] = static_cast<char>(0x00);               // stereo
    std::string out;
    out.reserve(frame.size() * frames);
    for (std::size_t i = 0; i < frames; ++i)
        out += frame;
    return out;
}
