/*
 * Decodes the first image of a GIF held in memory into 0xAARRGGBB pixels through giflib.
 * DecodeGifPicture checks the signature and opens giflib with ReadMemory as its reader over a
 * MemoryInput cursor. SkipToFirstImage then walks the records to the first image descriptor and
 * picks up any transparent index on the way. The image's sides are weighed against the file size,
 * and palette indices are read row by row in the order RowOrder gives. Last, each index is mapped
 * through a 256-entry palette. When the thread's end is asked, either loop stops and the call
 * returns false.
 */
#include "platform/picture/GifPictureDecoder.h"
#include "platform/picture/PictureClaims.h"
#include "platform/runtime/EndAskStride.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Cursor over the caller's bytes that giflib's reader callback advances; since each read is
// clamped, position never passes size.
struct MemoryInput {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t position;
};

int ReadMemory(GifFileType* gif, GifByteType* into, int count)
{
    auto& input = *static_cast<MemoryInput*>(gif->UserData);
    // A request is clamped to the bytes left, so a read near the end returns fewer bytes (0 at the
    // end) and a negative count reads nothing; e.g. size 100, position 95, count 10 gives n = 5.
    const std::size_t n = std::min<std::size_t>(count > 0 ? static_cast<std::size_t>(count) : 0,
                                                input.size - input.position);
    std::memcpy(into, input.bytes + input.position, n);
    input.position += n;
    return static_cast<int>(n);
}

// Lets GifHandle close the giflib file on every return path; the close error is dropped.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// Reads up to the first image descriptor; the transparent index of the last graphic control
// block on the way, -1 when none names one. False when no image follows.
bool SkipToFirstImage(GifFileType* gif, int& transparent)
{
    // Reset so that only control blocks met before this image count; when there are several, the
    // last one wins.
    transparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return false;
        // DGifGetImageDesc fills gif->Image, which the caller reads for sides, interlace and
        // colour table.
        if (type == IMAGE_DESC_RECORD_TYPE)
            return DGifGetImageDesc(gif) != GIF_ERROR;
        // Any other record, such as the terminator, means no image follows.
        if (type != EXTENSION_RECORD_TYPE)
            return false;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
            return false;
        // Graphic control: length 4, flags (bit 0: transparency), delay, index.
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
            transparent = (block[1] & 0x01) ? block[4] : -1;
        // The remaining sub-blocks must be consumed to reach the next record; a null block marks
        // their end.
        while (block) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                return false;
        }
    }
}

// Rows in file order: top-down, or the four passes of an interlaced image.
std::vector<int> RowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    // The four interlace passes; e.g. height 5 gives rows 0, 4, 2, 1, 3.
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass])
            rows.push_back(y);
    }
    return rows;
}

} // namespace

bool DecodeGifPicture(const std::uint8_t* bytes, std::size_t size, QDecodedPicture& out)
{
    // The signature is checked before giflib sees any byte, which needs at least six.
    if (!bytes || size < 6 || (std::memcmp(bytes, "GIF87a", 6) != 0 && std::memcmp(bytes, "GIF89a", 6) != 0))
        return false;
    MemoryInput input{bytes, size, 0};
    int error = 0;
    GifHandle gif(DGifOpen(&input, ReadMemory, &error));
    int transparent = -1;
    // DGifOpen gives null for headers it refuses.
    if (!gif || !SkipToFirstImage(gif.get(), transparent))
        return false;

    const GifImageDesc& image = gif->Image;
    const int width = image.Width;
    const int height = image.Height;
    // The claim is weighed against the file before the index buffer below is allocated.
    if (width < 1 || height < 1 || width > kMaxDecodedSide || height > kMaxDecodedSide ||
        !FitsPictureFile(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), size))
        return false;

    // Data that breaks off keeps the rows (and the part of a row) decoded before it; an end
    // asked between rows keeps nothing.
    const auto pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Zero-filled, so rows the data never reaches keep index 0.
    std::vector<GifPixelType> indices(pixelCount, 0);
    CEndAskStride stride;
    for (const int y : RowOrder(height, image.Interlace)) {
        // When Step reports the end asked, decoding stops with false before out is touched.
        if (stride.Step(static_cast<std::size_t>(width)))
            return false;
        // Each row lands at its real position y * width, interlaced or not; a failed line stops
        // reading but keeps what was decoded.
        if (DGifGetLine(gif.get(), &indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)], width) ==
            GIF_ERROR)
            break;
    }

    std::uint32_t palette[256];
    const ColorMapObject* map = image.ColorMap ? image.ColorMap : gif->SColorMap;
    // A local colour table takes precedence over the global one; ColorCount is clamped so Colors
    // is never read past 256 entries.
    const int colours = map ? std::clamp(map->ColorCount, 0, 256) : 0;
    for (int i = 0; i < 256; ++i) {
        // Indices past the table are opaque white; with no table at all, every entry is opaque
        // black.
        std::uint32_t argb = map ? 0xFFFFFFFFu : 0xFF000000u;
        if (i < colours) {
            const GifColorType& c = map->Colors[i];
            argb = 0xFF000000u | static_cast<std::uint32_t>(c.Red) << 16 | static_cast<std::uint32_t>(c.Green) << 8 |
                   c.Blue;
        }
        // With transparent at -1 no entry matches, so every entry stays opaque.
        if (i == transparent)
            argb &= 0x00FFFFFFu;
        palette[i] = argb;
    }

    out.pixels.resize(pixelCount);
    // Returns false when the end is asked; width * 4 is the byte size of one row, given for pacing
    // those asks.
    const bool whole = ForEachRowUntilEnd(height, static_cast<std::size_t>(width) * 4, [&](int y) {
        const std::size_t first = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (std::size_t i = first; i < first + static_cast<std::size_t>(width); ++i)
            out.pixels[i] = palette[indices[i]];
    });
    // A partly converted picture is discarded rather than returned.
    if (!whole) {
        out = {};
        return false;
    }
    out.width = width;
    out.height = height;
    return true;
}
