#pragma once
// The tables of the fades, indexed by a channel value. Each call builds its own
// (256 entries: cheap next to the pixels), so results never depend on which level
// or surface an earlier call brought, and the fades are safe on any thread.
#include <algorithm>
#include <array>
#include <cstdint>

using FadeTable = std::array<uint32_t, 256>;

// Levels outside 0..256 would run a channel into the next one: they are clamped.
inline int ClampFadeLevel(int level) { return std::clamp(level, 0, 256); }

// Entry i = (i * level) >> 8: a colour channel scaled by level / 256.
inline FadeTable BuildColorFadeTable(int level)
{
    FadeTable t{};
    for (uint32_t i = 0; i < 256; ++i)
        t[i] = (i * static_cast<uint32_t>(level)) >> 8;
    return t;
}

// Entry i = ((i * level) >> 8) << 24: an alpha byte scaled by level / 256, in place.
inline FadeTable BuildAlphaFadeTable(int level)
{
    FadeTable t{};
    for (uint32_t i = 0; i < 256; ++i)
        t[i] = ((i * static_cast<uint32_t>(level)) >> 8) << 24;
    return t;
}
