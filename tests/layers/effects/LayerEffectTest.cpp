// Layer effects: their timing, the seven kinds' drawing, the scene drawn through them, and the
// effect list in a save slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/debug/DebugLineCapture.h"
#include "foundation/log/ErrorLog.h"
#include "foundation/serialize/QSerialize.h"
#include "foundation/services/FrameTime.h"
#include "support/FakeSystemCore.h"
#include "layers/LayerManagerScene.h"
#include "layers/effects/QLayerEffectList.h"
#include "support/TempFolder.h"

namespace {

// A 640 x 480 source whose pixel (x, y) is x + 1000 y: every place can be told apart.
class EffectDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Source.GetImpl()->Create(kW, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                m_Source.GetImpl()->GetLine(y)[x] = Mark(x, y);
        m_Dest.GetImpl()->CreateAndFill(kW, kH, kStale);
    }
    static std::uint32_t Mark(int x, int y) { return static_cast<std::uint32_t>(x + 1000 * y); }
    std::uint32_t At(int x, int y) const { return m_Dest.GetImpl()->GetLine(y)[x]; }
    // An effect of the kind at full strength (or the rate), drawn once.
    void Draw(int kind, std::vector<int> options, int rate = QLayerEffect::kFullRate, int phase = 0)
    {
        QLayerEffect effect;
        effect.Set(kind, 0, 0, 0, std::move(options));
        effect.Start();
        effect.m_ApplyRate = rate;
        effect.m_PhaseRate = phase;
        effect.Apply(m_Dest, m_Source);
    }

    static constexpr int kW = 640, kH = 480;
    static constexpr std::uint32_t kStale = 0x7F7F7F7F;
    CDIBSurface32 m_Source;
    CDIBSurface32 m_Dest;
};

TEST(LayerEffect, StepsThroughApplyingHoldingAndReleasing)
{
    QLayerEffect effect;
    effect.Set(QLayerEffect::kWave, 100, 50, 0, {});
    effect.Start();
    std::vector<int> rates;
    for (int i = 0; i < 5; ++i) {
        effect.Step(20);
        rates.push_back(effect.m_ApplyRate);
    }
    EXPECT_EQ((std::vector<int>{204, 409, 614, 819, 1024}), rates);
    EXPECT_EQ(QLayerEffect::kFull, effect.m_ApplyStage);
    effect.Step(20);
    EXPECT_EQ(1024, effect.m_ApplyRate);
    effect.RequestEnd();
    EXPECT_EQ(QLayerEffect::kFadingOut, effect.Step(20));
    EXPECT_EQ(614, effect.m_ApplyRate);  // 30 ms of 50 left
    EXPECT_EQ(QLayerEffect::kFadingOut, effect.Step(20));
    EXPECT_EQ(QLayerEffect::kFinished, effect.Step(20));
    EXPECT_EQ(0, effect.m_ApplyRate);

    // No times: full at once, gone at once; the cycle wraps.
    effect.Set(QLayerEffect::kSway, 0, 0, 300, {});
    effect.Start();
    effect.Step(200);
    EXPECT_EQ(1024, effect.m_ApplyRate);
    EXPECT_EQ(682, effect.m_PhaseRate);
    effect.Step(200);
    EXPECT_EQ(100, effect.m_PhaseTimer);
    effect.RequestEnd();
    EXPECT_EQ(QLayerEffect::kFinished, effect.Step(20));

    // Times near the int's limit do not overflow.
    effect.Set(QLayerEffect::kZoom, 2000000000, 0, 2000000000, {});
    effect.Start();
    effect.Step(1000000000);
    EXPECT_EQ(512, effect.m_ApplyRate);
    EXPECT_EQ(512, effect.m_PhaseRate);
}

TEST_F(EffectDrawing, StrengthZeroAndUnknownKindsCopyTheSource)
{
    for (int kind : {1, 2, 3, 4, 5, 6, 7}) {
        m_Dest.GetImpl()->Clear(kStale, nullptr);
        Draw(kind, {0, 0, 320, 240, 5}, 0);
        EXPECT_EQ(Mark(17, 23), At(17, 23)) << kind;
    }
    for (int kind : {-1, 0, 8, 1000}) {
        m_Dest.GetImpl()->Clear(kStale, nullptr);
        Draw(kind, {});
        EXPECT_EQ(Mark(639, 479), At(639, 479)) << kind;
    }
}

