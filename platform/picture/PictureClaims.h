#pragma once
// What a picture file may claim before it is decoded: its sides, checked against the size of
// the file, so that no decoder allocates more than a bounded multiple of what its bytes give.
#include <cstddef>
#include <cstdint>

// Pixels beyond a floor (a 2048 x 2048 picture) must be paid for by the file: at most this
// many bytes of 32-bit pixels per byte of file, well above what run-length and deflate
// coding reach on real pictures.
inline constexpr std::uint64_t kPictureFloorBytes = std::uint64_t{16} << 20;
inline constexpr std::uint64_t kPictureBytesPerFileByte = 4096;

// Whether width x rows 32-bit pixels are a believable claim for a file of fileSize bytes.
bool FitsPictureFile(std::uint64_t width, std::uint64_t rows, std::size_t fileSize);

// The sides a PNG (IHDR), GIF (logical screen and first image) or JPEG (first frame header)
// claims, the larger of each where a format gives two. False for any other content or a
// header that ends early.
bool ReadClaimedSides(const std::uint8_t* bytes, std::size_t size, std::uint32_t& width, std::uint32_t& height);
