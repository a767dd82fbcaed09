// Differential fuzz: every instruction set draws exactly what the scalar
// reference draws (which itself aborts on any read outside the source rectangle
// or the source), nothing outside the destination area changes, and the clip
// write-back is the same.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "BlitTestKit.h"

namespace {

struct Case {
    int routine;
    int x, y;
    bool hasSourceRect, hasSize, hasClip;
    RECT sourceRect, clip;
    int size[2];
    uint32_t destRate, sourceRate;
};

uint32_t RandomPixel(std::mt19937& rng, uint32_t key)
{
    const uint32_t colour = rng() & 0xFFFFFF;
    switch (rng() % 6) {
    case 0: return key;                      // keyed out
    case 1: return 0x01000000u | key;        // key colour with alpha: drawn
    case 2: return colour;                   // alpha 0
    case 3: return 0xFF000000u | colour;     // opaque
    default: return (rng() & 0xFF000000u) | colour;
    }
}

int Between(std::mt19937& rng, int lo, int hi) { return lo + int(rng() % uint32_t(hi - lo + 1)); }

// Mostly around the extent with a few pixels of overhang; now and then inverted.
RECT RandomRect(std::mt19937& rng, int width, int height)
{
    RECT r{Between(rng, -3, width - 1), Between(rng, -2, height - 1), 0, 0};
    r.right = Between(rng, r.left + 1, width + 3);
    r.bottom = Between(rng, r.top + 1, height + 2);
    if (rng() % 8 == 0)
        std::swap(r.left, r.right);
    return r;
}

Case RandomCase(std::mt19937& rng, int sw, int sh, int dw, int dh)
{
    Case c{};
    c.routine = int(rng() % 32);
    c.x = rng() % 8 == 0 ? Between(rng, -80, 80) : Between(rng, -sw, dw);  // negative and past the edge
    c.y = Between(rng, -sh, dh);
    c.hasSourceRect = rng() % 3 != 0;
    c.sourceRect = RandomRect(rng, sw, sh);
    c.hasClip = rng() % 2 != 0;
    c.clip = RandomRect(rng, dw, dh);
    c.hasSize = rng() % 2 != 0;
    c.size[0] = rng() % 16 == 0 ? Between(rng, -3, 0) : Between(rng, 1, 2 * sw + 10);
    c.size[1] = rng() % 16 == 0 ? Between(rng, -3, 0) : Between(rng, 1, 2 * sh + 3);
    c.destRate = rng();  // top byte too: it must be ignored alike everywhere
    c.sourceRate = rng();
    if (rng() % 2) {
        const uint32_t level = rng() & 0xFF;
        c.destRate = DestRateOf(level);
        c.sourceRate = SourceRateOf(level);
    }
    return c;
}

// Runs one case into a fresh copy of dest; returns the pixels and the clip after the call.
std::vector<uint32_t> RunCase(const Case& c, const CDIBSurface32& source, const std::vector<uint32_t>& start, int dw,
                          int dh, RECT& clipAfter, RECT& drawn)
{
    auto dest = MakeSurface(dw, dh, [&](int x, int y) { return start[size_t(y) * dw + x]; });
    // The alignment slack after the last pixel is inside the heap block, where the address
    // checker cannot see a stray write: fill it and check it afterwards.
    CDIBSurfaceImpl& impl = *dest->GetImpl();
    uint8_t* end = reinterpret_cast<uint8_t*>(impl.GetPixels() + size_t(dw) * dh);
    const size_t slack = size_t(impl.m_PixelBlock.get() + size_t(dw) * dh * 4 + 7 - end);
    std::memset(end, 0xA5, slack);
    clipAfter = c.clip;
    Routines()[size_t(c.routine)].Call(*dest->GetImpl(), &source, c.x, c.y, c.destRate, c.sourceRate,
                                       c.hasSourceRect ? &c.sourceRect : nullptr, c.hasSize ? c.size : nullptr,
                                       c.hasClip ? &clipAfter : nullptr);
    drawn = dest->GetImpl()->m_DstRect;
    for (size_t i = 0; i < slack; ++i)
        EXPECT_EQ(end[i], 0xA5) << "write past the last pixel";
    return Pixels(*dest);
}

class BlitFuzz : public ::testing::TestWithParam<EBlitterSet> {};

TEST_P(BlitFuzz, EveryInstructionSetMatchesTheReference)
{
    std::mt19937 rng(20261214u + unsigned(GetParam()));
    std::vector<ESimdPath> paths;
    for (ESimdPath p : {ESimdPath::SSE2, ESimdPath::AVX2})
        if (IsSimdPathSupported(p))
            paths.push_back(p);

    int drawnCases = 0;
    for (int iteration = 0; iteration < 5000; ++iteration) {
        const int sw = 1 + int(rng() % 70), sh = 1 + int(rng() % 6);
        const int dw = 1 + int(rng() % 70), dh = 1 + int(rng() % 6);
        const uint32_t key = rng() & 0xFFFFFF;
        ScopedBlitMode mode({GetParam(), ESimdPath::Scalar});
        auto source = MakeSurface(sw, sh, [&](int, int) { return RandomPixel(rng, key); });
        source->GetImpl()->SetColorKeyValue(key);
        std::vector<uint32_t> start(size_t(dw) * dh);
        for (auto& p : start)
            p = RandomPixel(rng, key);
        const Case c = RandomCase(rng, sw, sh, dw, dh);
        const std::string what = std::string(Routines()[size_t(c.routine)].name) + " iteration " +
                                 std::to_string(iteration);

        RECT refClip, drawn;
        const std::vector<uint32_t> reference = RunCase(c, *source, start, dw, dh, refClip, drawn);
        // Nothing outside the destination area changes (a failed set-up leaves stale state, so
        // only a changed image needs an area).
        if (reference != start) {
            ++drawnCases;
            for (int y = 0; y < dh; ++y)
                for (int x = 0; x < dw; ++x) {
                    if (x < drawn.left || x >= drawn.right || y < drawn.top || y >= drawn.bottom) {
                        ASSERT_EQ(reference[size_t(y) * dw + x], start[size_t(y) * dw + x]) << what;
                    }
                }
        }
        for (ESimdPath path : paths) {
            SetSimdPathOverride(path);
            RECT clip, ignored;
            const std::vector<uint32_t> got = RunCase(c, *source, start, dw, dh, clip, ignored);
            ASSERT_EQ(got, reference) << what << " on " << GetSimdPathName(path);
            if (c.hasClip) {
                EXPECT_EQ(clip.left, refClip.left) << what;
                EXPECT_EQ(clip.right, refClip.right) << what;
                EXPECT_EQ(clip.top, refClip.top) << what;
                EXPECT_EQ(clip.bottom, refClip.bottom) << what;
            }
        }
    }
    // The generator must mostly produce visible blits, or the comparison proves little.
    EXPECT_GT(drawnCases, 1000);
}

INSTANTIATE_TEST_SUITE_P(BothSets, BlitFuzz, ::testing::Values(EBlitterSet::Plain, EBlitterSet::MMX),
                         [](const auto& info) { return std::string(info.param == EBlitterSet::Plain ? "plain" : "mmx"); });

}  // namespace
