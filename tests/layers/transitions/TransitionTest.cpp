// The screen transitions beyond the numbered routines: the wipes 100-115 and the rule blends
// 200-299, and which methods count as defined.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/debug/DebugLineCapture.h"
#include "foundation/input/InputState.h"
#include "foundation/services/InputService.h"
#include "foundation/log/ErrorLog.h"
#include "layers/LayerManagerScene.h"
#include "layers/WindowKeys.h"
#include "layers/transitions/QRuleTable.h"
#include "platform/input/InputInjection.h"
#include "platform/keys/KeyCodes.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/PlatformWindow.h"
#include "platform/window/WindowSystem.h"
#include "support/TempFolder.h"

namespace {

constexpr std::uint32_t kOld = 0x0000FF;
constexpr std::uint32_t kNew = 0xFF0000;

class Transitions : public LayerManager {
protected:
    // Old picture on screen, the new one prepared, the transition started.
    void Start(int method, int speed)
    {
        FramesToIdle();  // a transition still running ends first
        m_Layers.GetLayer(0)->LoadFile("<:0000FF:>");
        ShowNow();
        m_Layers.SetScreenTransition(method, speed);
        m_Layers.GetLayer(0)->LoadFile("<:FF0000:>");
        m_Layers.UpdateLayers();
    }
    // Registers a 640 x 480 rule picture whose pixel (x, y) is color(x, y).
    void RegisterRule(int method, int softness, const std::function<std::uint32_t(int, int)>& color)
    {
        m_Folder.Write("rule.bmp", BmpBytes(kWidth, kHeight, color));
        m_Layers.SetUnivTransRule(method, m_Folder.Engine("rule.bmp"), softness);
    }

