/*
 * Wraps two caller-owned 32-bit pixel blocks as ARGB8888 SDL surfaces without copying them. The
 * source's blend mode and colour key are set once from the mode at construction, and each Blit
 * then copies the whole source. When either surface cannot be made, Blit does nothing.
 */
#include "platform/reference/SdlReferenceBlit.h"

#include <SDL.h>

struct CSdlReferenceBlit::Surfaces {
    SDL_Surface* source = nullptr;
    SDL_Surface* dest = nullptr;
};

CSdlReferenceBlit::CSdlReferenceBlit(void* source, int sourceWidth, int sourceHeight, int sourcePitch,
                                     void* dest, int destWidth, int destHeight, int destPitch,
                                     SdlReferenceMode mode, std::uint32_t key)
    : m_Surfaces(std::make_unique<Surfaces>())
{
    // The From variant points the surface at the caller's memory instead of allocating its own.
    m_Surfaces->source = SDL_CreateRGBSurfaceWithFormatFrom(source, sourceWidth, sourceHeight, 32, sourcePitch,
                                                            SDL_PIXELFORMAT_ARGB8888);
    m_Surfaces->dest = SDL_CreateRGBSurfaceWithFormatFrom(dest, destWidth, destHeight, 32, destPitch,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!m_Surfaces->source || !m_Surfaces->dest)
        return;
    SDL_SetSurfaceBlendMode(m_Surfaces->source,
                            mode == SdlReferenceMode::Blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    // In ColorKey mode, source pixels equal to key are left out; Copy and ColorKey both blit
    // without blending.
    if (mode == SdlReferenceMode::ColorKey)
        SDL_SetColorKey(m_Surfaces->source, SDL_TRUE, key);
}

CSdlReferenceBlit::~CSdlReferenceBlit()
{
    SDL_FreeSurface(m_Surfaces->source);
    SDL_FreeSurface(m_Surfaces->dest);
}

void CSdlReferenceBlit::Blit()
{
    if (m_Surfaces->source && m_Surfaces->dest)
        SDL_BlitSurface(m_Surfaces->source, nullptr, m_Surfaces->dest, nullptr);
}
