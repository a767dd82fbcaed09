// Every (source, destination) byte pair of the weighted blends against one-line
// per-channel formulas, in both routine sets and every instruction set.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "BlitTestKit.h"
#include "graphics/blit/BlitRows.h"

namespace {

// Each channel maps its coordinate through a different bijection, so channel
// mix-ups show while every (s, d) pair still occurs once per channel.
uint32_t Spread(int v)
{
    const uint32_t b = uint32_t(v), g = 255 - uint32_t(v), r = uint32_t(v) ^ 0xA5;
    return (r << 16) | (g << 8) | b;
}

uint32_t Chan(uint32_t p, int c) { return (p >> (8 * c)) & 0xFF; }

constexpr std::array<uint32_t, 6> kRateBytes = {0, 1, 127, 128, 254, 255};

// All 36 (source rate, destination rate) byte pairs, three per call (one per channel).
std::vector<std::array<std::pair<uint32_t, uint32_t>, 3>> RateGroups()
{
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (uint32_t s : kRateBytes)
        for (uint32_t d : kRateBytes)
            pairs.emplace_back(s, d);
    std::vector<std::array<std::pair<uint32_t, uint32_t>, 3>> groups;
    for (size_t i = 0; i < pairs.size(); i += 3)
        groups.push_back({pairs[i], pairs[i + 1], pairs[i + 2]});
    return groups;
}

class BlitOracle : public ::testing::TestWithParam<BlitMode> {
protected:
    void SetUp() override
    {
        m_Mode = std::make_unique<ScopedBlitMode>(GetParam());
        m_Source = MakeSurface(256, 256, [](int x, int) { return Spread(x); });
        m_Dest = MakeSurface(256, 256, [](int, int) { return 0u; });
    }

    void SetSourceAlpha(uint32_t alpha)
    {
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                m_Source->GetImpl()->GetLine(y)[x] = (alpha << 24) | Spread(x);
    }

    void ResetDest()
    {
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                m_Dest->GetImpl()->GetLine(y)[x] = 0x5A000000u | Spread(y);
    }

    // Checks every pixel: colour channels by the oracle, alpha 0.
    template <class Oracle>
    void Check(const char* what, uint32_t alpha, Oracle oracle)
    {
        int failures = 0;
        for (int y = 0; y < 256 && failures < 5; ++y)
            for (int x = 0; x < 256 && failures < 5; ++x) {
                const uint32_t s = Spread(x), d = Spread(y), got = At(*m_Dest, x, y);
                uint32_t want = 0;
                for (int c = 0; c < 3; ++c)
                    want |= oracle(c, Chan(s, c), Chan(d, c)) << (8 * c);
                if (got != want) {
                    ADD_FAILURE() << what << " alpha " << alpha << " s " << std::hex << s << " d " << d
                                  << " got " << got << " want " << want;
                    ++failures;
                }
            }
    }

