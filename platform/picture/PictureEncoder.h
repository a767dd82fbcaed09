#pragma once
// Writes pictures in system formats (for the authoring tools, tests and benchmarks).
#include <cstdint>
#include <vector>

#include "platform/picture/DecodedPicture.h"

enum class QPictureFormat { Png, Jpeg };

// Encodes the picture's colour (alpha dropped) into out. quality (1 to 100) is for JPEG.
bool EncodePicture(const QDecodedPicture& picture, QPictureFormat format, std::vector<std::uint8_t>& out,
                   int quality = 95);
