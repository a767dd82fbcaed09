#pragma once
// Movie clips for the tests, each with a 440 Hz tone.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "platform/movie/MovieEncoder.h"

// Random pixels: as many bytes as the bit rate allows, so that reading them takes many blocks of
// the file.
inline bool WriteNoiseClip(const std::string& hostPath, int width, int height, int frames, int bitRate)
{
    MovieClipShape shape;
    shape.width = width;
    shape.height = height;
    shape.frames = frames;
    shape.toneHz = 440;
    shape.bitRate = bitRate;
    std::mt19937 noise(static_cast<std::uint32_t>(frames));
    return WriteMovieClip(hostPath, shape, [&](int, std::uint32_t* pixels) {
        std::generate(pixels, pixels + width * height, [&noise] { return 0xFF000000u | noise(); });
    });
}

// A grey clip of 160 x 120 at 25 frames a second.
inline bool WriteGreyClip(const std::string& hostPath, int frames)
{
    MovieClipShape shape;
    shape.frames = frames;
    shape.toneHz = 440;
    return WriteMovieClip(hostPath, shape, [](int, std::uint32_t* pixels) {
        std::fill(pixels, pixels + 160 * 120, 0xFF808080u);
    });
}
