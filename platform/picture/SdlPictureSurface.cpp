#include "platform/picture/SdlPictureSurface.h"

#include <cstdint>
#include <cstring>

bool TakeSdlSurface(SDL_Surface* surface, QDecodedPicture& out)
{
    if (!surface)
        return false;
    bool ok = false;
    if (surface->w > 0 && surface->h > 0 && surface->w <= kMaxDecodedSide && surface->h <= kMaxDecodedSide) {
        if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
            if (SDL_LockSurface(argb) == 0) {
                out.width = argb->w;
                out.height = argb->h;
                out.pixels.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
                const auto* row = static_cast<const std::uint8_t*>(argb->pixels);
                for (int y = 0; y < argb->h; ++y, row += argb->pitch)
                    std::memcpy(&out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w)], row,
                                static_cast<std::size_t>(argb->w) * 4);
                SDL_UnlockSurface(argb);
                ok = true;
            }
            SDL_FreeSurface(argb);
        }
    }
    SDL_FreeSurface(surface);
    return ok;
}

