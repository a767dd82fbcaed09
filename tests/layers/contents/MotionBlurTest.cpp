// The ".qmb" content: trails whose copies repeat the head's commands later, fainter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/services/FrameTime.h"
#include "layers/LayerTestScene.h"
#include "layers/contents/ContentKinds.h"
#include "layers/contents/QMotionBlurContent.h"
#include "layers/layer/QLayer.h"
#include "support/TempFolder.h"

namespace {

class MotionBlur : public LayerScene {
protected:
    void SetUp() override
    {
        LayerScene::SetUp();
        SetFrameTime(20);
        m_Folder.Write("p.bmp", BmpBytes(4, 4, [](int, int) { return 0xFF0000u; }));
        // Animation 1 runs for ever.
        m_Folder.Write("m.qmb", "$CGF=\"p.bmp\"\r\n#ALL=0,0\r\n:1\r\n@ADR 0,0,0,20\r\n@ALP\r\n");
        m_Layer.LoadFile(m_Folder.Engine("m.qmb"));
        m_Layer.SwapContents();
    }
    // The cast holds only while the shown content is a motion-blur one; the first test asserts
    // that kind.
    QMotionBlurContent& Content() { return static_cast<QMotionBlurContent&>(m_Layer.GetShownContent()); }
    QCellControl& Cells() { return m_Layer.GetShownCellControl(); }
    const QMotionTrail& Trail(int n) { return Content().GetTrails()[static_cast<size_t>(n)]; }
    // Copy 0 is the trail's head; the others are the fainter copies behind it.
    int Cell(int n, int i) { return Content().CellHandle(Trail(n), i); }
    int BaseX(int handle)
    {
        const QAnimeHandle* anime = Cells().GetAnimeHandle(handle);
        // -1 when the cell has no animation handle, as for a trail whose animation was never
        // started.
        return anime ? anime->m_Current.m_BaseX : -1;
    }
    int Opacity(int handle)
    {
        // No null check: only handles that exist may be asked. Without alpha in use a cell counts
        // as fully opaque.
        const QDrawState* state = Cells().GetDrawState(handle);
        return state->m_UseAlpha ? state->m_Alpha : 255;
    }
    // One step of the layer, then a draw of every cell; the copies take their delayed commands in
    // these steps.
    void Frame()
    {
        m_Layer.StepFront();
        m_Layer.GetShownCellControl().DrawAll();
    }

    CTempFolder m_Folder;
    QLayer m_Layer;
};

TEST_F(MotionBlur, NewTrailsHaveTwoFadingCopiesThreeFramesApart)
{
    ASSERT_EQ(m_Layer.GetShownKind(), kContentMotionBlur);
    // Three trails of a head and two copies each, nine handles in all; 0 on success, -1 when
    // trails already exist.
    EXPECT_EQ(Content().AddDrawHandles(3), 0);
    EXPECT_EQ(Cells().GetHandleCount(), 9);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(Trail(n).m_Count, 3);
        EXPECT_EQ(Trail(n).m_Delay, 3);
        // Each copy's opacity is the one before it halved and rounded down: 255, 127, 63.
        EXPECT_EQ(Trail(n).m_Opacities, (std::vector<int>{255, 127, 63}));
    }
    EXPECT_EQ(Content().AddDrawHandles(2), -1);  // trails exist already
}

TEST_F(MotionBlur, CopiesRepeatTheHeadsCommandsFramesLater)
{
    for (bool headFirst : {true, false}) {
        // A length of 2 gives three cells, the head and two copies; a delay of 0 is kept as 1.
        Content().SetCellTrail(0, 2, 50, 0, headFirst);
        const int first = Cells().FindHandleById(Trail(0).m_FirstHandleId);
        // With the head last, it is the third of the trail's three handles.
        EXPECT_EQ(Cell(0, 0), headFirst ? first : first + 2);
        Content().StartAnime(0, 1);
        Frame();
        Frame();
        Frame();
        // Given in frame F (before its step): the head at once, copy i in frame F + i.
        Content().SetCellPosition(0, 40, 0);
        // Straight after the command only the head has moved.
        EXPECT_EQ((std::vector<int>{BaseX(Cell(0, 0)), BaseX(Cell(0, 1)), BaseX(Cell(0, 2))}), (std::vector<int>{40, 0, 0}));
        Frame();
        EXPECT_EQ((std::vector<int>{BaseX(Cell(0, 1)), BaseX(Cell(0, 2))}), (std::vector<int>{0, 0}));
        Frame();
        EXPECT_EQ((std::vector<int>{BaseX(Cell(0, 1)), BaseX(Cell(0, 2))}), (std::vector<int>{40, 0}));
        Frame();
        EXPECT_EQ(BaseX(Cell(0, 2)), 40);
        // Only the animation-setting commands set a copy's opacity.
        EXPECT_EQ((std::vector<int>{Opacity(Cell(0, 0)), Opacity(Cell(0, 1)), Opacity(Cell(0, 2))}), (std::vector<int>{255, 127, 63}));
        // Set straight on the copy; the position command replayed to it later leaves this opacity
        // as it is.
        Cells().SetAlpha(Cell(0, 1), 10);
        Content().SetCellPosition(0, 0, 0);
        Frame();
        Frame();
        EXPECT_EQ(BaseX(Cell(0, 1)), 0);
        EXPECT_EQ(Opacity(Cell(0, 1)), 10);
    }
}

