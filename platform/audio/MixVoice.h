#pragma once
// The playing state of one buffer (or of a stop fade's tail), and the loop that mixes it.
// Internal to platform/audio.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/WaveFormat.h"

struct MixVoice {
    std::shared_ptr<std::vector<std::uint8_t>> pcm;   // shared between duplicates
    WAVEFORMATEX format {};
    std::uint32_t frames = 0;        // whole frames in the buffer
    std::uint64_t position = 0;      // source frames, 32.32 fixed point
    std::uint32_t frequency = 0;     // Hz
    int volume = 0;                  // hundredths of a decibel
    bool playing = false;
    bool looping = false;
    bool gainKnown = false;          // gain[] holds what the last block ended on
    float gain[2] = {0.0f, 0.0f};
    std::uint32_t fadeFrames = 0;    // a tail: output frames rendered since the stop
};

// The byte that is silence in the format's samples.
inline std::uint8_t SilenceByte(const WAVEFORMATEX& format)
{
    return format.wBitsPerSample == 8 ? 0x80 : 0x00;
}

// Mixes up to count output frames of the voice into out (stereo, added), stepping its
// position by step (32.32 source frames per output frame) and moving the per-channel gains
// linearly from from[] to to[] (reached on the last of the count frames). A voice that does
// not loop stops at its end (playing false, position 0). Returns the frames mixed.
std::uint32_t MixVoiceFrames(MixVoice& voice, std::uint64_t step, float* out, std::uint32_t count,
                             const float from[2], const float to[2]);

// Moves the voice on by count output frames without mixing (same end rule).
void SkipVoiceFrames(MixVoice& voice, std::uint64_t step, std::uint64_t count);