    std::unique_ptr<ScopedBlitMode> m_Mode;
    std::unique_ptr<CDIBSurface32> m_Source;
    std::unique_ptr<CDIBSurface32> m_Dest;
};

uint32_t Weigh(uint32_t s, uint32_t sw, uint32_t d, uint32_t dw) { return std::min(255u, (s * sw >> 8) + (d * dw >> 8)); }

uint32_t RateWord(const std::array<std::pair<uint32_t, uint32_t>, 3>& g, bool source)
{
    uint32_t w = 0;
    for (int c = 0; c < 3; ++c)
        w |= (source ? g[c].first : g[c].second) << (8 * c);
    return w;
}

TEST_P(BlitOracle, RateBlendsMatchShiftThenAddFormula)
{
    SetSourceAlpha(0x80);  // alpha is ignored by the rate blends; the key (0) never matches
    for (bool keyed : {false, true})
        for (const auto& g : RateGroups()) {
            ResetDest();
            const uint32_t S = RateWord(g, true), D = RateWord(g, false);
            if (keyed)
                m_Dest->GetImpl()->BlendKeyedRates(m_Source.get(), 0, 0, D, S, nullptr, nullptr, nullptr);
            else
                m_Dest->GetImpl()->BlendOpaqueRates(m_Source.get(), 0, 0, D, S, nullptr, nullptr, nullptr);
            Check("rates", 0x80, [&](int c, uint32_t s, uint32_t d) { return Weigh(s, g[c].first, d, g[c].second); });
        }
}

TEST_P(BlitOracle, AlphaBlitAtEverySourceAlpha)
{
    const bool mmx = GetParam().set == EBlitterSet::MMX;
    for (uint32_t a = 0; a < 256; ++a) {
        SetSourceAlpha(a);
        ResetDest();
        m_Dest->GetImpl()->AlphaBlit(m_Source.get(), 0, 0, nullptr, nullptr, nullptr);
        const uint32_t sw = a == 255 ? 256 : a;
        const uint32_t dw = mmx ? 256 - sw : (a == 0 ? 256 : 255 - a);
        Check("AlphaBlit", a, [&](int, uint32_t s, uint32_t d) { return Weigh(s, sw, d, dw); });
    }
}

uint32_t AlphaRatesOracle(uint32_t a, uint32_t S, uint32_t D, uint32_t s, uint32_t d)
{
    const uint32_t a1 = a == 255 ? 256 : a;
    return Weigh(s, (a1 * S) >> 8, d, 255 - ((a1 * (255 - D)) >> 8));
}

// Every (s, d) pair at every alpha, three rate pairs each (rotating through the 36),
// and all 36 rate pairs at the extreme alphas; the test below covers every
// (alpha, rate pair) combination, the weight-table test the reference's table.
TEST_P(BlitOracle, AlphaBlendRatesAtEverySourceAlpha)
{
    const auto groups = RateGroups();
    auto run = [&](uint32_t a, const std::array<std::pair<uint32_t, uint32_t>, 3>& g) {
        ResetDest();
        m_Dest->GetImpl()->AlphaBlendRates(m_Source.get(), 0, 0, RateWord(g, false), RateWord(g, true), nullptr,
                                           nullptr, nullptr);
        Check("AlphaBlendRates", a, [&](int c, uint32_t s, uint32_t d) {
            return AlphaRatesOracle(a, g[c].first, g[c].second, s, d);
        });
    };
    for (uint32_t a = 0; a < 256; ++a) {
        SetSourceAlpha(a);
        run(a, groups[a % groups.size()]);
        if (a <= 1 || a == 127 || a == 128 || a >= 254)
            for (const auto& g : groups)
                run(a, g);
    }
}

// Every alpha with every rate pair: alpha along x, s along y, d tied to s, so the
// weights of every (alpha, S, D) meet 256 (s, d) pairs in each instruction set.
TEST_P(BlitOracle, AlphaBlendRatesEveryAlphaWithEveryRatePair)
{
    auto dOf = [](int y) { return Spread(y ^ 0x5A); };
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            m_Source->GetImpl()->GetLine(y)[x] = (uint32_t(x) << 24) | Spread(y);
    for (const auto& g : RateGroups()) {
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                m_Dest->GetImpl()->GetLine(y)[x] = 0x5A000000u | dOf(y);
        m_Dest->GetImpl()->AlphaBlendRates(m_Source.get(), 0, 0, RateWord(g, false), RateWord(g, true), nullptr,
                                           nullptr, nullptr);
        int failures = 0;
        for (int y = 0; y < 256 && failures < 5; ++y)
            for (uint32_t a = 0; a < 256 && failures < 5; ++a) {
                const uint32_t s = Spread(y), d = dOf(y), got = At(*m_Dest, int(a), y);
                uint32_t want = 0;
                for (int c = 0; c < 3; ++c)
                    want |= AlphaRatesOracle(a, g[c].first, g[c].second, Chan(s, c), Chan(d, c)) << (8 * c);
                if (got != want) {
                    ADD_FAILURE() << "alpha " << a << " s " << std::hex << s << " d " << d << " got " << got
                                  << " want " << want;
                    ++failures;
                }
            }
    }
}

TEST(AlphaWeights, EveryAlphaAndRatePairGivesTheFormulaWeights)
{
    for (uint32_t S : kRateBytes)
        for (uint32_t D : kRateBytes) {
            SAlphaWeights w;
            BuildAlphaWeights(w, D * 0x010101u, S * 0x010101u);
            for (uint32_t a = 0; a < 256; ++a) {
                const uint32_t a1 = a == 255 ? 256 : a;
                const uint64_t sw = (a1 * S) >> 8, dw = 255 - ((a1 * (255 - D)) >> 8);
                ASSERT_EQ(w.source[a], sw | sw << 16 | sw << 32) << a << " " << S << " " << D;
                ASSERT_EQ(w.dest[a], dw | dw << 16 | dw << 32) << a << " " << S << " " << D;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(AllSets, BlitOracle, ::testing::ValuesIn(AllModes()),
                         [](const auto& info) { return ModeName(info.param); });

}  // namespace