TEST_F(EffectDrawing, ZoomStretchesTheTargetRectangleClampedToTheScreen)
{
    Draw(QLayerEffect::kZoom, {320, 240, 640, 480});
    EXPECT_EQ(Mark(320, 240), At(0, 0));
    // Doubled: (300, 200) reads about (470, 340).
    EXPECT_LE(std::abs(static_cast<int>(At(300, 200)) - static_cast<int>(Mark(470, 340))), 1001);
    Draw(QLayerEffect::kZoom, {320, 240, 640, 480}, 512);  // half way: (160, 120, 640, 480)
    EXPECT_EQ(Mark(160, 120), At(0, 0));
    // Rectangles from the script reaching outside the screen read only the screen.
    Draw(QLayerEffect::kZoom, {-5000, -5000, 99999, 99999});
    EXPECT_EQ(Mark(0, 0), At(0, 0));
    EXPECT_EQ(Mark(639, 479), At(639, 479));
    m_Dest.GetImpl()->Clear(kStale, nullptr);
    Draw(QLayerEffect::kZoom, {600, 400, 100, 100});  // empty: the picture stays whole
    EXPECT_EQ(Mark(5, 5), At(5, 5));
    Draw(QLayerEffect::kZoom, {1, 2, 3});  // fewer than four options: the whole screen
    EXPECT_EQ(Mark(9, 9), At(9, 9));
}

TEST_F(EffectDrawing, WaveShiftsEachLineByTheCosine)
{
    // No options: period 64, amplitude 32, no fill. Line 0 at phase 0: cos 0, 32 to the right.
    Draw(QLayerEffect::kWave, {});
    EXPECT_EQ(Mark(0, 0), At(32, 0));
    EXPECT_EQ(kStale, At(31, 0));
    EXPECT_EQ(Mark(0, 16), At(0, 16));  // a quarter period: cos 90 degrees
    EXPECT_EQ(Mark(32, 32), At(0, 32));  // half a period: 32 to the left
    // With a fill colour the uncovered strip is filled.
    Draw(QLayerEffect::kWave, {64, 32, 0x12, 0x34, 0x56});
    EXPECT_EQ(0x123456u, At(31, 0));
    EXPECT_EQ(0x123456u, At(639, 32));
    // A huge period and amplitude stay inside the table and the line.
    Draw(QLayerEffect::kWave, {2147483647, 2147483647}, 1024, 1023);
    // A period below 1 is 64; half way through the cycle line 0 reads cos 180 degrees.
    Draw(QLayerEffect::kWave, {-3, 10}, 1024, 512);
    EXPECT_EQ(Mark(10, 0), At(0, 0));
}

TEST_F(EffectDrawing, SwayJoltAndShakeMoveThePicture)
{
    // Sway: the phase's first half reads cos of a negative index, taken modulo 512.
    Draw(QLayerEffect::kSway, {20, 10, 1, 2, 3}, 1024, 256);  // cos 0: (20, 10)
    EXPECT_EQ(Mark(0, 0), At(20, 10));
    EXPECT_EQ(0x010203u, At(19, 100));
    EXPECT_EQ(0x010203u, At(100, 9));
    Draw(QLayerEffect::kSway, {20, 10}, 1024, 0);  // cos 270 degrees: still
    EXPECT_EQ(Mark(50, 50), At(50, 50));
    Draw(QLayerEffect::kSway, {20, 10}, 1024, 768);  // cos 180 degrees: (-20, -10)
    EXPECT_EQ(Mark(20, 10), At(0, 0));

    // Jolt: one side, then the other (the side is shared by every jolt, so either comes first).
    Draw(QLayerEffect::kJolt, {8, 0});
    const bool right = At(8, 0) == Mark(0, 0);
    EXPECT_TRUE(right || At(0, 0) == Mark(8, 0));
    Draw(QLayerEffect::kJolt, {8, 0});
    if (right)
        EXPECT_EQ(Mark(8, 0), At(0, 0));
    else
        EXPECT_EQ(Mark(0, 0), At(8, 0));

    // Shake with a range of 0 on both axes stays in place.
    Draw(QLayerEffect::kShake, {0, -4});
    EXPECT_EQ(Mark(3, 3), At(3, 3));
    // With a range the picture lands within it.
    for (int i = 0; i < 20; ++i) {
        Draw(QLayerEffect::kShake, {5, 5});
        const std::uint32_t p = At(100, 100);
        const int x = static_cast<int>(p % 1000), y = static_cast<int>(p / 1000);
        EXPECT_LE(std::abs(x - 100), 5);
        EXPECT_LE(std::abs(y - 100), 5);
    }
}

TEST_F(EffectDrawing, FlashFillsOnlyWhileFadingAndRuleFadeNeedsItsPicture)
{
    SetFrameTime(100);
    Draw(QLayerEffect::kFlash, {100, 50, 9, 9, 9}, 500);  // always on while fading
    EXPECT_EQ(0x090909u, At(0, 0));
    Draw(QLayerEffect::kFlash, {100, 50, 9, 9, 9}, 1024);  // full strength: the flag clears
    EXPECT_EQ(Mark(7, 7), At(7, 7));
    Draw(QLayerEffect::kFlash, {0, -5, 9, 9, 9}, 500);  // never on; interval 0 or less is 1
    EXPECT_EQ(Mark(7, 7), At(7, 7));
    SetFrameTime(0);

    // A rule fade without a loaded rule picture shows the picture unchanged.
    m_Dest.GetImpl()->Clear(kStale, nullptr);
    Draw(QLayerEffect::kRuleFade, {201, 255, 0, 0}, 500);
    EXPECT_EQ(Mark(7, 7), At(7, 7));
    Draw(QLayerEffect::kRuleFade, {}, 500);
    EXPECT_EQ(Mark(8, 8), At(8, 8));
}

