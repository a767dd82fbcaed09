// The drawing interface's own routines (alpha forms, automatic choice, defaults)
// and the facade's alpha forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/surface/DIBSurface32.h"

namespace {

// Records the calls the interface's default routines make.
class RecordingSurface : public IDrawSurface {
public:
    // Names of the overridden routines in call order; the default routines under test show up here
    // only through these overrides.
    std::vector<std::string> calls;
    // The destination and source rates from the last call to any rate form.
    uint32_t destRate = 0, sourceRate = 0;

    int BlitKeyed(const CDIBSurface32*, int, int, const RECT*, const int*, RECT*) override { return Note("BlitKeyed"); }
    int BlitOpaque(const CDIBSurface32*, int, int, const RECT*, const int*, RECT*) override { return Note("BlitOpaque"); }
    int BlendKeyedRates(const CDIBSurface32*, int, int, uint32_t d, uint32_t s, const RECT*, const int*, RECT*) override
    {
        return Rates("BlendKeyedRates", d, s);
    }
    int BlendOpaqueRates(const CDIBSurface32*, int, int, uint32_t d, uint32_t s, const RECT*, const int*, RECT*) override
    {
        return Rates("BlendOpaqueRates", d, s);
    }
    int AlphaBlendRates(const CDIBSurface32*, int, int, uint32_t d, uint32_t s, const RECT*, const int*, RECT*) override
    {
        return Rates("AlphaBlendRates", d, s);
    }
    int AlphaBlit(const CDIBSurface32*, int, int, const RECT*, const int*, RECT*) override { return Note("AlphaBlit"); }
    int AlphaBlendWhole(const CDIBSurface32*, int, int, int) override { return 0; }
    int Mosaic(int, const RECT*) override { return 0; }
    int Negate(const RECT*) override { return 0; }
    // A fixed 3x2 size, which the default GetAlphaAt uses as its bounds.
    void GetSize(int* w, int* h) const override { *w = 3, *h = 2; }
    bool IsLoaded() const override { return false; }
    int Clear(const RECT*) override { return 0; }
    int Load(std::string, bool) override { return 0; }
    // Reports failure, unlike the other stubs.
    int LoadPair(std::string, std::string, int) override { return 1; }
    int Release() override { return 0; }
    int SetColorKey(int, int, int) override { return 0; }
    int SetColorKeyAt(int, int) override { return 0; }

private:
    int Note(const char* name)
    {
        calls.emplace_back(name);
        return 0;
    }
    // Stores the rates before logging the name, so a test can read both after one call.
    int Rates(const char* name, uint32_t d, uint32_t s)
    {
        destRate = d, sourceRate = s;
        return Note(name);
    }
};

TEST(DrawSurface, AlphaFormsPassTheRatesOfTheLowByte)
{
    const struct {
        int alpha;
        uint32_t destRate, sourceRate;
    } levels[] = {{0, 0xFFFFFF, 0}, {128, 0x7F7F7F, 0x808080}, {255, 0, 0xFFFFFF}, {0x180, 0x7F7F7F, 0x808080}};
    for (const auto& l : levels) {
        RecordingSurface s;
        s.BlendKeyed(nullptr, 0, 0, l.alpha, nullptr, nullptr, nullptr);
        s.BlendOpaque(nullptr, 0, 0, l.alpha, nullptr, nullptr, nullptr);
        s.AlphaBlend(nullptr, 0, 0, l.alpha, nullptr, nullptr, nullptr);
        EXPECT_EQ(s.calls, (std::vector<std::string>{"BlendKeyedRates", "BlendOpaqueRates", "AlphaBlendRates"}));
        EXPECT_EQ(s.destRate, l.destRate) << l.alpha;
        EXPECT_EQ(s.sourceRate, l.sourceRate) << l.alpha;
    }
}

TEST(DrawSurface, AutomaticChoiceBySourceKindAndLevel)
{
    // Neither surface is created; only the alpha-channel flag set on the next line tells them
    // apart.
    CDIBSurface32 plain, withAlpha;
    *withAlpha.GetImpl()->AlphaChannelFlag() = 1;
    // At 255 the full-strength routine is chosen: keyed for a plain source, AlphaBlit for a source
    // with alpha. 256 still picks BlitKeyed. Below 255 the rate forms are chosen, and a source
    // with alpha takes AlphaBlendRates even at level 0.
    const struct {
        const CDIBSurface32* source;
        int level;
        const char* expected;
    } cases[] = {
        {&plain, 255, "BlitKeyed"}, {&withAlpha, 255, "AlphaBlit"}, {&plain, 256, "BlitKeyed"},
        {&plain, 100, "BlendKeyedRates"}, {&withAlpha, 100, "AlphaBlendRates"}, {&withAlpha, 0, "AlphaBlendRates"},
    };
    for (const auto& c : cases) {
        RecordingSurface s;
        s.BlendAuto(c.source, 0, 0, c.level, nullptr, nullptr, nullptr);
        EXPECT_EQ(s.calls, std::vector<std::string>{c.expected}) << c.level;
    }
}

TEST(DrawSurface, Defaults)
{
    RecordingSurface s;
    // Without overrides the interface reports kind 0, no alpha channel, and a Create that fails
    // with 1.
    EXPECT_EQ(s.GetSurfaceKind(), 0);
    EXPECT_FALSE(s.HasAlphaChannel());
    EXPECT_EQ(s.Create(4, 4, 0), 1);
    // GetAlphaAt answers 255 inside the 3x2 size from GetSize and 0 outside: (2,1) is inside,
    // while (3,1) and (-1,0) are not.
    EXPECT_EQ(s.GetAlphaAt(0, 0), 255);
    EXPECT_EQ(s.GetAlphaAt(2, 1), 255);
    EXPECT_EQ(s.GetAlphaAt(3, 1), 0);
    EXPECT_EQ(s.GetAlphaAt(-1, 0), 0);
    // The base versions are called directly; each returns 0 without reaching any recorded routine,
    // as the empty log confirms.
    EXPECT_EQ(s.IDrawSurface::AlphaBlit(nullptr, 0, 0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(s.IDrawSurface::AlphaBlendRates(nullptr, 0, 0, 0, 0, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(s.calls.empty());
}

// The 32-bit surface's alpha forms draw like the rate form with the level's rates.
TEST(DrawSurface, FacadeAlphaFormsDrawLikeTheirRates)
{
    // Each surface is 4x2 and filled with one colour, so any single pixel stands for the whole
    // result.
    auto make = [](uint32_t colour) {
        auto s = std::make_unique<CDIBSurface32>();
        s->GetImpl()->CreateAndFill(4, 2, colour);
        return s;
    };
    // A half-alpha source drawn over a destination whose alpha byte is 0.
    auto source = make(0x80FF8040);
    auto viaRates = make(0x00204060);
    viaRates->AlphaBlendRates(source.get(), 0, 0, 0x7F7F7F, 0x808080, nullptr, nullptr, nullptr);
    // The reference pixel, from the rate form with the rates of level 128.
    const uint32_t expected = viaRates->GetImpl()->GetPixel(1, 1);

    auto alpha = make(0x00204060);
    alpha->AlphaBlend(source.get(), 0, 0, 0x180, nullptr, nullptr, nullptr);  // low byte only
    EXPECT_EQ(alpha->GetImpl()->GetPixel(1, 1), expected);

    auto whole = make(0x00204060);
    // The whole-surface form at 128 must give the same pixel; (3,1) checks the far corner.
    whole->AlphaBlendWhole(source.get(), 0, 0, 128);
    EXPECT_EQ(whole->GetImpl()->GetPixel(3, 1), expected);

    auto keyed = make(0x00204060);
    keyed->BlendKeyed(source.get(), 0, 0, 128, nullptr, nullptr, nullptr);
    auto keyedRates = make(0x00204060);
    keyedRates->BlendKeyedRates(source.get(), 0, 0, 0x7F7F7F, 0x808080, nullptr, nullptr, nullptr);
    EXPECT_EQ(keyed->GetImpl()->GetPixel(0, 0), keyedRates->GetImpl()->GetPixel(0, 0));
    // The result must also differ from the untouched colour, so the keyed form really drew rather
    // than both calls doing nothing.
    EXPECT_NE(keyed->GetImpl()->GetPixel(0, 0), 0x00204060u);
}

}  // namespace
