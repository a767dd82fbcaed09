/*
 * Encodes a QDecodedPicture to PNG or JPEG in memory with SDL_image. The pixels are wrapped in a
 * surface without copying, the encoder writes into a memory stream, and on success the bytes
 * written become out.
 */
#include "platform/picture/PictureEncoder.h"

#include <SDL.h>
#include <SDL_image.h>

bool EncodePicture(const QDecodedPicture& picture, QPictureFormat format, std::vector<std::uint8_t>& out,
                   int quality)
{
    out.clear();
    // pixels must hold at least width * height words.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() < static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
        return false;
    // RGB888 takes the low 24 bits of each word and ignores the top byte, which drops alpha.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(picture.pixels.data()), picture.width, picture.height, 32, picture.width * 4,
        SDL_PIXELFORMAT_RGB888);
    if (!surface)
        return false;
    // Grows as the encoder writes; large enough for any picture of these sides.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(picture.width) * picture.height * 4 + 65536);
    SDL_RWops* stream = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    bool ok = false;
    if (stream) {
        const int result = format == QPictureFormat::Png ? IMG_SavePNG_RW(surface, stream, 0)
                                                         : IMG_SaveJPG_RW(surface, stream, 0, quality);
        // The stream starts at offset 0, so its position before closing is the number of bytes
        // written.
        const Sint64 written = SDL_RWtell(stream);
        SDL_RWclose(stream);
        // out is set only when the encoder reports success and wrote something; otherwise it stays
        // cleared.
        if (result == 0 && written > 0) {
            buffer.resize(static_cast<std::size_t>(written));
            out = std::move(buffer);
            ok = true;
        }
    }
    // The surface is freed on every path once created.
    SDL_FreeSurface(surface);
    return ok;
}