TEST_F(EffectDrawing, RuleFadeCoversTheDarkPartsOfTheRuleFirst)
{
    CTempFolder folder;
    folder.Write("r.bmp", BmpBytes(kW, kH, [](int x, int) { return x < 320 ? 0x000000u : 0xFFFFFFu; }));
    QRuleTable rules;
    rules.Register(210, folder.Engine("r.bmp"), 0);
    ASSERT_TRUE(rules.Prepare(210, kW, kH));
    QLayerEffect effect;
    effect.Set(QLayerEffect::kRuleFade, 0, 0, 0, {210, 0xFF, 0, 0});
    effect.SetRuleTable(&rules);
    effect.Start();
    effect.m_ApplyRate = 512;  // to = 128
    effect.Apply(m_Dest, m_Source);
    EXPECT_EQ(0xFF0000u, At(10, 10) & 0xFFFFFF);
    EXPECT_EQ(Mark(500, 10), At(500, 10) & 0xFFFFFF);
    effect.m_ApplyRate = 1024;
    effect.Apply(m_Dest, m_Source);
    EXPECT_EQ(0xFF0000u, At(500, 10) & 0xFFFFFF);
}

TEST_F(EffectDrawing, TheRuleFadesOfAListShareOneColourLayerAndEachShowsItsOwnColour)
{
    CTempFolder folder;
    folder.Write("r.bmp", BmpBytes(kW, kH, [](int x, int) { return x < 320 ? 0x000000u : 0xFFFFFFu; }));
    QRuleTable rules;
    rules.Register(210, folder.Engine("r.bmp"), 0);
    ASSERT_TRUE(rules.Prepare(210, kW, kH));
    QLayerEffectList list;
    list.SetRuleTables(&rules);
    // Half way in after 50 of their 100 ms: red, green and red again, drawn in that order.
    list.Add(1, QLayerEffect::kRuleFade, 100, 0, 0, {210, 0xFF, 0, 0});
    list.Add(2, QLayerEffect::kRuleFade, 100, 0, 0, {210, 0, 0xFF, 0});
    list.Add(3, QLayerEffect::kRuleFade, 100, 0, 0, {210, 0xFF, 0, 0});
    list.Apply();
    list.StepAll(50);
    const std::uint32_t colors[] = {0xFF0000u, 0x00FF00u, 0xFF0000u};
    for (int i = 0; i < 3; ++i) {
        m_Dest.GetImpl()->Clear(kStale, nullptr);
        list.ApplyEffect(i, m_Dest, m_Source);
        EXPECT_EQ(colors[i], At(10, 10) & 0xFFFFFF) << i;
        EXPECT_EQ(Mark(500, 10), At(500, 10) & 0xFFFFFF) << i;
    }
    // One screen of memory for all of them, however many a script queues.
    ASSERT_NE(nullptr, list.GetEffect(0).GetFadeWork());
    EXPECT_EQ(list.GetEffect(0).GetFadeWork(), list.GetEffect(1).GetFadeWork());
    EXPECT_EQ(list.GetEffect(0).GetFadeWork(), list.GetEffect(2).GetFadeWork());
}

// The rule fades of a list drawn one after another on pictures of 64 x 48 or 32 x 24, the rule
// table loaded between them at the size a step names. A fade that shares the list's colour layer
// must draw what it draws alone, with a colour layer of its own.
struct RuleFadeOfList {
    int method;
    std::uint32_t color;
    int applyTime;  // all are stepped 50 ms: 100 gives rate 512, 200 rate 256
};
struct RuleFadeStep {
    int fade;
    int ruleWidth;  // the rule is loaded at ruleWidth x ruleHeight
    int pictureWidth;
    int ruleHeight = 0;  // 0: 3/4 of ruleWidth
};
struct RuleFadeCase {
    const char* name;
    std::vector<RuleFadeOfList> fades;
    std::vector<RuleFadeStep> steps;
};

std::vector<std::uint32_t> PixelsOf(const CDIBSurface32& surface)
{
    const CDIBSurfaceImpl& image = *surface.GetImpl();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < image.GetHeight(); ++y)
        pixels.insert(pixels.end(), image.GetLine(y), image.GetLine(y) + image.GetWidth());
    return pixels;
}

