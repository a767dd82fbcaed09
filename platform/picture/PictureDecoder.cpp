/*
 * Host decoders for BMP, PNG, JPEG and GIF, and for DIBs handed back by picture plug-ins. Each
 * checks header claims against the byte count before SDL, SDL_image or giflib is called, and hands
 * any SDL surface to TakeSdlSurface for conversion and freeing. DecodeSystemPicture weighs the
 * claimed sides and the JPEG scan count first, then routes GIF to DecodeGifPicture.
 * DecodePluginDib rebuilds a BMP file image and passes it through DecodeBmpPicture, so
 * CheckBmpLayout checks plug-in output as well.
 */
#include "platform/picture/PictureDecoder.h"
#include "platform/picture/GifPictureDecoder.h"
#include "platform/picture/PictureClaims.h"
#include "platform/picture/SdlPictureSurface.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace {

// Little-endian reads, as BMP and DIB headers store their fields.
std::uint32_t Read16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8); }
std::uint32_t Read32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

} // namespace

bool CheckBmpLayout(const std::uint8_t* bytes, std::size_t size)
{
    constexpr std::size_t kFileHeader = 14;
    // 26 bytes hold the file header and the smallest (12-byte core) info header.
    if (!bytes || size < kFileHeader + 12 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const std::uint64_t headerSize = Read32(bytes + 14);
    std::int64_t width = 0, height = 0;
    std::uint32_t bitCount = 0, compression = 0, colorsUsed = 0, entrySize = 4;
    std::uint64_t masks = 0;
    // Core layout: width at 18, height at 20, planes at 22, bit count at 24.
    if (headerSize == 12) {  // the old core header: 16-bit sides, three-byte colour entries
        width = Read16(bytes + 18);
        height = Read16(bytes + 20);
        bitCount = Read16(bytes + 24);
        entrySize = 3;
    } else if (headerSize >= 40 && kFileHeader + headerSize <= size) {
        // Read signed, so a negative height (top-down) survives into the 64-bit value.
        width = static_cast<std::int32_t>(Read32(bytes + 18));
        height = static_cast<std::int32_t>(Read32(bytes + 22));
        bitCount = Read16(bytes + 28);
        compression = Read32(bytes + 30);
        colorsUsed = Read32(bytes + 46);
        // With a 40-byte header, masks follow the header (three 4-byte masks for compression 3,
        // four for 6); larger headers hold them inside.
        if (headerSize == 40 && compression == 3)
            masks = 12;
        else if (headerSize == 40 && compression == 6)
            masks = 16;
    } else {
        return false;
    }
    if (kFileHeader + headerSize > size)
        return false;
    // rows is 64-bit, so negating the most negative int32 height does not overflow.
    const std::int64_t rows = height < 0 ? -height : height;
    if (width < 1 || width > kMaxDecodedSide || rows < 1 || rows > kMaxDecodedSide)
        return false;
    switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    // 0 plain, 1 RLE8, 2 RLE4, 3 and 6 bit fields.
    const bool rle = compression == 1 || compression == 2;
    if (compression > 3 && compression != 6)
        return false;
    if ((compression == 1 && bitCount != 8) || (compression == 2 && bitCount != 4))
        return false;
    std::uint64_t entries = 0;
    if (bitCount <= 8) {
        // colorsUsed 0 means the full table for the bit count, e.g. 256 entries at 8 bits; more
        // than 256 are refused.
        entries = colorsUsed ? colorsUsed : (1u << bitCount);
        if (entries > 256)
            return false;
    }
    // Computed in 64 bits; with entries at most 256 the sum cannot overflow.
    const std::uint64_t tableEnd = kFileHeader + headerSize + masks + entries * entrySize;
    const std::uint64_t bitsOffset = Read32(bytes + 10);
    // The bits must start past the headers and inside the file.
    if (tableEnd > size || bitsOffset < kFileHeader + headerSize || bitsOffset >= size)
        return false;
    // Run-length rows may be short, but not so short that a few bytes claim any size.
    if (rle)
        return FitsPictureFile(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(rows), size);
    // Rows are padded to 4 bytes, e.g. width 3 at 24 bits: (72 + 31) / 32 * 4 = 12 bytes.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    // bitsOffset < size is known here, so the subtraction cannot wrap.
    return stride * static_cast<std::uint64_t>(rows) <= size - bitsOffset;
}

bool DecodeBmpPicture(const std::uint8_t* bytes, std::size_t size, QDecodedPicture& out)
{
    // SDL_RWFromConstMem takes an int size, so larger inputs are refused.
    if (!CheckBmpLayout(bytes, size) || size > 0x7FFFFFFF)
        return false;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!stream)
        return false;
    // freesrc 1 makes SDL close the stream; TakeSdlSurface also handles a null surface.
    return TakeSdlSurface(SDL_LoadBMP_RW(stream, 1), out);
}

