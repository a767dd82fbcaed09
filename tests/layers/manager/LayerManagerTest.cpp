// The layer manager's frame with a screen that records what it presents.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/debug/DebugLineCapture.h"
#include "foundation/serialize/QSerialize.h"
#include "layers/LayerManagerScene.h"

namespace {

// Layer 0 gets a generated full-screen colour and runs to idle. One more Update draws and presents
// it. After that, painting the target a different colour shows whether any later frame redraws a
// tile, and the cleared present list shows whether it presents.
TEST_F(LayerManager, AnIdleFrameWithNothingChangedDrawsAndPresentsNothing)
{
    m_Layers.GetLayer(0)->LoadFile("<:000080:>");
    m_Layers.UpdateLayers();
    FramesToIdle();
    m_Layers.Update();  // draws and presents the swapped picture
    ASSERT_FALSE(m_Screen.m_Presents.empty());
    EXPECT_EQ(0x000080u, Pixel(300, 300));

    m_Screen.m_Presents.clear();
    FillTarget(0x123456);  // a tile drawn again would show
    for (int i = 0; i < 3; ++i)
        m_Layers.Update();
    EXPECT_TRUE(m_Screen.m_Presents.empty());
    EXPECT_EQ(0x123456u, Pixel(300, 300));
}

// The 40 by 40 picture starts at x 0 on layer 3 and is moved to (100, 100). A single present is
// expected, spanning x 0 to 160, so it covers both the area the picture left and the one it
// reached.
TEST_F(LayerManager, IdleFramesPresentOnlyTheDirtyBounds)
{
    QLayer* layer = m_Layers.GetLayer(3);
    layer->LoadFile("<40*40:FF0000>");
    m_Layers.UpdateLayers();
    FramesToIdle();
    m_Layers.Update();
    m_Screen.m_Presents.clear();
    m_Layers.GetLayer(3)->GetActiveContent().SetPosition(100, 100);  // moves the picture
    m_Layers.Update();
    ASSERT_EQ(1u, m_Screen.m_Presents.size());
    const RECT r = m_Screen.m_Presents[0];
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(160, r.right);
    EXPECT_EQ(0u, Pixel(10, 10));  // where it was is black again
    EXPECT_EQ(0xFF0000u, Pixel(110, 110));
}

// UpdateLayers with no transition set still passes through kTransition for one Update, and that
// frame presents nothing.
TEST_F(LayerManager, AnInstantUpdateSpendsOneQuietFrameInTransition)
{
    m_Layers.GetLayer(0)->LoadFile("<:FFFFFF:>");
    m_Layers.UpdateLayers();
    EXPECT_EQ(QLayerBase::kTransition, m_Layers.GetState());
    m_Layers.Update();
    EXPECT_TRUE(m_Layers.IsIdle());
    EXPECT_TRUE(m_Screen.m_Presents.empty());
    // While a transition runs, a second update swaps nothing.
    m_Layers.SetScreenTransition(1, 64);
    m_Layers.GetLayer(1)->LoadFile("<8*8:00FF00>");
    m_Layers.UpdateLayers();
    m_Layers.GetLayer(2)->LoadFile("<8*8:00FF00>");
    m_Layers.UpdateLayers();
    EXPECT_EQ(4, FramesToIdle());
    EXPECT_EQ(0, m_Layers.GetLayer(1)->GetShownKind());
    EXPECT_EQ(-1, m_Layers.GetLayer(2)->GetShownKind());
}

// Method 46 at step 32 takes eight frames, each with one present. The old blue stays on the target
// until the first transition frame draws.
TEST_F(LayerManager, ATransitionEndsOnTheNewPicture)
{
    m_Layers.GetLayer(0)->LoadFile("<:0000FF:>");
    m_Layers.UpdateLayers();
    FramesToIdle();
    m_Layers.Update();
    m_Layers.SetScreenTransition(46, 32);
    m_Layers.GetLayer(0)->LoadFile("<:FF0000:>");
    m_Layers.UpdateLayers();
    EXPECT_EQ(0x0000FFu, Pixel(320, 240));  // the old picture until the transition draws
    m_Screen.m_Presents.clear();
    EXPECT_EQ(8, FramesToIdle());
    EXPECT_EQ(8u, m_Screen.m_Presents.size());
    EXPECT_EQ(0xFF0000u, Pixel(320, 240));
}

// Each refused method logs one line: 80 falls back to mode 0 but keeps step 16, and 150 and -3 are
// logged too, three lines in all. 72 is accepted as given.
TEST_F(LayerManager, UndefinedMethodsAndStuckSpeedsAreInstant)
{
    CDebugLineCapture capture;
    m_Layers.SetScreenTransition(80, 16);
    EXPECT_EQ(0, m_Layers.m_ScreenTransMode);
    EXPECT_EQ(16, m_Layers.m_ScreenTransStep);
    m_Layers.SetScreenTransition(150, 16);
    m_Layers.SetDialogTransition(-3, 16);
    EXPECT_EQ(3u, capture.Lines().size());
    m_Layers.SetScreenTransition(72, 16);
    EXPECT_EQ(72, m_Layers.m_ScreenTransMode);

    // A step of 0 makes the transition take one frame, the same as an instant update.
    m_Layers.SetScreenTransition(5, 0);
    m_Layers.GetLayer(0)->LoadFile("<:FF0000:>");
    m_Layers.UpdateLayers();
    EXPECT_EQ(1, FramesToIdle());
    EXPECT_EQ(0, m_Layers.GetLayer(0)->GetShownKind());
}

// Numbers 1000 and -1 return nullptr and log one line each. Asking for 999 creates every layer up
// to it, so 1000 are in use. TopMostLayer is still nullptr because none of them shows anything.
TEST_F(LayerManager, LayerNumbersOutsideTheTableAreRefused)
{
    CDebugLineCapture capture;
    EXPECT_EQ(nullptr, m_Layers.GetLayer(1000));
    EXPECT_EQ(nullptr, m_Layers.GetLayer(-1));
    EXPECT_EQ(2u, capture.Lines().size());
    m_Layers.GetLayer(999);
    EXPECT_EQ(nullptr, m_Layers.TopMostLayer());
    EXPECT_EQ(1000, m_Layers.GetUsedLayerCount());
}

// Asking for layer 5 makes six layers used. After the transition frame, 100 idle Updates keep all
// six. The next one trims the empty layers after layer 1, which holds the picture, leaving two.
TEST_F(LayerManager, TrailingEmptyLayersGoOnTheHundredAndFirstIdleFrame)
{
    m_Layers.GetLayer(5);
    EXPECT_EQ(6, m_Layers.GetUsedLayerCount());
    m_Layers.GetLayer(1)->LoadFile("<8*8:00FF00>");
    m_Layers.UpdateLayers();
    m_Layers.Update();  // the transition frame
    for (int i = 0; i < 100; ++i)
        m_Layers.Update();
    EXPECT_EQ(6, m_Layers.GetUsedLayerCount());
    m_Layers.Update();
    EXPECT_EQ(2, m_Layers.GetUsedLayerCount());
    EXPECT_EQ(1, m_Layers.FindLayerByKind(0));
}

// A .bmp given to OpenDialog and a .qdg given to OpenButtonDialog are both refused with a line
// each, and the manager stays idle.
TEST_F(LayerManager, ADialogOfTheWrongKindIsRefusedAndAMissingOneEndsTheWait)
{
    CDebugLineCapture capture;
    m_Layers.OpenDialog("pic.bmp", 0, 0, "");
    m_Layers.OpenButtonDialog("d.qdg", 0, 0, {});
    EXPECT_TRUE(m_Layers.IsIdle());
    EXPECT_EQ(2u, capture.Lines().size());
    // A dialog file whose content this build does not make: nothing keeps it busy.
    m_Layers.OpenDialog("d.qdg", 0, 0, "");
    EXPECT_EQ(QLayerBase::kTransition, m_Layers.GetState());
    m_Layers.Update();
    // The dialog layer shows kind 5 with no content. Because nothing keeps it busy, the next
    // Update closes it, and one more returns to idle with layer 0 empty.
    EXPECT_EQ(QLayerBase::kDialogOpen, m_Layers.GetState());
    EXPECT_EQ(5, m_Layers.GetLayer(0)->GetShownKind());
    m_Layers.Update();  // not busy: closed
    m_Layers.Update();
    EXPECT_TRUE(m_Layers.IsIdle());
    EXPECT_EQ(-1, m_Layers.GetLayer(0)->GetShownKind());
}

TEST_F(LayerManager, HiddenLayersWaitForInput)
{
    m_Layers.GetLayer(2)->LoadFile("<8*8:00FF00>");
    m_Layers.UpdateLayers();
    FramesToIdle();
    // CheckInputLayers with a non-empty hide list enters kLayersHidden and hides the cells of
    // layer 2. The state holds across Update while no input is installed.
    m_Layers.m_SystemHideLayer = {2, 7, -4};
    m_Layers.CheckInputLayers();
    EXPECT_EQ(QLayerBase::kLayersHidden, m_Layers.GetState());
    EXPECT_FALSE(m_Layers.GetLayer(2)->AreCellsShown());
    m_Layers.Update();  // no input installed: still waiting
    EXPECT_EQ(QLayerBase::kLayersHidden, m_Layers.GetState());
}

// The page's file is missing, so the loop runs at most 100 frames while the page is opening or
// open. The page must have reached kSystemLayerOpen, and on closing it returns to kLayersHidden
// with layer 2 still hidden.
TEST_F(LayerManager, TheSystemPageOpenedOverHiddenLayersReturnsToThemWhenItCloses)
{
    CDebugLineCapture capture;  // the page's file does not exist: it is never busy
    m_Layers.GetLayer(2)->LoadFile("<8*8:00FF00>");
    ShowNow();
    m_Layers.m_SystemHideLayer = {2};
    m_Layers.CheckInputLayers();
    m_Layers.LoadSystemLayer("x.qsv");
    m_Layers.ShowSystemLayer(0);
    EXPECT_EQ(QLayerBase::kTransition, m_Layers.GetState());
    bool opened = false;
    const auto paging = [&] {
        return m_Layers.GetState() == QLayerBase::kTransition || m_Layers.GetState() == QLayerBase::kSystemLayerOpen;
    };
    for (int frame = 0; frame < 100 && paging(); ++frame) {
        m_Layers.Update();
        opened = opened || m_Layers.GetState() == QLayerBase::kSystemLayerOpen;
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(QLayerBase::kLayersHidden, m_Layers.GetState());
    EXPECT_FALSE(m_Layers.GetLayer(2)->AreCellsShown());
}

// The save is taken before the page opens. Loading it while the page shows must not stop a later
// ShowSystemLayer from starting a transition again.
TEST_F(LayerManager, TheSystemPageOpensAgainAfterALoadFromIt)
{
    CDebugLineCapture capture;
    QSerialize archive;
    m_Layers.Save(archive);
    m_Layers.LoadSystemLayer("x.qsv");
    m_Layers.ShowSystemLayer(0);
    m_Layers.Update();
    m_Layers.Load(archive);  // a slot chosen on the page
    FramesToIdle();
    m_Layers.ShowSystemLayer(0);
    EXPECT_EQ(QLayerBase::kTransition, m_Layers.GetState());
}

TEST_F(LayerManager, ALoadFadesToBlackAndLeavesLayerZeroBlack)
{
    m_Layers.SetScreenTransition(46, 16);
    m_Layers.m_SystemHideLayer = {3, 1};
    QSerialize archive;
    m_Layers.Save(archive);
    m_Layers.GetLayer(0)->LoadFile("<:FFFFFF:>");
    m_Layers.GetLayer(4)->LoadFile("<:FFFFFF:>");
    m_Layers.UpdateLayers();
    FramesToIdle();
    m_Layers.Update();
    // The hide list and transition mode are changed after the save, so the checks after Load show
    // that both come back from the archive.
    m_Layers.m_SystemHideLayer.clear();
    m_Layers.m_ScreenTransMode = 0;

    m_Layers.Load(archive);
    EXPECT_EQ(46, m_Layers.m_ScreenTransMode);
    EXPECT_EQ((std::vector<int>{3, 1}), m_Layers.m_SystemHideLayer);
    // The load fades in four frames. Afterwards layer 0 has kind 0 but is drawn black, and layer
    // 4, loaded after the save, is empty.
    EXPECT_EQ(4, FramesToIdle());
    m_Layers.Update();
    EXPECT_EQ(0, m_Layers.GetLayer(0)->GetShownKind());
    EXPECT_EQ(-1, m_Layers.GetLayer(4)->GetShownKind());
    EXPECT_EQ(0u, Pixel(320, 240));
}

} // namespace