// The first place where a and b differ, or -1 when they are the same.
long FirstDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    if (a.size() != b.size())
        return 0;
    const auto at = std::mismatch(a.begin(), a.end(), b.begin());
    return at.first == a.end() ? -1 : static_cast<long>(at.first - a.begin());
}

void AddFade(QLayerEffectList& list, int layer, const RuleFadeOfList& fade)
{
    list.Add(layer, QLayerEffect::kRuleFade, fade.applyTime, 0, 0,
             {fade.method, int(fade.color >> 16), int((fade.color >> 8) & 0xFF), int(fade.color & 0xFF)});
}

TEST(RuleFadesOfAList, EachDrawsWhatItDrawsAloneWhateverTheSizesOfItsRuleAndPicture)
{
    CTempFolder folder;
    // Grey levels rising to the right: every column its own alpha.
    folder.Write("r.bmp", BmpBytes(64, 48, [](int x, int) { return 0x010101u * static_cast<std::uint32_t>(4 * x); }));
    const auto paint = [](CDIBSurface32& surface, int width) {
        surface.GetImpl()->Create(width, width * 3 / 4);
        for (int y = 0; y < width * 3 / 4; ++y)
            for (int x = 0; x < width; ++x)
                surface.GetImpl()->GetLine(y)[x] = 0x000000FFu + static_cast<std::uint32_t>(x * 0x010000 + y * 0x0100);
    };
    CDIBSurface32 large, small;
    paint(large, 64);
    paint(small, 32);
    constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00;
    const std::vector<RuleFadeCase> cases = {
        {"one colour, the second's rule of another size than its picture",
         {{210, kRed, 100}, {211, kRed, 200}}, {{0, 64, 64}, {1, 32, 64}}},
        {"one colour, the first's rule of another size", {{210, kRed, 100}, {211, kRed, 200}}, {{0, 32, 64}, {1, 64, 64}}},
        {"one colour, both rules of another size", {{210, kRed, 100}, {211, kRed, 200}}, {{0, 32, 64}, {1, 32, 64}}},
        {"one colour, the rule of another size between two that fit",
         {{210, kRed, 100}, {211, kRed, 200}, {210, kRed, 200}}, {{0, 64, 64}, {1, 32, 64}, {2, 64, 64}}},
        {"two colours, the second's rule of another size", {{210, kRed, 100}, {211, kGreen, 200}}, {{0, 64, 64}, {1, 32, 64}}},
        {"one colour and one rule, the second on a smaller picture, the third back",
         {{210, kRed, 100}, {210, kRed, 200}, {210, kRed, 100}}, {{0, 64, 64}, {1, 64, 32}, {2, 64, 64}}},
        {"one colour, the second on a smaller picture its rule fits", {{210, kRed, 100}, {211, kRed, 200}},
         {{0, 64, 64}, {1, 32, 32}, {0, 64, 64}}},
        {"one colour, two frames, the rule of the second of another size in each",
         {{210, kRed, 100}, {211, kRed, 200}}, {{0, 64, 64}, {1, 32, 64}, {0, 64, 64}, {1, 32, 64}}},
        {"one colour, the second's rule as high as its picture but narrower",
         {{210, kRed, 100}, {211, kRed, 200}}, {{0, 64, 64}, {1, 32, 64, 48}}},
        {"one colour, the second's rule as wide as its picture but lower",
         {{210, kRed, 100}, {211, kRed, 200}}, {{0, 64, 64}, {1, 64, 64, 24}}},
    };
    for (const RuleFadeCase& test : cases) {
        SCOPED_TRACE(test.name);
        QRuleTable rules;
        const auto loadRule = [&](int method, int width, int height) {
            rules.Register(method, folder.Engine("r.bmp"), 0);  // dropped, then loaded at the size
            ASSERT_TRUE(rules.Prepare(method, width, height));
        };
        QLayerEffectList list;
        list.SetRuleTables(&rules);
        for (std::size_t i = 0; i < test.fades.size(); ++i)
            AddFade(list, static_cast<int>(i), test.fades[i]);
        list.Apply();
        list.StepAll(50);
        for (std::size_t s = 0; s < test.steps.size(); ++s) {
            const RuleFadeStep& step = test.steps[s];
            SCOPED_TRACE("step " + std::to_string(s));
            const RuleFadeOfList& fade = test.fades[static_cast<std::size_t>(step.fade)];
            const CDIBSurface32& source = step.pictureWidth == 64 ? large : small;
            const int ruleHeight = step.ruleHeight ? step.ruleHeight : step.ruleWidth * 3 / 4;
            loadRule(fade.method, step.ruleWidth, ruleHeight);
            CDIBSurface32 shared;
            shared.GetImpl()->CreateAndFill(step.pictureWidth, step.pictureWidth * 3 / 4, 0x7F7F7F7F);
            list.ApplyEffect(step.fade, shared, source);

            QLayerEffectList own;
            own.SetRuleTables(&rules);
            AddFade(own, 0, fade);
            own.Apply();
            own.StepAll(50);
            CDIBSurface32 alone;
            alone.GetImpl()->CreateAndFill(step.pictureWidth, step.pictureWidth * 3 / 4, 0x7F7F7F7F);
            own.ApplyEffect(0, alone, source);
            EXPECT_EQ(FirstDifference(PixelsOf(shared), PixelsOf(alone)), -1);
            // A rule that does not fit its picture gives the fade no alpha: the picture shows as it is.
            if (step.ruleWidth != step.pictureWidth || ruleHeight != step.pictureWidth * 3 / 4)
                EXPECT_EQ(FirstDifference(PixelsOf(alone), PixelsOf(source)), -1);
            else
                EXPECT_NE(FirstDifference(PixelsOf(alone), PixelsOf(source)), -1);
        }
    }
}

