/*
 * Writes a surface as a QGA file. Each row is copied into a byte buffer in stored order,
 * optionally LZSS-packed, and given the 24-byte header. The result replaces whatever is at the
 * full path. Mode 0 is the only one taken; packing that fails falls back to raw bytes.
 */
#include "graphics/picture/QgaSave.h"

#include "foundation/archive/LzssEncoder.h"
#include "foundation/paths/FilePaths.h"
#include "graphics/picture/QgaPicture.h"
#include "graphics/surface/DIBSurfaceImpl.h"
#include "platform/fs/ReplaceName.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The picture converter's encoder refuses inputs of 16 bytes or less.
constexpr std::uint32_t kSmallestPacked = 16;

// Writes value little-endian at at. For example, 0x01020304 becomes 04 03 02 01.
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

int SaveQga(const CDIBSurfaceImpl& surface, const std::string& fileName, int mode, bool pack)
{
    if (mode != 0)
        return 1;
    const int width = surface.GetWidth();
    const int height = surface.GetHeight();
    // Negative sides count as 0. The raw size must fit the header's 32-bit field, so for example
    // 40000 x 40000 x 4 bytes is refused.
    const std::uint64_t rawSize64 = std::uint64_t(width > 0 ? width : 0) * std::uint64_t(height > 0 ? height : 0) * 4;
    if (rawSize64 > 0xFFFFFFFFull)
        return 1;
    const auto rawSize = static_cast<std::uint32_t>(rawSize64);
    std::vector<std::uint8_t> pixels(rawSize);
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* line = surface.GetLine(y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = line[x]; // 0xAARRGGBB
            // The pixel's bytes are written low to high, giving B, G, R, A: the order LoadQga
            // copies back into the surface.
            pixels[at++] = static_cast<std::uint8_t>(pixel);
            pixels[at++] = static_cast<std::uint8_t>(pixel >> 8);
            pixels[at++] = static_cast<std::uint8_t>(pixel >> 16);
            pixels[at++] = static_cast<std::uint8_t>(pixel >> 24);
        }
    }
    std::unique_ptr<std::uint8_t[]> stream;
    std::uint32_t streamBytes = 0;
    bool packed = false;
    // An empty picture is never packed. An encoder failure or a null stream leaves packed false,
    // and the raw pixels are stored instead.
    if (pack && rawSize > 0) {
        auto encoder = std::make_unique<CLzssEncoder>(kSmallestPacked); // large state: off the stack
        packed = encoder->LzssEncode(pixels.data(), stream, rawSize, streamBytes, true) == 0 && stream;
    }
    const std::uint32_t stored = packed ? streamBytes : rawSize;
    std::vector<std::uint8_t> file(kQgaHeaderBytes + stored);
    file[0] = 'q';
    file[1] = 'g';
    file[2] = 'a';
    file[3] = 0;
    Put32(file, 4, static_cast<std::uint32_t>(width));
    Put32(file, 8, static_cast<std::uint32_t>(height));
    // LoadQga uses this flag to choose between copying and unpacking. It checks the raw size at
    // offset 16 against width x height x 4.
    Put32(file, 12, packed ? 1 : 0);
    Put32(file, 16, rawSize);
    Put32(file, 20, stored);
    const std::uint8_t* data = packed ? stream.get() : pixels.data();
    std::copy(data, data + stored, file.begin() + kQgaHeaderBytes);
    if (fileName.empty())
        return 1;
    // The picture converter's output: a link at the name gives way to the new file.
    return ReplaceHostName(MakeFullPath(fileName), file.data(), file.size());
}