bool DecodeSystemPicture(const std::uint8_t* bytes, std::size_t size, QDecodedPicture& out)
{
    if (!bytes || size == 0 || size > 0x7FFFFFFF)
        return false;
    // Only formats whose sides can be weighed against the file before the decoder
    // allocates them.
    std::uint32_t width = 0, height = 0;
    // ReadClaimedSides accepts only PNG, GIF and JPEG, so any other content ends here.
    if (!ReadClaimedSides(bytes, size, width, height) || !FitsPictureFile(width, height, size))
        return false;
    // The decoder walks every block once per scan, whatever the scan holds.
    if (CountJpegScans(bytes, size) > kMaxJpegScans)
        return false;
    // SDL2_image's GIF reader frees memory it never allocated on some broken files.
    if (size >= 3 && std::memcmp(bytes, "GIF", 3) == 0)
        return DecodeGifPicture(bytes, size, out);
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!stream)
        return false;
    // freesrc 1 makes SDL_image close the stream.
    return TakeSdlSurface(IMG_Load_RW(stream, 1), out);
}

bool DecodePluginDib(const void* bitmapInfo, const void* bits, QDecodedPicture& out)
{
    if (!bitmapInfo || !bits)
        return false;
    const auto* info = static_cast<const std::uint8_t*>(bitmapInfo);
    const std::uint32_t headerSize = Read32(info);
    if (headerSize < 40 || headerSize > 124)
        return false;
    const std::int64_t width = static_cast<std::int32_t>(Read32(info + 4));
    const std::int64_t height = static_cast<std::int32_t>(Read32(info + 8));
    const std::uint32_t bitCount = Read16(info + 14);
    const std::uint32_t compression = Read32(info + 16);
    const std::uint32_t colorsUsed = Read32(info + 32);
    const std::int64_t rows = height < 0 ? -height : height;
    // Only plain rows (0) and bit fields (3) are accepted from a plug-in.
    if (width < 1 || width > kMaxDecodedSide || rows < 1 || rows > kMaxDecodedSide || bitCount > 32 ||
        (compression != 0 && compression != 3))
        return false;
    std::uint64_t entries = bitCount <= 8 ? (colorsUsed ? colorsUsed : (1u << bitCount)) : 0;
    if (entries > 256)
        return false;
    // Bit-field masks are counted as separate bytes only after a 40-byte header.
    const std::uint64_t masks = headerSize == 40 && compression == 3 ? 12 : 0;
    const std::uint64_t infoSize = headerSize + masks + entries * 4;
    // Same padded stride as a BMP, e.g. width 10 at 1 bit: (10 + 31) / 32 * 4 = 4 bytes per row.
    const std::uint64_t bitsSize = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4 *
                                   static_cast<std::uint64_t>(rows);
    // Rebuilt as a BMP file image: file header, the info block, the rows.
    std::vector<std::uint8_t> file(14 + infoSize + bitsSize);
    const std::uint64_t offset = 14 + infoSize;
    file[0] = 'B';
    file[1] = 'M';
    // File size goes in bytes 2 to 5 and the bits offset in bytes 10 to 13, little-endian; bytes 6
    // to 9 stay zero from the vector's initialisation.
    for (int i = 0; i < 4; ++i) {
        file[2 + i] = static_cast<std::uint8_t>(file.size() >> (8 * i));
        file[10 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
    }
    // Both copies take their lengths from the header, so the caller's blocks must be at least that
    // long.
    std::memcpy(file.data() + 14, info, infoSize);
    std::memcpy(file.data() + offset, bits, bitsSize);
    // Passing the rebuilt image through the BMP path puts it through CheckBmpLayout.
    return DecodeBmpPicture(file.data(), file.size(), out);
}