class EffectScene : public LayerManager {
protected:
    void SetUp() override
    {
        LayerManager::SetUp();
        SetFrameTime(20);
        // A blue screen on layer 0 with a red square at its top-left; a green square on layer 3.
        m_Layers.GetLayer(0)->LoadFile("<:0000FF:>");
        m_Layers.GetLayer(1)->LoadFile("<80*80:FF0000>");
        m_Layers.GetLayer(3)->LoadFile("<40*40:00FF00>");
        ShowNow();
        m_Layers.GetLayer(3)->GetActiveContent().SetPosition(600, 440);
        m_Layers.Update();
    }
    void TearDown() override
    {
        SetFrameTime(0);
        LayerManager::TearDown();
    }
    // The manager saved to a slot file in the folder, and that file read back.
    void SaveAndReadBack(const CTempFolder& folder, QSerialize& loaded)
    {
        QSerialize archive;
        m_Layers.Save(archive);
        ASSERT_TRUE(archive.Save(folder.Host("slot"), false));
        ASSERT_TRUE(loaded.Load(folder.Host("slot"), 0));
    }
    // A manager of its own on the same screen, to load into.
    std::unique_ptr<QLayerBase> FreshManager()
    {
        auto other = std::make_unique<QLayerBase>();
        other->AttachScreen(&m_Screen);
        other->ResizeSurfaces();
        return other;
    }
};

TEST_F(EffectScene, EffectsApplyToEverythingUpToTheirLayerInLayerOrder)
{
    // Zoom the top-left quarter of layers 0-1 up to the screen; layer 3 stays as it is.
    m_Layers.AddLayerEffect(1, QLayerEffect::kZoom, 0, 0, 0, {0, 0, 320, 240});
    m_Layers.ApplyLayerEffects();
    m_Layers.Update();
    EXPECT_EQ(0xFF0000u, Pixel(150, 150));  // the red square doubled
    EXPECT_EQ(0x0000FFu, Pixel(170, 170));
    EXPECT_EQ(0x00FF00u, Pixel(620, 460));

    // Added for layers 5 and 2 in that order: layer 2's effect comes first. The zoom at 3
    // (above every layer) doubles the first one's picture again.
    m_Layers.AddLayerEffect(5, QLayerEffect::kZoom, 0, 0, 0, {0, 0, 320, 240});
    m_Layers.AddLayerEffect(2, QLayerEffect::kZoom, 0, 0, 0, {0, 0, 320, 240});
    m_Layers.ApplyLayerEffects();
    EXPECT_EQ(2, m_Layers.GetLayerEffects().GetLastLayer(0));
    EXPECT_EQ(5, m_Layers.GetLayerEffects().GetLastLayer(1));
    m_Layers.Update();
    EXPECT_EQ(0xFF0000u, Pixel(310, 310));  // 80 x 4
    EXPECT_EQ(0x0000FFu, Pixel(330, 330));
    EXPECT_EQ(0x0000FFu, Pixel(620, 460));  // layer 3 was zoomed by the second one off screen

    // Ended with no release time: gone the next frame, and the screen whole again after.
    m_Layers.EndLayerEffects();
    m_Layers.Update();
    EXPECT_EQ(0, m_Layers.GetLayerEffects().GetCount());
    EXPECT_EQ(0x0000FFu, Pixel(150, 150));
    EXPECT_EQ(0x00FF00u, Pixel(620, 460));
}

// The game system as the layer manager asks it; the play is ending from the given question on.
class CEndingCore : public CFakeSystemCore {
public:
    explicit CEndingCore(int endAt) : m_EndAt(endAt) {}
    bool IsEndAsked() override { return ++m_Asked >= m_EndAt; }

    int m_EndAt;
    int m_Asked = 0;
};

