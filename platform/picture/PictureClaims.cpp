#include "platform/picture/PictureClaims.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t Be16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] << 8 | p[1]); }
std::uint32_t Le16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8); }
std::uint32_t Be32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

bool PngSides(const std::uint8_t* bytes, std::size_t size, std::uint32_t& width, std::uint32_t& height)
{
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 24 || std::memcmp(bytes, kSignature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    width = Be32(bytes + 16);
    height = Be32(bytes + 20);
    return true;
}

// The logical screen, then blocks up to the first image descriptor, whose sides the
// decoder allocates.
bool GifSides(const std::uint8_t* bytes, std::size_t size, std::uint32_t& width, std::uint32_t& height)
{
    if (size < 13 || (std::memcmp(bytes, "GIF87a", 6) != 0 && std::memcmp(bytes, "GIF89a", 6) != 0))
        return false;
    width = Le16(bytes + 6);
    height = Le16(bytes + 8);
    std::size_t pos = 13;
    if (bytes[10] & 0x80)
        pos += 3u << ((bytes[10] & 7) + 1);
    while (pos < size) {
        const std::uint8_t block = bytes[pos];
        if (block == ',') {
            if (size - pos < 10)
                return false;
            width = std::max(width, Le16(bytes + pos + 5));
            height = std::max(height, Le16(bytes + pos + 7));
            return true;
        }
        if (block != '!' || size - pos < 2)
            return false;
        // An extension: its label, then sub-blocks up to an empty one.
        pos += 2;
        while (pos < size && bytes[pos] != 0)
            pos += 1u + bytes[pos];
        ++pos;
    }
    return false;
}

bool JpegSides(const std::uint8_t* bytes, std::size_t size, std::uint32_t& width, std::uint32_t& height)
{
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    std::size_t pos = 2;
    while (pos + 4 <= size) {
        if (bytes[pos] != 0xFF)
            return false;
        const std::uint8_t marker = bytes[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        const std::uint32_t length = Be16(bytes + pos + 2);
        // Frame headers: SOF0-3, 5-7, 9-11, 13-15 (C4, C8 and CC are other segments).
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || size - pos < 9)
                return false;
            height = Be16(bytes + pos + 5);
            width = Be16(bytes + pos + 7);
            return true;
        }
        if (marker == 0xD9 || marker == 0xDA || length < 2)
            return false;  // image end or scan data before any frame header
        pos += 2 + length;
    }
    return false;
}

} // namespace

bool FitsPictureFile(std::uint64_t width, std::uint64_t rows, std::size_t fileSize)
{
    if (width > 0xFFFFFFFFu || rows > 0xFFFFFFFFu)
        return false;
    const std::uint64_t files = std::min<std::uint64_t>(fileSize, std::uint64_t{1} << 40);
    return width * rows <= (kPictureFloorBytes + kPictureBytesPerFileByte * files) / 4;
}

std::uint32_t CountJpegScans(const std::uint8_t* bytes, std::size_t size)
{
    if (!bytes || size < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return 0;
    std::uint32_t scans = 0;
    std::size_t pos = 2;
    while (pos < size) {
        // The next marker is a 0xFF, fill bytes, then a code; the decoder passes over anything
        // before it, as it passes over a scan's data once that is decoded.
        const void* found = std::memchr(bytes + pos, 0xFF, size - pos);
        if (!found)
            break;
        pos = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - bytes);
        while (pos < size && bytes[pos] == 0xFF)
            ++pos;
        if (pos >= size)
            break;
        const std::uint8_t code = bytes[pos++];
        // A stuffed 0xFF of scan data, TEM, the restart markers and SOI carry no length.
        if (code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= 0xD8))
            continue;
        if (code == 0xD9)
            break;  // the end of the image: nothing after it is read
        if (code == 0xDA)
            ++scans;
        if (size - pos < 2)
            break;
        const std::size_t length = Be16(bytes + pos);
        pos += length < 2 ? 2 : length;
    }
    return scans;
}

bool ReadClaimedSides(const std::uint8_t* bytes, std::size_t size, std::uint32_t& width, std::uint32_t& height)
{
    if (!bytes)
        return false;
    return PngSides(bytes, size, width, height) || GifSides(bytes, size, width, height) ||
           JpegSides(bytes, size, width, height);
}
