// Alpha tools and the draws that choose their blit by the source's kind.
#include <gtest/gtest.h>

#include "EffectsTestSupport.h"
#include "graphics/transitions/RecordingSurface.h"

namespace {

// FadeAlpha scales each alpha byte by level / 256 and leaves the colour bytes alone. A rectangle
// wholly outside the surface still returns 0.
TEST(AlphaToolsTest, FadeAlphaAndCopyFadeAlpha)
{
    auto s = MakeSurface(4, 2, 0xC8123456u);
    const RECT outside{50, 50, 60, 60};
    EXPECT_EQ(0, s->FadeAlpha(256, &outside));
    EXPECT_EQ(0, s->FadeAlpha(256, nullptr));
    EXPECT_EQ(0xC8123456u, Pixel(*s, 0, 0)) << "256 changes nothing";
    // 0xC8 is 200; at 128 it becomes 200 * 128 / 256 = 100, which is 0x64. The colour bytes
    // 0x123456 stay as they were.
    EXPECT_EQ(0, s->FadeAlpha(128, nullptr));
    EXPECT_EQ(0x64123456u, Pixel(*s, 3, 1));
    EXPECT_EQ(0, s->FadeAlpha(0, nullptr));
    EXPECT_EQ(0x00123456u, Pixel(*s, 2, 0));
    // Levels outside 0..256 are clamped: above keeps every alpha byte, below clears it.
    auto clamped = MakeSurface(2, 1, 0xC8123456u);
    EXPECT_EQ(0, clamped->FadeAlpha(999, nullptr));
    EXPECT_EQ(0xC8123456u, Pixel(*clamped, 1, 0));
    EXPECT_EQ(0, clamped->FadeAlpha(-5, nullptr));
    EXPECT_EQ(0x00123456u, Pixel(*clamped, 0, 0));

    auto source = MakePattern(4, 2);
    // This pixel has alpha 255 and colour 0x0000FF, so the faded results below can be worked out
    // by hand.
    Pixel(*source, 1, 1) = 0xFF0000FFu;
    auto copy = MakeSurface(4, 2);
    // CopyFadeAlpha writes the source's pixels into this surface with the source alpha faded.
    EXPECT_EQ(0, copy->CopyFadeAlpha(source.get(), 256, nullptr));
    EXPECT_EQ(Pixels(*source), Pixels(*copy)) << "256 copies exactly";
    // Alternating levels between the two fades give each its own level.
    for (int level : {64, 192, 64}) {
        EXPECT_EQ(0, copy->CopyFadeAlpha(source.get(), level, nullptr));
        EXPECT_EQ(0, s->FadeAlpha(256, nullptr));
        // At 64 the source alpha 255 gives (255 * 64) >> 8 = 63, so 0x3F0000FF. At 192 it gives
        // 191, so 0xBF0000FF.
        EXPECT_EQ((static_cast<uint32_t>((255 * level) >> 8) << 24) | 0xFFu, Pixel(*copy, 1, 1)) << level;
    }
    EXPECT_EQ(0, copy->CopyFadeAlpha(source.get(), 999, nullptr));
    EXPECT_EQ(Pixels(*source), Pixels(*copy)) << "levels above 256 clamp";

    auto other = MakeSurface(5, 2);
    // A source 5 wide against this 4-wide surface is refused with 1.
    EXPECT_EQ(1, copy->CopyFadeAlpha(other.get(), 128, nullptr));
}

TEST(AlphaToolsTest, InvertSetAndKeyToAlpha)
{
    auto s = MakeSurface(3, 1, 0x10ABCDEFu);
    // InvertAlpha gives 255 minus the alpha: 0x10 becomes 0xEF.
    EXPECT_EQ(0, s->InvertAlpha(nullptr));
    EXPECT_EQ(0xEFABCDEFu, Pixel(*s, 0, 0));
    EXPECT_EQ(0, s->SetAlpha(0x1FF, nullptr));
    EXPECT_EQ(0xFFABCDEFu, Pixel(*s, 1, 0)) << "the value's low byte, not a clamped level";
    EXPECT_EQ(0, s->SetAlpha(0x22, nullptr));
    EXPECT_EQ(0x22ABCDEFu, Pixel(*s, 2, 0));

    auto k = MakeSurface(3, 1, 0x00112233u);
    Pixel(*k, 1, 0) = 0x55123456u;  // the key's colour, alpha ignored
    Pixel(*k, 2, 0) = 0x00123457u;
    k->SetColorKey(0x12, 0x34, 0x56);
    // Setting a colour key alone does not mark the surface as having alpha.
    EXPECT_FALSE(k->HasAlphaChannel());
    const RECT empty{2, 0, 2, 1};
    EXPECT_EQ(0, k->KeyToAlpha(&empty));
    EXPECT_TRUE(k->HasAlphaChannel()) << "set even for an empty rectangle";
    // The zero-width rectangle changed no pixel.
    EXPECT_EQ(0x00112233u, Pixel(*k, 0, 0));
    EXPECT_EQ(0, k->KeyToAlpha(nullptr));
    // Over the whole surface, a colour that is not the key gets alpha 255. The key's colour gets
    // 0, whatever its alpha byte was. 0x123457 differs from the key only in blue and so counts as
    // not the key.
    EXPECT_EQ(0xFF112233u, Pixel(*k, 0, 0));
    EXPECT_EQ(0x00123456u, Pixel(*k, 1, 0));
    EXPECT_EQ(0xFF123457u, Pixel(*k, 2, 0));
}

TEST(AlphaToolsTest, GetAlphaAt)
{
    auto keyed = MakeSurface(2, 1, 0x00123456u);
    Pixel(*keyed, 1, 0) = 0x01123456u;  // not the key as a whole word
    keyed->SetColorKey(0x12, 0x34, 0x56);
    EXPECT_EQ(0, keyed->GetAlphaAt(0, 0));
    // Without an alpha channel, the key pixel reads 0 and any other word reads 255. This pixel
    // matches the key's colour, but its alpha byte is 1, so it reads as opaque.
    EXPECT_EQ(255, keyed->GetAlphaAt(1, 0));
    // Every coordinate outside the 2 x 1 surface reads 0.
    for (auto [x, y] : {std::pair{-1, 0}, std::pair{2, 0}, std::pair{0, 1}, std::pair{0, -1}})
        EXPECT_EQ(0, keyed->GetAlphaAt(x, y));
    keyed->GetImpl()->SetHasAlpha(true);
    // Once the surface is marked as having alpha, the stored alpha byte itself is returned.
    EXPECT_EQ(1, keyed->GetAlphaAt(1, 0));
    EXPECT_EQ(0, keyed->GetAlphaAt(5, 0));
    CDIBSurface32 empty;
    // A surface with no pixels reads 0.
    EXPECT_EQ(0, empty.GetAlphaAt(0, 0));
}

// The alpha that each rule value 0..255 gives, checked alike on every instruction path
// (261 pixels wide: whole vectors and a tail).
std::vector<int> AlphasOverRule(int from, int to, int start, int end)
{
    std::vector<int> out;
    ForEachRoutineSet([&] {
        auto rule = MakeSurface(261, 1);
        for (int i = 0; i < 261; ++i)
            Pixel(*rule, i, 0) = 0xAB00CD00u | static_cast<uint32_t>(i & 255);  // only blue counts
        auto s = MakeSurface(261, 1, 0x00777777u);
        EXPECT_EQ(0, s->AlphaFromRule(rule.get(), from, to, start, end, nullptr));
        std::vector<int> alphas;
        for (int i = 0; i < 261; ++i) {
            // AlphaFromRule writes only the alpha byte; the colour must survive.
            EXPECT_EQ(0x777777u, Pixel(*s, i, 0) & 0xFFFFFFu);
            alphas.push_back(static_cast<int>(Pixel(*s, i, 0) >> 24));
        }
        for (int i = 256; i < 261; ++i)
            EXPECT_EQ(alphas[static_cast<size_t>(i - 256)], alphas[static_cast<size_t>(i)]);
        alphas.resize(256);
        // The first path sets the result, and every later path must match it.
        if (!out.empty()) {
            EXPECT_EQ(out, alphas) << "same on every path";
        }
        out = alphas;
    });
    return out;
}

TEST(AlphaToolsTest, AlphaFromRuleRamp)
{
    // Inside the ramp the expected values fit start + (v - from) * (end - start) / (to - from),
    // truncated. Entry 64 gives 255 / 128 = 1, 127 gives 64 * 255 / 128 = 127, and 190 gives 127 *
    // 255 / 128 = 253. Entries at or below from give start; entries at or above to give end.
    const auto a = AlphasOverRule(63, 191, 0, 255);
    EXPECT_EQ(0, a[0]);
    EXPECT_EQ(0, a[63]);
    EXPECT_EQ(1, a[64]);
    EXPECT_EQ(127, a[127]);
    EXPECT_EQ(253, a[190]);
    EXPECT_EQ(255, a[191]);
    EXPECT_EQ(255, a[255]);

    // With from equal to to, entries below 100 give start and 100 on gives end.
    const auto step = AlphasOverRule(100, 100, 10, 200);
    EXPECT_EQ(10, step[99]);
    EXPECT_EQ(200, step[100]);

    // A ramp that starts below -1 (rule transitions start at minus the softness) stays soft.
    const auto soft = AlphasOverRule(-32, 32, 0, 255);
    // (0 + 32) * 255 / 64 = 127.5, truncated to 127. Entry 1 gives 33 * 255 / 64 = 131.
    EXPECT_EQ(127, soft[0]);
    EXPECT_EQ(131, soft[1]);
    EXPECT_EQ(255, soft[32]);
    const auto fromMinusOne = AlphasOverRule(-1, 255, 0, 255);  // counts k = 1, 2, ... from entry 0
    EXPECT_EQ(0, fromMinusOne[0]);
    EXPECT_EQ(1, fromMinusOne[1]);
    EXPECT_EQ(253, fromMinusOne[253]);

    // Start and end values are not levels: only their low byte reaches the alpha.
    EXPECT_EQ(0xFF, AlphasOverRule(0, 0, 0, 0x1FF)[9]);
    // Descending, and to beyond the table.
    const auto down = AlphasOverRule(-1, 511, 255, 0);
    // The span of 512 runs past the 256-entry table, so entry 255 falls only to 255 - 127 = 128.
    EXPECT_EQ(255 - 255 * 1 / 512, down[0]);
    EXPECT_EQ(255 - 255 * 256 / 512, down[255]);

    auto rule = MakeSurface(255, 1);
    auto s = MakeSurface(256, 1, 0x00777777u);
    // A 255-wide rule for a 256-wide surface is refused with 1, and the pixels stay untouched.
    EXPECT_EQ(1, s->AlphaFromRule(rule.get(), 0, 10, 0, 255, nullptr));
    EXPECT_EQ(0x00777777u, Pixel(*s, 0, 0));
}

TEST(AutoBlitTest, BlendAutoAndBlitAutoFollowTheSourceKind)
{
    auto source = MakeSurface(2, 1, 0x00FFFFFFu);
    // The key 1, 2, 3 matches neither pixel, so both are drawn.
    source->SetColorKey(1, 2, 3);
    auto target = MakeSurface(2, 1, 0x00000000u);
    EXPECT_EQ(0, target->BlendAuto(source.get(), 0, 0, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(0x00000000u, Pixel(*target, 0, 0)) << "level 0 draws nothing";
    EXPECT_EQ(0, target->BlendAuto(source.get(), 0, 0, 255, nullptr, nullptr, nullptr));
    EXPECT_EQ(0x00FEFEFEu, Pixel(*target, 0, 0)) << "a keyed blend at 255 gives 254";
    EXPECT_EQ(0, target->BlendAuto(source.get(), 0, 0, 256, nullptr, nullptr, nullptr));
    EXPECT_EQ(0x00FFFFFFu, Pixel(*target, 0, 0)) << "256 draws as BlitAuto";

    // After KeyToAlpha the source is drawn with the alpha routines.
    Pixel(*source, 0, 0) = 0x00010203u;  // the key: alpha 0
    // Pixel 0 now holds the key and gets alpha 0; pixel 1 gets 255.
    source->KeyToAlpha(nullptr);
    auto white = MakeSurface(2, 1, 0x00FFFFFFu);
    white->BlitAuto(source.get(), 0, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(0x00FFFFFFu, Pixel(*white, 0, 0)) << "AlphaBlit leaves alpha 0 pixels' destination";
    auto white2 = MakeSurface(2, 1, 0x00FFFFFFu);
    white2->BlendAuto(source.get(), 0, 0, 128, nullptr, nullptr, nullptr);
    EXPECT_EQ(0x00FEFEFEu, Pixel(*white2, 0, 0)) << "AlphaBlendRates weighs the destination by 255";
}

TEST(AutoBlitTest, BlitAnchoredPlacesTheSourceByItsAnchor)
{
    auto source = MakeSurface(5, 3);
    struct Case { int anchor; int x; int y; };
    // The source is 5 x 3 at (10, 10). Anchor 0 centres it at (10 - 2, 10 - 1). Anchor 1 puts its
    // top-left at the point and anchor 2 its top-right (x - 5). Anchors 3 and 4 put the
    // bottom-left and bottom-right there (y - 3).
    const Case cases[] = {{0, 8, 9}, {1, 10, 10}, {2, 5, 10}, {3, 10, 7}, {4, 5, 7}};
    for (const auto& c : cases) {
        CRecordingSurface target(100, 100);
        // Each call draws as a single BlendAuto carrying the value 77, with no rectangle and no
        // clip.
        EXPECT_EQ(0, target.BlitAnchored(source.get(), 10, 10, c.anchor, 77));
        ASSERT_EQ(1u, target.records.size());
        EXPECT_EQ("BlendAuto", target.records[0].op);
        EXPECT_EQ(c.x, target.records[0].x) << c.anchor;
        EXPECT_EQ(c.y, target.records[0].y) << c.anchor;
        EXPECT_EQ(77, target.records[0].value);
        EXPECT_FALSE(target.records[0].hasRect);
        EXPECT_EQ(nullptr, target.records[0].clip);
    }
    CRecordingSurface target(100, 100);
    // Anchors outside 0..4 give -2. A null source, or a recording surface as source, gives -1. No
    // draw is recorded in any of these cases.
    EXPECT_EQ(-2, target.BlitAnchored(source.get(), 10, 10, 5, 77));
    EXPECT_EQ(-2, target.BlitAnchored(source.get(), 10, 10, -1, 77));
    EXPECT_EQ(-1, target.BlitAnchored(nullptr, 10, 10, 0, 77));
    CRecordingSurface notA32BitSurface(5, 3);
    EXPECT_EQ(-1, target.BlitAnchored(&notA32BitSurface, 10, 10, 0, 77));
    EXPECT_TRUE(target.records.empty());
}

}  // namespace