    CTempFolder m_Folder;
};

TEST_F(Transitions, DefinedMethods)
{
    m_Folder.Write("r.bmp", BmpBytes(2, 2, [](int, int) { return 0x808080u; }));
    m_Layers.SetUnivTransRule(250, m_Folder.Engine("r.bmp"), 16);
    const struct {
        int method;
        bool defined;
    } cases[] = {{0, true},    {1, true},    {72, true},   {73, false},  {99, false},  {100, true},
                 {115, true},  {116, false}, {199, false}, {200, false}, {250, true},  {299, false},
                 {300, false}, {-1, false},  {-200, false}};
    for (const auto& c : cases) {
        CDebugLineCapture capture;
        EXPECT_EQ(c.defined, m_Layers.IsTransitionDefined(c.method)) << c.method;
        EXPECT_EQ(c.defined ? 0u : 1u, capture.Lines().size()) << c.method;
    }
    m_Layers.SetScreenTransition(80, 16);
    EXPECT_EQ(0, m_Layers.m_ScreenTransMode);
    EXPECT_EQ(16, m_Layers.m_ScreenTransStep);
    m_Layers.SetDialogTransition(250, 8);
    EXPECT_EQ(250, m_Layers.m_DialogTransMode);
}

TEST_F(Transitions, RulesOutsideTheirMethodsAreRefused)
{
    m_Layers.SetUnivTransRule(199, "x.bmp", 0);
    EXPECT_EQ("Err. QLayerBase::SetUnivTransRule()", g_ErrorLog.GetLastMessage());
    CDebugLineCapture capture;
    EXPECT_FALSE(m_Layers.IsTransitionDefined(199));
}

TEST_F(Transitions, FrameCounts)
{
    const struct {
        int method, speed, frames;
    } cases[] = {
        {100, 48, 11},  // the tenth frame reaches 480, the eleventh passes it and ends
        {103, 64, 11},  // 640 pixels: ten frames reach it, the eleventh ends
        {105, 480, 2},
        {108, 64, 12},  // 8 x 6 tiles end at phase 768
        {115, 32, 24},
    };
    for (const auto& c : cases) {
        Start(c.method, c.speed);
        EXPECT_EQ(c.frames, FramesToIdle()) << c.method;
        EXPECT_EQ(kNew, Pixel(320, 240)) << c.method;
        EXPECT_EQ(kNew, Pixel(639, 479)) << c.method;
    }
}

TEST_F(Transitions, SlidesMoveBothPicturesAndCoversOnlyTheNewOne)
{
    Start(102, 160);  // to the left
    m_Layers.Update();
    EXPECT_EQ(kOld, Pixel(479, 100));
    EXPECT_EQ(kNew, Pixel(480, 100));
    Start(104, 48);  // the new picture comes up from the bottom
    m_Layers.Update();
    EXPECT_EQ(kOld, Pixel(300, 431));
    EXPECT_EQ(kNew, Pixel(300, 432));
    Start(101, 100);  // both pictures move down
    m_Layers.Update();
    EXPECT_EQ(kNew, Pixel(10, 99));
    EXPECT_EQ(kOld, Pixel(10, 100));
}

TEST_F(Transitions, PageTurnsGoTileByTileFromTheirCorner)
{
    // 8 x 6 tiles: the last tile starts 256 x 12 / 13 = 236 phase steps after the first.
    Start(108, 64);  // from the top-left, 80-pixel tiles
    for (int i = 0; i < 4; ++i)
        m_Layers.Update();  // phase 256
    EXPECT_EQ(0u, Pixel(40, 40));      // the first tile is edge-on: nothing shows
    EXPECT_EQ(kOld, Pixel(600, 440));  // the last one has barely started folding
    for (int i = 0; i < 4; ++i)
        m_Layers.Update();  // phase 512
    EXPECT_EQ(kNew, Pixel(40, 40));
    EXPECT_EQ(0u, Pixel(565, 405));  // the last one unfolds the new picture along its diagonal
    EXPECT_EQ(kNew, Pixel(600, 439));

    Start(111, 64);  // from the bottom-right
    for (int i = 0; i < 8; ++i)
        m_Layers.Update();
    EXPECT_EQ(kNew, Pixel(600, 440));
    EXPECT_EQ(0u, Pixel(5, 5));
}

TEST_F(Transitions, PageTurnsOnAScreenSmallerThanATile)
{
    SetScreenSize({60, 50});
    m_Target.GetImpl()->CreateAndClear(60, 50);
    m_Map.Resize(60, 50);
    m_Layers.ResizeSurfaces();
    Start(112, 64);
    EXPECT_EQ(12, FramesToIdle());
    EXPECT_EQ(kNew, Pixel(30, 25));
}

TEST_F(Transitions, RuleBlendsFollowTheRulePictureFromMinusTheSoftness)
{
    // Left half dark, right half light: the left half changes first.
    RegisterRule(201, 64, [](int x, int) { return x < 320 ? 0x000000u : 0xFFFFFFu; });
    Start(201, 16);
    EXPECT_EQ(20, FramesToIdle());  // from -64 to 256 in steps of 16
    EXPECT_EQ(kNew, Pixel(600, 240));

    RegisterRule(202, 0, [](int x, int) { return x < 320 ? 0x000000u : 0xFFFFFFu; });
    Start(202, 128);
    m_Layers.Update();  // phase 128
    EXPECT_EQ(kNew, Pixel(100, 100));
    EXPECT_EQ(kOld, Pixel(500, 100));
    EXPECT_EQ(2, 1 + FramesToIdle());
}

TEST_F(Transitions, ARuleThatCannotBeLoadedChangesAtOnce)
{
    m_Layers.SetUnivTransRule(203, m_Folder.Engine("missing.bmp"), 32);
    m_Layers.SetScreenTransition(203, 16);
    EXPECT_EQ(203, m_Layers.m_ScreenTransMode);
    CDebugLineCapture capture;
    Start(203, 16);
    EXPECT_EQ(1, FramesToIdle());
    m_Layers.Update();
    EXPECT_EQ(kNew, Pixel(320, 240));
    bool reported = false;
    for (const std::string& line : capture.Lines())
        reported = reported || line.find("203") != std::string::npos;
    EXPECT_TRUE(reported);
}

// Transitions with the player's input installed: a window whose key events reach it.
class TransitionsWithInput : public Transitions {
protected:
    void SetUp() override
    {
        Transitions::SetUp();
        m_Keys.Open();
    }
    void TearDown() override
    {
        m_Keys.Close();
        Transitions::TearDown();
    }
    void Key(int key, bool down)
    {
        m_Keys.Push(key, down);
        m_Keys.Deliver();
    }

