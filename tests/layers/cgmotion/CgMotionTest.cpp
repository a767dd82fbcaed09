// CG motion: the rectangle of each segment mode, the motion's activity, its save groups, and
// the layer manager playing it in place of the screen transition.
#include <gtest/gtest.h>

#include "foundation/log/ErrorLog.h"
#include "foundation/serialize/QSerialize.h"
#include "foundation/services/FrameTime.h"
#include "layers/LayerManagerScene.h"
#include "layers/cgmotion/QCgMotion.h"
#include "support/TempFolder.h"

namespace {

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

::testing::AssertionResult IsRect(const RECT& r, int l, int t, int rr, int b)
{
    if (Same(r, RECT{l, t, rr, b}))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

TEST(CgMotionSegment, RectanglesByMode)
{
    QCgMotionSegment linear{1, 1000, {0, 0, 640, 480}, {320, 240, 640, 480}, 0};
    EXPECT_TRUE(IsRect(linear.Compute(500), 160, 120, 640, 480));
    EXPECT_TRUE(IsRect(linear.Compute(5000), 320, 240, 640, 480));

    QCgMotionSegment jump{0, 100, {0, 0, 10, 10}, {5, 5, 15, 15}, 0};
    EXPECT_TRUE(IsRect(jump.Compute(99), 0, 0, 10, 10));
    EXPECT_TRUE(IsRect(jump.Compute(100), 5, 5, 15, 15));

    // From rest, arriving exactly at the end; half the time covers a quarter of the way.
    QCgMotionSegment accelerated{2, 1000, {0, 0, 100, 100}, {400, 0, 500, 100}, 0};
    EXPECT_TRUE(IsRect(accelerated.Compute(0), 0, 0, 100, 100));
    EXPECT_TRUE(IsRect(accelerated.Compute(500), 100, 0, 200, 100));
    EXPECT_TRUE(IsRect(accelerated.Compute(1000), 400, 0, 500, 100));
    // Starting at 800 pixels a second and slowing to arrive: s (800 - 400 s) pixels.
    QCgMotionSegment braking{2, 1000, {0, 0, 100, 100}, {400, 0, 500, 100}, 800};
    EXPECT_TRUE(IsRect(braking.Compute(250), 175, 0, 275, 100));
    EXPECT_TRUE(IsRect(braking.Compute(1000), 400, 0, 500, 100));
    // Only the bottom-right corner moves: a zoom out from the top-left.
    QCgMotionSegment corner{2, 1000, {0, 0, 100, 100}, {0, 0, 400, 500}, 100};
    EXPECT_TRUE(IsRect(corner.Compute(1000), 0, 0, 400, 500));

    QCgMotionSegment instant{1, 0, {0, 0, 1, 1}, {7, 7, 9, 9}, 0};
    EXPECT_TRUE(IsRect(instant.Compute(0), 7, 7, 9, 9));
    QCgMotionSegment negative{2, -50, {0, 0, 1, 1}, {7, 7, 9, 9}, 0};
    EXPECT_TRUE(IsRect(negative.Compute(10), 7, 7, 9, 9));
    QCgMotionSegment unknown{5, 100, {1, 2, 3, 4}, {7, 7, 9, 9}, 0};
    EXPECT_TRUE(IsRect(unknown.Compute(50), 1, 2, 3, 4));

    // Far coordinates over a long time stay exact (64-bit products).
    QCgMotionSegment far{1, 2000000000, {0, 0, 0, 0}, {2000000000, 0, 0, 0}, 0};
    EXPECT_TRUE(IsRect(far.Compute(1000000000), 1000000000, 0, 0, 0));
}

class CgMotion : public LayerManager {
protected:
    void SetUp() override
    {
        LayerManager::SetUp();
        // A 640 x 480 picture: four quadrants, red, green, blue, white.
        m_Folder.Write("cg.bmp", BmpBytes(640, 480, [](int x, int y) {
            return y < 240 ? (x < 320 ? 0xFF0000u : 0x00FF00u) : (x < 320 ? 0x0000FFu : 0xFFFFFFu);
        }));
        SetFrameTime(100);
    }
    void TearDown() override
    {
        SetFrameTime(0);
        LayerManager::TearDown();
    }
    std::string Cg() const { return m_Folder.Engine("cg.bmp"); }

    CTempFolder m_Folder;
};

TEST_F(CgMotion, StepFindsTheSegmentOfTheElapsedTime)
{
    QCgMotion motion;
    motion.AddSegment(1, 300, {0, 0, 300, 300}, {300, 0, 600, 300}, 0);
    motion.AddSegment(1, 700, {0, 0, 700, 700}, {700, 0, 1400, 700}, 0);
    EXPECT_EQ((std::vector<int>{300, 1000}), motion.m_OffsetTime);
    RECT r;
    ASSERT_TRUE(motion.Step(r, 450));  // 150 ms into the second segment
    EXPECT_TRUE(IsRect(r, 150, 0, 850, 700));
    EXPECT_FALSE(motion.Step(r, 1000));
    EXPECT_TRUE(IsRect(r, 700, 0, 1400, 700));
    QCgMotion empty;
    EXPECT_FALSE(empty.Step(r, 0));
}

TEST_F(CgMotion, ActiveOnlyWithSegmentsAndAPicture)
{
    QCgMotion motion;
    motion.LoadPicture(Cg());
    EXPECT_FALSE(motion.IsActive());
    motion.AddSegment(1, 100, {}, {}, 0);
    EXPECT_TRUE(motion.IsActive());
    motion.End();
    EXPECT_FALSE(motion.IsActive());
    EXPECT_TRUE(motion.m_InterCG.empty());

    motion.AddSegment(1, 100, {}, {}, 0);
    motion.LoadPicture(m_Folder.Engine("missing.bmp"));
    EXPECT_TRUE(motion.m_InterCG.empty());
    EXPECT_FALSE(motion.IsActive());
}

TEST_F(CgMotion, PlaysInsteadOfTheTransitionAndShowsTheLayersAtTheEnd)
{
    m_Layers.SetScreenTransition(46, 16);
    m_Layers.LoadCgMotion(Cg());
    // Zoom in on the top-left quadrant over 400 ms.
    m_Layers.AddCgMotion(1, 400, {0, 0, 640, 480}, {0, 0, 320, 240}, 0);
    m_Layers.GetLayer(0)->LoadFile("<:123456:>");
    m_Layers.UpdateLayers();
    EXPECT_EQ(QLayerBase::kCgMotion, m_Layers.GetState());
    EXPECT_EQ(0, m_Layers.GetLayer(0)->GetShownKind());  // swapped without pictures
    m_Layers.Update();  // 100 ms: (0, 0, 560, 420)
    EXPECT_EQ(0xFF0000u, Pixel(360, 270));
    EXPECT_EQ(0xFFFFFFu, Pixel(400, 300));
    m_Layers.Update();
    m_Layers.Update();  // 300 ms: (0, 0, 400, 300)
    EXPECT_EQ(0xFF0000u, Pixel(380, 380));
    EXPECT_EQ(0x0000FFu, Pixel(100, 420));
    m_Screen.m_Presents.clear();
    m_Layers.Update();  // 400 ms: the end
    EXPECT_TRUE(m_Layers.IsIdle());
    EXPECT_EQ(0x123456u, Pixel(320, 240));
    ASSERT_EQ(1u, m_Screen.m_Presents.size());
    EXPECT_EQ(480, m_Screen.m_Presents[0].bottom);
    EXPECT_FALSE(m_Layers.GetCgMotion().IsActive());

    // The next update has no motion and uses the transition again.
    m_Layers.GetLayer(0)->LoadFile("<:000000:>");
    m_Layers.UpdateLayers();
    EXPECT_EQ(QLayerBase::kTransition, m_Layers.GetState());
}

TEST_F(CgMotion, TheEndLeavesBlackWhereNoLayerCoversTheScreen)
{
    m_Layers.LoadCgMotion(Cg());
    m_Layers.AddCgMotion(1, 200, {0, 0, 640, 480}, {0, 0, 640, 480}, 0);
    m_Layers.GetLayer(0)->LoadFile("<8*8:00FF00>");
    m_Layers.UpdateLayers();
    m_Layers.Update();
    EXPECT_EQ(0xFFFFFFu, Pixel(600, 400));  // the motion's picture
    FramesToIdle();
    EXPECT_EQ(0x00FF00u, Pixel(2, 2));
    EXPECT_EQ(0u, Pixel(600, 400));
    EXPECT_EQ(0u, Pixel(100, 100));
}

TEST_F(CgMotion, RectanglesOutsideThePictureAreCutAndEmptyOnesKeepTheFrame)
{
    m_Layers.AddCgMotion(1, 200, {-640, -480, 1280, 960}, {-640, -480, 1280, 960}, 0);
    m_Layers.AddCgMotion(0, 200, {700, 0, 800, 100}, {0, 0, 1, 1}, 0);
    m_Layers.LoadCgMotion(Cg());
    m_Layers.UpdateLayers();
    m_Layers.Update();  // the whole picture
    EXPECT_EQ(0xFF0000u, Pixel(0, 0));
    EXPECT_EQ(0xFFFFFFu, Pixel(639, 479));
    m_Layers.Update();
    FillTarget(0x777777);
    m_Screen.m_Presents.clear();
    m_Layers.Update();  // right of the picture: nothing is drawn or presented
    EXPECT_EQ(0x777777u, Pixel(10, 10));
    EXPECT_TRUE(m_Screen.m_Presents.empty());
}

TEST_F(CgMotion, SurvivesASaveAndRebuildsItsEndTimes)
{
    QCgMotion motion;
    motion.LoadPicture(Cg());
    motion.AddSegment(2, 300, {0, 0, 64, 48}, {10, 20, 74, 68}, 3);
    motion.AddSegment(1, 700, {1, 2, 3, 4}, {5, 6, 7, 8}, 0);
    QSerialize archive;
    archive.SetSaveMode(true);
    motion.Save(archive);
    archive.SetSaveMode(false);
    QCgMotion copy;
    copy.Load(archive);
    EXPECT_TRUE(copy.IsActive());
    EXPECT_EQ(Cg(), copy.m_InterCG);
    EXPECT_EQ((std::vector<int>{300, 1000}), copy.m_OffsetTime);
    RECT r;
    ASSERT_TRUE(copy.Step(r, 650));
    EXPECT_TRUE(IsRect(r, 3, 4, 5, 6));

    // End times that disagree with the segments' times are rebuilt from them.
    motion.m_OffsetTime = {999999, 5};
    QSerialize bad;
    bad.SetSaveMode(true);
    motion.Save(bad);
    bad.SetSaveMode(false);
    copy.Load(bad);
    EXPECT_EQ((std::vector<int>{300, 1000}), copy.m_OffsetTime);
    EXPECT_NE(std::string::npos, g_ErrorLog.GetLastMessage().find("QCgMotion::Load"));
}

} // namespace