TEST_F(MotionBlur, FadingSetsTheCopiesOpacities)
{
    Content().SetCellTrail(0, 2, 100, 0, true);
    // A fade of 100 keeps every copy at full opacity; a fade of 0 hides them all.
    EXPECT_EQ(Trail(0).m_Opacities, (std::vector<int>{255, 255, 255}));
    Content().SetCellTrail(0, 2, 0, 0, true);
    EXPECT_EQ(Trail(0).m_Opacities, (std::vector<int>{255, 0, 0}));
}

TEST_F(MotionBlur, TheHeadAloneAnswersWhetherItsAnimationRuns)
{
    Content().SetCellTrail(0, 1, 50, 5, true);
    Content().StartAnime(0, 1);
    EXPECT_TRUE(Content().IsAnimeRunning(0));
    EXPECT_FALSE(Cells().IsAnimeRunning(Cell(0, 1)));
    Content().StopAnime(0);
    EXPECT_FALSE(Content().IsAnimeRunning(0));
}

TEST_F(MotionBlur, AFreshTrailDropsTheOldCopiesAndTheOthersKeepTheirOwn)
{
    Content().AddDrawHandles(3);
    Content().SetCellTrail(0, 4, 50, 0, true);
    // Trail 0 drops its three handles and takes five (a length of 4 plus the head): 9 - 3 + 5 =
    // 11.
    EXPECT_EQ(Cells().GetHandleCount(), 11);
    // Trail 1's handles moved down when trail 0's went; it still reaches its own.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Cells().GetDrawState(Cell(1, i))->m_GroupKey, 1);
    Content().StartAnime(2, 1);
    // Starting trail 2 reaches its own cells only; the cells of trails 0 and 1 stay without an
    // animation.
    EXPECT_EQ(Cells().GetAnimeNumber(Cell(2, 0)), 1);
    for (int n = 0; n < 2; ++n)
        for (int i = 0; i < Trail(n).m_Count; ++i)
            EXPECT_EQ(Cells().GetAnimeNumber(Cell(n, i)), -1);
}

TEST_F(MotionBlur, TwentyThousandTrailsEachReachTheirOwnCells)
{
    EXPECT_EQ(Content().AddDrawHandles(20000), 0);
    ASSERT_EQ(Content().GetTrails().size(), 20000u);
    // 20,000 trails of three handles each: 60,000.
    EXPECT_EQ(Cells().GetHandleCount(), 60000);
    // Trail 0's fresh handles go to the end; every other trail's move down by three.
    Content().SetCellTrail(0, 2, 50, 0, true);
    for (int n : {0, 1, 12345, 19999}) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Cells().GetDrawState(Cell(n, i))->m_GroupKey, n) << n << " " << i;
        Content().StartAnime(n, 1);
        Content().SetCellPosition(n, 40, 0);
    }
    // Trail 0 has a delay of 1, the others keep the default of 3, so their second copy is six
    // frames behind the head.
    for (int frame = 0; frame < 7; ++frame)  // the second copy follows six frames later
        Frame();
    for (int n : {0, 1, 12345, 19999})
        EXPECT_EQ((std::vector<int>{BaseX(Cell(n, 0)), BaseX(Cell(n, 1)), BaseX(Cell(n, 2))}), (std::vector<int>{40, 40, 40})) << n;
    EXPECT_EQ(BaseX(Cell(2, 0)), -1);  // never started
}

TEST_F(MotionBlur, ADelayAsLongAsAnIntKeepsItsCopiesWaiting)
{
    Content().SetCellTrail(0, 2, 50, 2147483647, true);
    // The delay plus one no longer fits an int, so it is held in 64 bits, and the ring is three
    // times it.
    EXPECT_EQ(Trail(0).m_Delay, 2147483648);
    EXPECT_EQ(Trail(0).m_RingSize, 3 * std::int64_t{2147483648});
    Content().StartAnime(0, 1);
    Content().SetCellPosition(0, 40, 0);
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    // The commands wait in the history for their far-off frames.
    EXPECT_EQ(Trail(0).m_History.size(), 2u);
    // The first copy never received its start, so it has no animation handle yet.
    EXPECT_EQ((std::vector<int>{BaseX(Cell(0, 0)), BaseX(Cell(0, 1))}), (std::vector<int>{40, -1}));
}

TEST_F(MotionBlur, NegativeLengthsAndDelaysAndMissingTrailsAreHarmless)
{
    Content().SetCellTrail(1, -5, 50, -3, true);
    // A negative length leaves the head alone, and a negative delay becomes 1.
    EXPECT_EQ(Trail(1).m_Count, 1);
    EXPECT_EQ(Trail(1).m_Delay, 1);
    Content().StartAnime(1, 1);
    Frame();
    EXPECT_TRUE(Content().IsAnimeRunning(1));
    // Trail 0 exists but is empty; 9 does not exist.
    for (int n : {0, 9, -1}) {
        Content().StartAnime(n, 1);
        Content().SetCellPosition(n, 5, 5);
        EXPECT_FALSE(Content().IsAnimeRunning(n));
    }
    Frame();
    // Only trail 1's single head exists; the calls on trails 0, 9 and -1 made no handles.
    EXPECT_EQ(Cells().GetHandleCount(), 1);
}

} // namespace