TEST_F(EffectScene, ADrawAskedToEndStopsBetweenEffectsAndShowsNothingOfItsFrame)
{
    for (int i = 0; i < 400; ++i)
        m_Layers.AddLayerEffect(i % 4, QLayerEffect::kJolt, 0, 0, 0, {});
    m_Layers.ApplyLayerEffects();
    {
        CEndingCore ending(150);
        m_Screen.m_Presents.clear();
        m_Layers.Update();
        // Asked before each effect until the answer, then not again: 149 effects drawn of 400.
        EXPECT_EQ(150, ending.m_Asked);
        // The picture is half drawn: the window keeps the last whole one.
        EXPECT_TRUE(m_Screen.m_Presents.empty());
    }

    // The next frame (one that did not end: a test's stand-in, say) draws all of them and shows
    // them.
    CEndingCore going(INT_MAX);
    m_Layers.Update();
    EXPECT_EQ(400, going.m_Asked);
    EXPECT_EQ(1u, m_Screen.m_Presents.size());
}

TEST_F(EffectScene, LayersOutsideTheTableAreRefused)
{
    CDebugLineCapture capture;
    m_Layers.AddLayerEffect(1000, QLayerEffect::kWave, 0, 0, 0, {});
    m_Layers.AddLayerEffect(-1, QLayerEffect::kWave, 0, 0, 0, {});
    EXPECT_EQ(2u, capture.Lines().size());
    m_Layers.ApplyLayerEffects();
    EXPECT_EQ(0, m_Layers.GetLayerEffects().GetCount());
}

TEST_F(EffectScene, TheManagerSavesItsEffectsAndCgMotionAfterItsOwnGroup)
{
    CTempFolder folder;
    folder.Write("cg.bmp", BmpBytes(8, 8, [](int, int) { return 0x102030u; }));
    m_Layers.AddLayerEffect(4, QLayerEffect::kSway, 0, 0, 500, {3, 4});
    m_Layers.ApplyLayerEffects();
    m_Layers.LoadCgMotion(folder.Engine("cg.bmp"));
    m_Layers.AddCgMotion(1, 100, {0, 0, 8, 8}, {0, 0, 4, 4}, 0);
    QSerialize loaded;
    ASSERT_NO_FATAL_FAILURE(SaveAndReadBack(folder, loaded));
    const std::unique_ptr<QLayerBase> fresh = FreshManager();
    QLayerBase& other = *fresh;
    other.Load(loaded);
    ASSERT_EQ(1, other.GetLayerEffects().GetCount());
    EXPECT_EQ(4, other.GetLayerEffects().GetLastLayer(0));
    EXPECT_EQ((std::vector<int>{3, 4}), other.GetLayerEffects().GetEffect(0).m_Opt);
    EXPECT_TRUE(other.GetCgMotion().IsActive());
    EXPECT_EQ((std::vector<int>{100}), other.GetCgMotion().m_OffsetTime);
}

// Tens of thousands of effects, active and pending (a script queues any number), go through a
// slot as its load takes them: the check of a fresh manager finds the store whole and undamaged,
// the load brings every effect back, and the loaded manager saves the same bytes again.
TEST_F(EffectScene, AManagerOfTensOfThousandsOfEffectsSavesAndLoadsThemAll)
{
    CTempFolder folder;
    constexpr int kActive = 9000, kPending = 5000;
    for (int i = 0; i < kActive; ++i)
        m_Layers.AddLayerEffect(i % 997, QLayerEffect::kWave, i % 50, 0, 300, {i});
    m_Layers.ApplyLayerEffects();
    for (int i = 0; i < kPending; ++i)
        m_Layers.AddLayerEffect(i % 13, QLayerEffect::kJolt, 0, 0, 0, {});
    QSerialize loaded;
    ASSERT_NO_FATAL_FAILURE(SaveAndReadBack(folder, loaded));
    const std::unique_ptr<QLayerBase> fresh = FreshManager();
    QLayerBase& other = *fresh;
    other.CheckSaved(loaded);
    EXPECT_FALSE(loaded.IsDamaged());
    EXPECT_TRUE(loaded.IsReadWhole());
    loaded.Rewind();
    other.Load(loaded);
    EXPECT_FALSE(loaded.IsDamaged());
    const QLayerEffectList& effects = other.GetLayerEffects();
    ASSERT_EQ(kActive, effects.GetCount());
    EXPECT_EQ(kPending, effects.GetPendingCount());
    EXPECT_EQ(996, effects.GetLastLayer(kActive - 1));
    QSerialize again;
    other.Save(again);
    ASSERT_TRUE(again.Save(folder.Host("again"), false));
    const std::string saved = folder.Read("slot"), savedAgain = folder.Read("again");
    EXPECT_EQ(savedAgain.size(), saved.size());
    EXPECT_TRUE(savedAgain == saved);
}

