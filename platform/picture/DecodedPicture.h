#pragma once
// A picture decoded at the seam: width x height pixels, 0xAARRGGBB words, rows top-down,
// no padding between rows.
#include <cstdint>
#include <vector>

struct QDecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Sides above this are refused before anything is allocated (the surfaces' own limit).
inline constexpr int kMaxDecodedSide = 32767;
