#include "platform/picture/SdlPictureSurface.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/runtime/EndAskStride.h"

namespace {

// Rows first .. first + count - 1 of surface as a surface of their own over the same pixels,
// with its palette and colour key, so that a conversion of it gives those rows as the whole
// surface's conversion would. Null on failure.
SDL_Surface* RowsOf(SDL_Surface* surface, int first, int count)
{
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels) +
                   static_cast<std::size_t>(first) * static_cast<std::size_t>(surface->pitch);
    SDL_Surface* rows = SDL_CreateRGBSurfaceWithFormatFrom(pixels, surface->w, count, surface->format->BitsPerPixel,
                                                           surface->pitch, surface->format->format);
    if (!rows)
        return nullptr;
    Uint32 key = 0;
    if ((surface->format->palette && SDL_SetSurfacePalette(rows, surface->format->palette) != 0) ||
        (SDL_GetColorKey(surface, &key) == 0 && SDL_SetColorKey(rows, SDL_TRUE, key) != 0)) {
        SDL_FreeSurface(rows);
        return nullptr;
    }
    return rows;
}

// Appends the surface's rows to out.pixels as 0xAARRGGBB words, a block of rows at a time:
// false on a failed conversion or at an end asked between blocks.
bool AppendArgbRows(SDL_Surface* surface, QDecodedPicture& out)
{
    const std::size_t rowBytes = static_cast<std::size_t>(surface->w) * 4;
    const int blockRows = static_cast<int>(std::max<std::size_t>(1, kEndAskStrideBytes / rowBytes));
    for (int first = 0; first < surface->h; first += blockRows) {
        if (first > 0 && IsThreadEndAsked())
            return false;
        SDL_Surface* rows = RowsOf(surface, first, std::min(blockRows, surface->h - first));
        if (!rows)
            return false;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rows, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rows);
        if (!argb)
            return false;
        const auto* row = static_cast<const std::uint8_t*>(argb->pixels);
        for (int y = 0; y < argb->h; ++y, row += argb->pitch) {
            const auto* words = reinterpret_cast<const std::uint32_t*>(row);
            out.pixels.insert(out.pixels.end(), words, words + argb->w);
        }
        SDL_FreeSurface(argb);
    }
    return true;
}

} // namespace

bool TakeSdlSurface(SDL_Surface* surface, QDecodedPicture& out)
{
    // Freed (and unlocked) however this ends, running out of memory included.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> taken(surface, SDL_FreeSurface);
    if (!surface || surface->w <= 0 || surface->h <= 0 || surface->w > kMaxDecodedSide ||
        surface->h > kMaxDecodedSide || SDL_LockSurface(surface) != 0)
        return false;
    out.width = surface->w;
    out.height = surface->h;
    out.pixels.clear();
    out.pixels.reserve(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
    const bool ok = AppendArgbRows(surface, out);
    if (!ok)
        out = {};
    return ok;
}