TEST(LayerEffectList, ActiveAndPendingEffectsSurviveASaveFile)
{
    CTempFolder folder;
    QLayerEffectList list;
    list.Add(7, QLayerEffect::kWave, 100, 200, 300, {1, 2, 3});
    list.Add(2, QLayerEffect::kShake, 0, 0, 0, {});
    list.Apply();
    list.StepAll(40);
    list.EndAll();
    list.Add(9, QLayerEffect::kFlash, 5, 6, 7, {50});

    QSerialize archive;
    archive.SetSaveMode(true);
    list.Save(archive);
    // Pending effects take their own ids, so the store can be written.
    ASSERT_TRUE(archive.Save(folder.Host("slot"), false));
    QSerialize loaded;
    ASSERT_TRUE(loaded.Load(folder.Host("slot"), 0));
    loaded.SetSaveMode(false);
    QLayerEffectList copy;
    copy.Load(loaded);

    ASSERT_EQ(2, copy.GetCount());
    EXPECT_EQ(2, copy.GetLastLayer(0));
    const QLayerEffect& wave = copy.GetEffect(1);
    EXPECT_EQ(QLayerEffect::kWave, wave.m_Mode);
    EXPECT_EQ(200, wave.m_FroSpeed);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), wave.m_Opt);
    EXPECT_EQ(409, wave.m_ApplyRate);
    EXPECT_EQ(40, wave.m_PhaseTimer);
    EXPECT_TRUE(wave.m_EndFlag);
    ASSERT_EQ(1, copy.GetPendingCount());
    copy.Apply();
    ASSERT_EQ(1, copy.GetCount());
    EXPECT_EQ(QLayerEffect::kFlash, copy.GetEffect(0).m_Mode);
    EXPECT_EQ(9, copy.GetLastLayer(0));
}

// The positions (in the order added) of the effects in draw order, each effect tagged with its
// position in its first option.
std::vector<int> DrawOrderOf(const QLayerEffectList& list)
{
    std::vector<int> order;
    for (int i = 0; i < list.GetCount(); ++i) {
        const int position = list.GetEffect(i).m_Opt.at(0);
        EXPECT_EQ(list.GetLastLayer(i), list.GetEffect(i).m_Opt.at(1)) << i;
        order.push_back(position);
    }
    return order;
}

void AddTagged(QLayerEffectList& list, const std::vector<int>& layers)
{
    for (size_t i = 0; i < layers.size(); ++i)
        list.Add(layers[i], QLayerEffect::kWave, 0, 0, 0, {static_cast<int>(i), layers[i]});
}

TEST(LayerEffectList, TheDrawOrderIsByLayerAndEqualLayersKeepTheOrderAdded)
{
    const struct {
        std::vector<int> layers;
        std::vector<int> order;
    } cases[] = {
        {{}, {}},
        {{4}, {0}},
        {{5, 2}, {1, 0}},
        {{3, 3, 3}, {0, 1, 2}},
        {{3, 1, 3, 0, 1}, {3, 1, 4, 0, 2}},
        {{999, 0, 999, 0}, {1, 3, 0, 2}},
        {{2, 1, 0, 1, 2, 0}, {2, 5, 1, 3, 0, 4}},
        {{7, 6, 5, 4, 3, 2, 1, 0}, {7, 6, 5, 4, 3, 2, 1, 0}},
        {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0},
         {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18}},
    };
    for (const auto& c : cases) {
        QLayerEffectList list;
        AddTagged(list, c.layers);
        list.Apply();
        EXPECT_EQ(c.order, DrawOrderOf(list)) << testing::PrintToString(c.layers);
    }

    // Thousands of effects on a few layers, ties everywhere: layer by layer, each layer's
    // effects in the order added. A save and load (of more than 4,096: scripts queue any number)
    // sorts them again the same way.
    std::vector<int> layers;
    for (int i = 0; i < 5000; ++i)
        layers.push_back((i * 7919 + i / 3) % 13 * 70);
    std::vector<int> expected;
    for (int layer = 0; layer < 1000; ++layer)
        for (int i = 0; i < 5000; ++i)
            if (layers[static_cast<size_t>(i)] == layer)
                expected.push_back(i);
    QLayerEffectList list;
    AddTagged(list, layers);
    list.Apply();
    EXPECT_EQ(expected, DrawOrderOf(list));
    QSerialize archive;
    archive.SetSaveMode(true);
    list.Save(archive);
    archive.SetSaveMode(false);
    QLayerEffectList loaded;
    loaded.Load(archive);
    EXPECT_EQ(expected, DrawOrderOf(loaded));
}

// A store, still in save mode, whose "FLT" group claims `active` active effects on these layers
// and `pending` pending ones on layer 4.
QSerialize EffectListStoreOf(int active, std::vector<int> layers, int pending)
{
    QSerialize archive;
    archive.SetSaveMode(true);
    std::vector<int> ready(static_cast<size_t>(std::max(pending, 0)), 4), order;
    archive.Start("FLT", 0);
    archive.Set(active, "m_InfoSize");
    archive.Set(pending, "m_InfoReady_size");
    archive.Set(&layers, "m_Layer");
    archive.Set(&ready, "m_LayerReady");
    archive.Set(&order, "m_DrawOrder");
    archive.End();
    return archive;
}

