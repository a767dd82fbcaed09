// AlphaFromRule: the alpha of every pixel of the area from a 256-entry ramp indexed
// by the blue channel of the rule picture's pixel at the same place.
#include <algorithm>
#include <array>

#include "graphics/surface/effects/AlphaRuleRows.h"
#include "graphics/surface/effects/EffectRect.h"
#include "graphics/surface/DIBSurface32.h"

namespace {

// Entries up to from hold start, entries from to on hold end, and the entries between
// climb from start towards end; entry i between is start + ((end - start) * (i - from))
// / (to - from), truncated. (Counting from `from` keeps the ramp soft when from is below
// -1, as it is at the start of every rule transition.)
std::array<int, 256> BuildRamp(int from, int to, int start, int end)
{
    std::array<int, 256> ramp{};
    for (int i = 0; i <= std::min(from, 255); ++i)
        ramp[static_cast<size_t>(i)] = start;
    for (int i = std::max(from + 1, 0); i < std::min(to, 256); ++i)
        ramp[static_cast<size_t>(i)] = static_cast<int>(
            start + (static_cast<int64_t>(end) - start) * (static_cast<int64_t>(i) - from) /
                        (static_cast<int64_t>(to) - from));
    for (int i = std::max(to, 0); i < 256; ++i)
        ramp[static_cast<size_t>(i)] = end;
    return ramp;
}

}  // namespace

int CDIBSurfaceImpl::AlphaFromRule(const CDIBSurface32* rule, int from, int to, int startValue, int endValue,
                                   const RECT* rect)
{
    const CDIBSurfaceImpl* r = rule ? rule->GetImpl() : nullptr;
    if (!r || r->GetWidth() != GetWidth() || r->GetHeight() != GetHeight())
        return 1;
    // Alpha bytes ready to OR in: only an entry's low 8 bits reach the pixel.
    std::array<uint32_t, 256> alpha{};
    const auto ramp = BuildRamp(from, to, startValue, endValue);
    for (size_t i = 0; i < 256; ++i)
        alpha[i] = static_cast<uint32_t>(ramp[i]) << 24;
    const EffectArea area = GetEffectArea(*this, rect);
    const auto step = GetSimdPath() == ESimdPath::AVX2 ? AlphaRuleRowAvx2 : AlphaRuleRowScalar;
    int y = area.rect.top;
    ForEachAreaRow(*this, area, [&](uint32_t* row, int n) {
        step(row, r->GetLine(y++) + area.rect.left, n, alpha.data());
    });
    return 0;
}
