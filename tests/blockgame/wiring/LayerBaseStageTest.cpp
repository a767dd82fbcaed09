// The stage load on the real layer manager: the generated definitions load as animation
// contents, the block grid and the shaded copy come from real pictures, and the game reaches
// its layers by number even after the manager deleted and remade one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

#include "blockgame/BlockGameFakes.h"
#include "blockgame/QBlockSDKGameObject.h"
#include "blockgame/wiring/LayerBaseBlockLayers.h"
#include "graphics/screen/DirectDraw.h"
#include "layers/LayerTestScene.h"
#include "layers/manager/QLayerBase.h"
#include "support/FakeSystemCore.h"
#include "support/ScratchFolderTest.h"

namespace {

// A .qga picture: header, then BGRA rows with per-pixel opacity.
std::string QgaBytes(int w, int h, const std::function<std::uint32_t(int, int)>& argb)
{
    std::string bytes = std::string("qga", 4);
    const std::uint32_t size = static_cast<std::uint32_t>(w * h * 4);
    for (std::uint32_t v : {static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), 0u, size, size})
        bytes.append(reinterpret_cast<const char*>(&v), 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = argb(x, y);
            bytes.append(reinterpret_cast<const char*>(&p), 4);
        }
    return bytes;
}

class LayerBaseStageTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        m_Scene.SetUp();
        m_Base.AttachScreen(&m_Screen);
        m_Base.ResizeSurfaces();
        ::mkdir((m_Dir + "/F").c_str(), 0755);
        m_Core.SystemStr = "F";
        Put("F/Back.bmp", BmpBytes(200, 100, [](int, int) { return 0x808080u; }));
        // Solid blocks in row 0, faint ones in row 1 (20-pixel cells).
        Put("F/Block.qga", QgaBytes(200, 100, [](int, int y) {
                return y < 20 ? 0xFF2040C0u : y < 40 ? 0x40FFFFFFu : 0u;
            }));
        Put("F/Racket.qga", QgaBytes(40, 8, [](int, int) { return 0xFFFFFFFFu; }));
        Put("F/Ball.qga", QgaBytes(8, 8, [](int, int) { return 0xFFFFFFFFu; }));
    }
    void TearDown() override
    {
        m_Scene.TearDown();
        ScratchFolderTest::TearDown();
    }

    // The layer scene's set-up without being a test itself.
    struct Scene : LayerScene {
        void TestBody() override {}
        using LayerScene::SetUp;
        using LayerScene::TearDown;
    } m_Scene;
    CFakeSystemCore m_Core;
    CDirectDraw m_Screen;
    QLayerBase m_Base;
    CLayerBaseBlockLayers m_Layers{m_Base};
    CallLog m_Log;
    CFakeBlockSound m_Sound{m_Log};
    CFakeBlockHost m_Host;
};

TEST_F(LayerBaseStageTest, StageBuildsOnRealLayers)
{
    QBlockSDKGameObject game(m_Layers, m_Sound, m_Host);
    ASSERT_TRUE(game.LoadStage(0, 1, 2, 5, 3, 4, 6, true));
    EXPECT_EQ(game.m_StageWidth, 200);
    EXPECT_EQ(game.m_StageHeight, 100);
    EXPECT_EQ(game.m_Columns, 10);
    EXPECT_EQ(game.m_Rows, 5);
    EXPECT_EQ(game.GetCell(3, 0), 3);
    EXPECT_EQ(game.GetCell(3, 1), 2);
    EXPECT_EQ(game.GetCell(3, 2), 0);
    EXPECT_EQ(game.m_BallWidth, 8);
    EXPECT_EQ(game.m_StageX, 220);
    EXPECT_EQ(game.m_StageY, 190);

    QLayer* blocks = m_Base.GetLayer(2);
    int w = 0, h = 0;
    blocks->GetActiveContent().GetCgSize(1, &w, &h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
    blocks->GetActiveContent().GetCgSize(51, &w, &h);   // the last of the 50 break pieces
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(blocks->GetActiveContent().GetPixel(1, 5, 5) & 0xFFFFFFu, 0x888844u);
    m_Base.GetLayer(5)->GetActiveContent().GetCgSize(1, &w, &h);
    EXPECT_EQ(w, 40);

    // Breaking a block erases it from the block picture.
    game.HitCell(2, 3, 0);
    EXPECT_EQ(blocks->GetActiveContent().GetPixel(0, 65, 5) >> 24, 0u);
    EXPECT_EQ(blocks->GetActiveContent().GetPixel(0, 85, 5) >> 24, 0xFFu);
}

TEST_F(LayerBaseStageTest, AStageFarOutsideTheScreenPlaysOnRealLayers)
{
    // Positions past any screen come in a million pixels out: layers, draw handles, clips,
    // racket, ball and particles are placed there and drawn, every frame.
    struct Case {
        const char* line;
        int x, y;
    };
    for (const Case c : {Case{"#UBP = 2147483647,2147483647", 1000000, 1000000},
                         Case{"#UBP = -2147483648,-2147483648", -1000000, -1000000}}) {
        SCOPED_TRACE(c.line);
        Put("F/Game.qls", std::string(c.line) + "\r\n");
        QBlockSDKGameObject game(m_Layers, m_Sound, m_Host);
        ASSERT_TRUE(game.LoadStage(0, 1, 2, 5, 3, 4, 6, true));
        EXPECT_EQ(game.m_StageX, c.x);
        EXPECT_EQ(game.m_StageY, c.y);
        game.m_Particles.Init(&m_Layers.Layer(4), 0, 0, 10, 128);
        int x = 0, y = 0;
        bool penetrating = false;
        game.GetBallScreenPos(&x, &y, &penetrating);
        game.m_Particles.Start(0, x, y);
        game.ResetBallTrail(x, y, penetrating);
        m_Base.UpdateLayers();
        for (int frame = 0; frame < 30; ++frame) {
            game.m_Particles.Step();
            game.m_Racket.FollowMouse(frame * 20);
            game.StepBall();
            game.GetBallScreenPos(&x, &y, &penetrating);
            game.UpdateBallTrail(x, y, penetrating);
            m_Base.Update();
        }
    }
}

TEST_F(LayerBaseStageTest, LayersAreReachedByNumberAfterTheManagerDeletedThem)
{
    IBlockLayer& layer = m_Layers.Layer(6);
    layer.LoadFile("F/Ball.qga");
    m_Base.UpdateLayers();
    for (int frame = 0; frame < 400 && !m_Base.IsIdle(); ++frame)
        m_Base.Update();
    layer.DiscardPrepared();
    m_Base.UpdateLayers();
    // An idle manager deletes the empty layers at the top.
    for (int frame = 0; frame < 400 && m_Base.GetUsedLayerCount() > 0; ++frame)
        m_Base.Update();
    ASSERT_EQ(m_Base.GetUsedLayerCount(), 0);
    layer.LoadFile("F/Racket.qga");
    int w = 0, h = 0;
    layer.GetPictureSize(&w, &h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(m_Base.GetLayer(6)->GetPreparedName(), "F/Racket.qga");
}

} // namespace
