#pragma once
// Tones in and out of the sound tests: sine WAVE files, and how strongly a frequency sounds
// in a rendered mix (the Goertzel magnitude of the left channel, about the peak of a sine).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/SoundFiles.h"

inline double ToneLevel(const std::vector<float>& stereo, double hz, std::uint32_t rate = 44100)
{
    const std::size_t n = stereo.size() / 2;
    if (n == 0)
        return 0;
    const double coefficient = 2 * std::cos(2 * M_PI * hz / rate);
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double s0 = stereo[2 * i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return 2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(n);
}

// The largest absolute sample of a mix.
inline float PeakLevel(const std::vector<float>& stereo)
{
    float peak = 0;
    for (float v : stereo)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

// A 16-bit mono WAVE file holding ms of a sine at hz with the given peak (0..1).
inline std::string SineWave(double hz, std::uint32_t ms, double peak = 0.5, std::uint32_t rate = 44100)
{
    const std::uint32_t frames = static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms) * rate / 1000);
    std::string data(frames * 2, '\0');
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto sample = static_cast<std::int16_t>(std::lround(32767 * peak * std::sin(2 * M_PI * hz * i / rate)));
        std::memcpy(&data[i * 2], &sample, 2);
    }
    return WaveFile(MakePcm16Format(1, rate), data);
}