// The same with every active effect on layer 4 (a count needs only its list's 4 bytes an
// effect), and as many pending ones (none by default).
QSerialize EffectListStore(int active, int pending = 0)
{
    return EffectListStoreOf(active, std::vector<int>(static_cast<size_t>(active), 4), pending);
}

TEST(LayerEffectList, ValuesThatCannotBeEffectsLoadNothing)
{
    const struct {
        int count;
        std::vector<int> layers;
        int stage, rate;
    } cases[] = {
        {2, {1}, 0, 0},        // count and list differ
        {1, {1000}, 0, 0},     // layer outside the table
        {-1, {}, 0, 0},        // negative count
        {1, {4}, 9, 0},        // stage out of range
        {1, {4}, 2, 5000},     // rate out of range
    };
    for (const auto& c : cases) {
        QSerialize archive = EffectListStoreOf(c.count, c.layers, 0);
        QLayerEffect effect;
        effect.Set(QLayerEffect::kWave, 0, 0, 0, {});
        effect.m_ApplyStage = c.stage;
        effect.m_ApplyRate = c.rate;
        effect.Exchange(archive, 0);
        archive.SetSaveMode(false);
        QLayerEffectList list;
        list.Load(archive);
        EXPECT_EQ(0, list.GetCount()) << c.count;
        EXPECT_EQ(0, list.GetPendingCount()) << c.count;
        EXPECT_NE(std::string::npos, g_ErrorLog.GetLastMessage().find("QLayerEffectList::Load")) << c.count;
    }
}

void SaveWave(QSerialize& archive, int id, int stage = QLayerEffect::kFull)
{
    QLayerEffect effect;
    effect.Set(QLayerEffect::kWave, 0, 0, 100, {});
    effect.m_ApplyStage = stage;
    effect.Exchange(archive, id);
}

// A list's counts claim far more effects than the store holds groups for, or its groups end
// early: the load stops at the first group that is missing, short or no effect, and is refused
// whole. No record is made past it: the groups after it are never read (a slot of 64 MiB whose
// list claims 16 M effects made them all, 1.9 GB, before it was refused).
TEST(LayerEffectList, ALoadStopsAtTheFirstMissingOrDamagedGroup)
{
    constexpr int kClaimed = 20000;
    const struct Case {
        const char* what;
        int active, pending;
        void (*groups)(QSerialize& archive);   // after the list's group
        std::vector<int> unread;                // ids of groups the load must not reach
    } cases[] = {
        {"20,000 claimed, the first missing", kClaimed, 0,
         [](QSerialize& a) {
             SaveWave(a, 1);
             SaveWave(a, kClaimed - 1);
         },
         {1, kClaimed - 1}},
        {"every group a head alone", kClaimed, 0,
         [](QSerialize& a) {
             for (int id = 0; id < kClaimed; ++id) {
                 a.Start("FIF", static_cast<std::uint32_t>(id));
                 a.End();
             }
         },
         {1, kClaimed - 1}},
        {"the first group cut short", kClaimed, 0,
         [](QSerialize& a) {
             int value = 0;
             a.Start("FIF", 0);
             for (int member = 0; member < 4; ++member)
                 a.Set(value, "member");
             a.End();
             for (int id = 1; id < kClaimed; ++id)
                 SaveWave(a, id);
         },
         {1, kClaimed - 1}},
        {"the first group no effect (stage 9)", kClaimed, 0,
         [](QSerialize& a) {
             SaveWave(a, 0, 9);
             for (int id = 1; id < kClaimed; ++id)
                 SaveWave(a, id);
         },
         {1, kClaimed - 1}},
        {"two active whole, 20,000 pending claimed, the first missing", 2, kClaimed,
         [](QSerialize& a) {
             SaveWave(a, 0);
             SaveWave(a, 1);
             SaveWave(a, 3);
             SaveWave(a, kClaimed + 1);
         },
         {3, kClaimed + 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSerialize archive = EffectListStore(c.active, c.pending);
        c.groups(archive);
        archive.SetSaveMode(false);
        g_ErrorLog.Write("");
        QLayerEffectList list;
        list.Load(archive);
        EXPECT_TRUE(archive.IsDamaged());
        EXPECT_EQ(0, list.GetCount());
        EXPECT_EQ(0, list.GetPendingCount());
        EXPECT_NE(std::string::npos, g_ErrorLog.GetLastMessage().find("QLayerEffectList::Load"));
        for (const int id : c.unread)
            EXPECT_TRUE(archive.HasGroup("FIF", static_cast<std::uint32_t>(id))) << id;
    }
}

} // namespace
