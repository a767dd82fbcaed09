// Blur: each pixel becomes (4 C + L + R + U + D) / 8 per colour channel, every term's
// channel cut to its upper five bits (so the division is exact), from the values the
// pixels had before the call. Alpha bytes stay.
#include <algorithm>
#include <memory>
#include <new>

#include "graphics/surface/effects/BlurWorkRow.h"
#include "graphics/surface/effects/EffectRect.h"

namespace {

bool g_WorkRowFails = false;

constexpr uint32_t kChannelTop5 = 0x00F8F8F8u;

// The three colour channels of 4 C + L + R + U + D, divided by 8; each channel's sum
// stays below 2^11, so the channels are summed in separate lanes of a 64-bit word.
inline uint32_t BlurPixel(uint32_t c, uint32_t l, uint32_t r, uint32_t u, uint32_t d)
{
    auto spread = [](uint32_t p) {
        p &= kChannelTop5;
        return (uint64_t{p & 0xFF}) | (uint64_t{(p >> 8) & 0xFF} << 16) | (uint64_t{(p >> 16) & 0xFF} << 32);
    };
    const uint64_t sum = 4 * spread(c) + spread(l) + spread(r) + spread(u) + spread(d);
    const uint32_t blue = static_cast<uint32_t>((sum >> 3) & 0xFF);
    const uint32_t green = static_cast<uint32_t>((sum >> 19) & 0xFF);
    const uint32_t red = static_cast<uint32_t>((sum >> 35) & 0xFF);
    return (c & 0xFF000000u) | (red << 16) | (green << 8) | blue;
}

}  // namespace

void SetBlurWorkRowFailsForTest(bool fails) { g_WorkRowFails = fails; }

int CDIBSurfaceImpl::Blur(const RECT* rect)
{
    const EffectArea area = GetEffectArea(*this, rect);
    if (area.IsEmpty())
        return 1;
    const int w = area.Width(), h = area.Height();
    if (w < 4 || h < 4)
        return 2;
    std::unique_ptr<uint32_t[]> work(g_WorkRowFails ? nullptr : new (std::nothrow) uint32_t[static_cast<size_t>(w)]);
    if (!work)
        return 3;
    const int left = area.rect.left, top = area.rect.top, bottom = area.rect.bottom;
    // The work row holds the new values of the row above the one being computed; the
    // top row's "new" values are its old ones.
    const uint32_t* first = GetLine(top) + left;
    std::copy(first, first + w, work.get());
    for (int y = top + 1; y < bottom - 1; ++y) {
        uint32_t* up = GetLine(y - 1) + left;
        const uint32_t* row = GetLine(y) + left;
        const uint32_t* down = GetLine(y + 1) + left;
        for (int i = 0; i < w; ++i) {
            // Old neighbours in the row; the area's edge columns reuse the inner one.
            const uint32_t l = i > 0 ? row[i - 1] : row[i + 1];
            const uint32_t r = i < w - 1 ? row[i + 1] : row[i - 1];
            const uint32_t n = BlurPixel(row[i], l, r, up[i], down[i]);
            up[i] = work[static_cast<size_t>(i)];  // U was read above: the row above takes its new value
            work[static_cast<size_t>(i)] = n;
        }
    }
    // The last row but one takes its new values, the last row a copy of them.
    std::copy(work.get(), work.get() + w, GetLine(bottom - 2) + left);
    std::copy(work.get(), work.get() + w, GetLine(bottom - 1) + left);
    return 0;
}
