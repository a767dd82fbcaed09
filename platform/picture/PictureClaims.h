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

// A JPEG's scans: every scan walks all blocks of its components, so a file of many scans that
// each say "nothing here" in a few bytes costs as much time per scan as the whole picture's
// blocks. Encoders write a handful (ten for a progressive picture, one per component for a
// sequential one); more than this is taken for damage.
inline constexpr std::uint32_t kMaxJpegScans = 256;

// The start-of-scan markers of a JPEG file image up to its end marker, met as the decoder meets
// them: segments are stepped over by their lengths, entropy-coded data and other bytes up to
// the next marker (stuffed bytes and restart markers are no marker). 0 for a file that does
// not begin with a JPEG's start marker. Linear in size.
std::uint32_t CountJpegScans(const std::uint8_t* bytes, std::size_t size);

// The sides a PNG (IHDR), GIF (logical screen and first image) or JPEG (first frame header)
// claims, the larger of each where a format gives two. False for any other content or a
// header that ends early.
bool ReadClaimedSides(const std::uint8_t* bytes, std::size_t size, std::uint32_t& width, std::uint32_t& height);