    CWindowKeys m_Keys;
};

TEST_F(TransitionsWithInput, ControlHeldDownRunsATransitionFourTimesFaster)
{
    Start(46, 16);
    EXPECT_EQ(16, FramesToIdle());
    Key(kKeyLControl, true);
    ASSERT_TRUE(m_Keys.Input().IsControlDown());
    Start(46, 16);
    EXPECT_EQ(4, FramesToIdle());
    EXPECT_EQ(kNew, Pixel(320, 240));
    Key(kKeyLControl, false);
}

TEST_F(TransitionsWithInput, SpeedsAndSoftnessAtTheEndsOfAnIntEndTheTransitionAtOnce)
{
    const struct {
        int method, softness, speed;
    } cases[] = {
        {46, 0, 2147483647},          // four times 2^31 - 1 with Ctrl
        {46, 0, 1000000000},          // four times 10^9
        {100, 0, 1000000000},         // a slide
        {112, 0, 2147483647},         // tiled page turns
        {201, 2147483647, 2147483647}, // from the softest edge there is
        {202, -2147483647 - 1, 16},   // a softness of -2^31 starts past the end
    };
    Key(kKeyLControl, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        if (c.method >= 200)
            RegisterRule(c.method, c.softness, [](int x, int) { return x < 320 ? 0x000000u : 0xFFFFFFu; });
        Start(c.method, c.speed);
        EXPECT_EQ(1, FramesToIdle());
        m_Layers.Update();
        EXPECT_EQ(kNew, Pixel(320, 240));
    }
    Key(kKeyLControl, false);
}

TEST(RuleTable, PicturesBecomeGreyLevelsAtTheScreenSize)
{
    CTempFolder folder;
    const std::uint32_t colors[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    folder.Write("rgb.bmp", BmpBytes(3, 1, [&](int x, int) { return colors[x]; }));
    QRuleTable rules;
    ASSERT_TRUE(rules.Register(200, folder.Engine("rgb.bmp"), 8));
    ASSERT_TRUE(rules.Prepare(200, 3, 1));
    const CDIBSurfaceImpl& same = *rules.GetPicture(200)->GetImpl();
    EXPECT_EQ(79u, same.GetLine(0)[0]);
    EXPECT_EQ(143u, same.GetLine(0)[1]);
    EXPECT_EQ(31u, same.GetLine(0)[2]);

    // Another rule releases the first; a different size stretches.
    ASSERT_TRUE(rules.Register(201, folder.Engine("rgb.bmp"), 8));
    ASSERT_TRUE(rules.Prepare(201, 30, 4));
    EXPECT_EQ(nullptr, rules.GetPicture(200));
    const CDIBSurfaceImpl& stretched = *rules.GetPicture(201)->GetImpl();
    EXPECT_EQ(30, stretched.GetWidth());
    EXPECT_EQ(79u, stretched.GetLine(3)[5]);
    EXPECT_EQ(143u, stretched.GetLine(0)[15]);
    EXPECT_EQ(31u, stretched.GetLine(2)[25]);

    // Registering again releases the picture.
    rules.Register(201, folder.Engine("rgb.bmp"), 4);
    EXPECT_EQ(nullptr, rules.GetPicture(201));
    EXPECT_EQ(4, rules.GetSoftness(201));
}

TEST(RuleTable, ASoftnessBeyondAMillionLevelsIsHeldThere)
{
    QRuleTable rules;
    const struct {
        int given, held;
    } cases[] = {{64, 64}, {-64, -64}, {1 << 20, 1 << 20}, {2147483647, 1 << 20}, {-2147483647 - 1, -(1 << 20)}};
    for (const auto& c : cases) {
        ASSERT_TRUE(rules.Register(210, "rule.bmp", c.given));
        EXPECT_EQ(c.held, rules.GetSoftness(210)) << c.given;
    }
}

} // namespace
