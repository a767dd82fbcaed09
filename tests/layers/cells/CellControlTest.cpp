// Pictures and draw handles of the cell control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CraftedJpeg.h"
#include "support/TempFolder.h"
#include "foundation/debug/DebugLineCapture.h"
#include "foundation/debug/DebugOutputFlag.h"
#include "layers/LayerTestScene.h"
#include "layers/cells/QCellControl.h"

namespace {

class CellControl : public LayerScene {
protected:
    QCellControl m_Cells;
};

TEST_F(CellControl, PicturesOfOneFileNameShareTheirImageUntilTheLastLetsGo)
{
    CTempFolder folder;
    folder.Write("a.bmp", BmpBytes(8, 4, [](int, int) { return 0x00FF00u; }));
    const std::string name = folder.Engine("a.bmp");
    m_Cells.AddCgs(3, 0);
    m_Cells.LoadCg(0, name);
    m_Cells.LoadCg(1, name);
    ASSERT_TRUE(m_Cells.GetCg(0)->m_Image);
    EXPECT_EQ(m_Cells.GetCg(0)->m_Image, m_Cells.GetCg(1)->m_Image);
    int w = 0, h = 0;
    m_Cells.GetCgSize(1, &w, &h);
    EXPECT_EQ(8, w);
    EXPECT_EQ(4, h);

    // The key is the image's: set through one picture, the other has it too.
    m_Cells.SetCgColorKey(0, 0x123456);
    EXPECT_EQ(0x123456u, m_Cells.GetCg(1)->m_Image->GetImpl()->GetColorKey());

    m_Cells.ReleaseCg(0);
    ASSERT_TRUE(m_Cells.GetCg(1)->m_Image);
    EXPECT_NE(nullptr, m_Cells.GetCg(1)->m_Image->GetImpl()->GetPixels());

    // An empty name never shares, not even with a created picture.
    m_Cells.CreateCg(2, 4, 4, 0xFF, false);
    m_Cells.LoadCg(0, "");
    EXPECT_NE(m_Cells.GetCg(0)->m_Image, m_Cells.GetCg(2)->m_Image);
    EXPECT_EQ(nullptr, m_Cells.GetCg(0)->m_Image->GetImpl()->GetPixels());
}

TEST_F(CellControl, AFileThatCannotBeReadLeavesAnImageWithoutPixels)
{
    m_Cells.AddCgs(1, 0);
    m_Cells.LoadCg(0, "no-such-picture.bmp");
    const QCell* cell = m_Cells.GetCg(0);
    ASSERT_TRUE(cell->m_Image);
    EXPECT_EQ(nullptr, cell->m_Image->GetImpl()->GetPixels());
    EXPECT_EQ("no-such-picture.bmp", cell->m_FileName);
    int w = -1, h = -1;
    m_Cells.GetCgSize(0, &w, &h);
    EXPECT_EQ(0, w);
    m_Cells.AddHandles(1, 0);
    m_Cells.SetHandleCg(0, 0);
    m_Cells.DrawAll();  // draws nothing, reads nothing
}

// A picture that cannot be loaded leaves its layer black: the debug output names the file as
// the user sees it, once for the pictures that share its name.
TEST_F(CellControl, APictureThatCannotBeLoadedIsAWarningWhileTheDebugOutputIsOn)
{
    CTempFolder folder;
    folder.Write("Bad.jpg", "no picture");
    CraftedJpeg scans;  // more scans than any encoder writes
    scans.scans = 1500;
    folder.Write("Scans.jpg", scans.Text());
    const struct {
        const char* what;
        std::string name;
        std::string line;
    } cases[] = {
        {"a misspelt name", "First\\Bakc.jpg", "【警告】 ファイル First/Bakc.jpg が見つかりません."},
        {"a file that is no picture", folder.Engine("Bad.jpg"),
         "【警告】 ファイル " + folder.Host("Bad.jpg") + " は画像として読み込めません."},
        {"a JPEG of 1500 scans", folder.Engine("Scans.jpg"),
         "【警告】 ファイル " + folder.Host("Scans.jpg") + " は画像として読み込めません."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool debugOutput : {true, false}) {
            QCellControl cells;
            cells.AddCgs(2, 0);
            CDebugLineCapture capture;
            OpenDebugWindow();
            SetDebugOutputFlag(debugOutput);
            cells.LoadCg(0, c.name);
            cells.LoadCg(1, c.name);
            SetDebugOutputFlag(false);
            EXPECT_EQ(capture.Lines(), debugOutput ? std::vector<std::string>{c.line} : std::vector<std::string>{});
        }
    }
}

TEST_F(CellControl, SetHandleCgResetsPositionAndFadeButKeepsTheHandlesOwnLook)
{
    m_Cells.AddCgs(1, 0);
    m_Cells.CreateCg(0, 10, 10, 0, false);
    m_Cells.SetCgFade(0, 0, 32);
    m_Cells.AddHandles(1, 0);
    m_Cells.SetHandleCgAt(0, 0, 30, 40);
    m_Cells.SetAlpha(0, 100);
    m_Cells.SetZOrder(0, 9);
    m_Cells.SetVisible(0, false);
    m_Cells.SetHandleCg(0, 0);
    const QDrawState& state = *m_Cells.GetDrawState(0);
    EXPECT_EQ(0, state.m_X);
    EXPECT_EQ(0, state.m_Y);
    EXPECT_TRUE(state.m_UseFade);
    EXPECT_TRUE(state.m_UseAlpha);
    EXPECT_EQ(100, state.m_Alpha);
    EXPECT_EQ(9, state.m_Z);
    EXPECT_FALSE(state.m_Visible);
}

TEST_F(CellControl, HandlesGrowToAnIndexAndNegativeOnesAreReported)
{
    CDebugLineCapture capture;
    m_Cells.AddHandles(3, 0);
    m_Cells.SetAlpha(10, 100);
    EXPECT_EQ(11, m_Cells.GetHandleCount());
    m_Cells.SetAlpha(-1, 100);
    EXPECT_EQ(11, m_Cells.GetHandleCount());
    ASSERT_EQ(1u, capture.Lines().size());
    EXPECT_EQ("【エラー】 不適切なアニメ・ハンドルが指定されています.", capture.Lines()[0]);
}

TEST_F(CellControl, MoreThanTheLimitOfHandlesOrPicturesIsRefused)
{
    CDebugLineCapture capture;
    m_Cells.SetAlpha(QCellControl::kMaxHandles, 100);
    EXPECT_EQ(0, m_Cells.GetHandleCount());
    EXPECT_EQ(-1, m_Cells.AddCgs(QCellControl::kMaxPictures + 1, 0));
    EXPECT_EQ(0, m_Cells.GetCgCount());
    EXPECT_EQ(2u, capture.Lines().size());
    m_Cells.SetAlpha(QCellControl::kMaxHandles - 1, 100);
    EXPECT_EQ(QCellControl::kMaxHandles, m_Cells.GetHandleCount());
}

TEST_F(CellControl, AHandleOrAPlaceAtTheEndOfAnIntStandsAtTheEnd)
{
    constexpr int kMax = 2147483647;
    constexpr int kMin = -2147483647 - 1;
    CDebugLineCapture capture;
    // Handle 2^31 - 1 asks for one handle more than an int counts: refused as past the limit.
    m_Cells.SetAnime(kMax, 0);
    m_Cells.SetAnimePosition(kMax, 1, 1);
    EXPECT_EQ(0, m_Cells.GetHandleCount());
    EXPECT_EQ(capture.Lines(), std::vector<std::string>(2, "【エラー】 アニメ・ハンドルの数が上限(65536)を超えます."));

    // Moves add up to the ends of an int and back.
    m_Cells.AddHandles(1, 0);
    m_Cells.SetDrawPosition(0, kMax - 60, kMin + 60);
    m_Cells.MoveHandle(0, 100, -100);
    EXPECT_EQ(kMax, m_Cells.GetDrawState(0)->m_X);
    EXPECT_EQ(kMin, m_Cells.GetDrawState(0)->m_Y);
    m_Cells.MoveHandle(0, -10, 10);
    EXPECT_EQ(kMax - 10, m_Cells.GetDrawState(0)->m_X);
    EXPECT_EQ(kMin + 10, m_Cells.GetDrawState(0)->m_Y);

    // Alignment of a 4 x 8 picture at the ends, and at an ordinary place.
    m_Cells.AddCgs(1, 0);
    m_Cells.CreateCg(0, 4, 8, 0, false);
    m_Cells.AlignCg(0, 2, 2, kMin, kMin + 3);
    EXPECT_EQ(kMin, m_Cells.GetCg(0)->m_OffsetX);
    EXPECT_EQ(kMin, m_Cells.GetCg(0)->m_OffsetY);
    m_Cells.AlignCg(0, 1, 2, 10, 10);
    EXPECT_EQ(8, m_Cells.GetCg(0)->m_OffsetX);
    EXPECT_EQ(2, m_Cells.GetCg(0)->m_OffsetY);
}

TEST_F(CellControl, HandleIdsAreReusedOnlyWhenFree)
{
    m_Cells.AddHandles(3, 0);  // ids 1, 2, 3
    m_Cells.AddHandles(1, 5);  // id 4
    m_Cells.RemoveHandleGroup(0);
    EXPECT_EQ(1, m_Cells.GetHandleCount());
    EXPECT_EQ(4, m_Cells.GetHandleId(0));
    m_Cells.AddHandles(2, 0);  // 1 and 2 are free again
    EXPECT_EQ(1, m_Cells.GetHandleId(1));
    EXPECT_EQ(2, m_Cells.GetHandleId(2));
    // Inserted handles: the last made ends at the start, ids descend from it.
    EXPECT_EQ(2, m_Cells.DrawInsert(0, 2, 0));
    EXPECT_EQ(5, m_Cells.GetHandleId(0));
    EXPECT_EQ(3, m_Cells.GetHandleId(1));
    EXPECT_EQ(4, m_Cells.GetHandleId(2));
    EXPECT_EQ(2, m_Cells.FindHandleById(4));
    EXPECT_EQ(0, m_Cells.DrawInsert(9, 1, 0));
}

TEST_F(CellControl, ZOrderMovesPastEqualsAndSortingReversesEqualRuns)
{
    m_Cells.SetSorted(true);
    m_Cells.AddHandles(3, 0);
    for (int i = 0; i < 3; ++i)
        m_Cells.SetZOrder(i, 5);
    m_Cells.SortDrawOrder();
    auto order = [&] {
        std::vector<int> handles;
        for (const auto& entry : m_Cells.GetDrawOrder())
            handles.push_back(entry.second);
        return handles;
    };
    EXPECT_EQ((std::vector<int>{2, 1, 0}), order());  // equal z: the last handle at the back
    m_Cells.SetZOrder(1, 7);
    EXPECT_EQ((std::vector<int>{2, 0, 1}), order());
    m_Cells.SetZOrder(1, 5);
    EXPECT_EQ((std::vector<int>{1, 2, 0}), order());
}

// Handles inserted in the middle, removed and inserted again: each index has the id it had
// when every insertion moved the handles after it one by one, and the ids stay found.
TEST_F(CellControl, InsertionsInTheMiddleKeepIdsIndicesAndGroups)
{
    const auto ids = [&] {
        std::vector<int> all;
        for (int i = 0; i < m_Cells.GetHandleCount(); ++i)
            all.push_back(m_Cells.GetHandleId(i));
        return all;
    };
    m_Cells.AddHandles(3, 0);
    EXPECT_EQ(3, m_Cells.DrawInsert(1, 2, 7));
    EXPECT_EQ((std::vector<int>{1, 5, 4, 2, 3}), ids());
    EXPECT_EQ(5, m_Cells.DrawInsert(4, 1, 8));
    EXPECT_EQ((std::vector<int>{1, 5, 4, 2, 6, 3}), ids());
    EXPECT_EQ(1, m_Cells.FreeHandleGroupKey());
    m_Cells.RemoveHandleGroup(7);
    EXPECT_EQ((std::vector<int>{1, 2, 6, 3}), ids());
    EXPECT_EQ(-1, m_Cells.FindHandleById(4));
    EXPECT_EQ(5, m_Cells.DrawInsert(2, 3, 9));
    EXPECT_EQ((std::vector<int>{1, 2, 7, 5, 4, 6, 3}), ids());
    m_Cells.AddHandles(1, 1);
    EXPECT_EQ((std::vector<int>{1, 2, 7, 5, 4, 6, 3, 8}), ids());
    for (int i = 0; i < m_Cells.GetHandleCount(); ++i)
        EXPECT_EQ(i, m_Cells.FindHandleById(m_Cells.GetHandleId(i)));
    EXPECT_EQ(2, m_Cells.FreeHandleGroupKey());
    EXPECT_EQ(9, m_Cells.GetDrawState(3)->m_GroupKey);

    // A text's letters, each going in before the text's own handle (id 6), in reading order.
    for (int letter = 0; letter < 3; ++letter)
        m_Cells.DrawInsert(m_Cells.FindHandleById(6), 1, 10);
    EXPECT_EQ((std::vector<int>{1, 2, 7, 5, 4, 9, 10, 11, 6, 3, 8}), ids());
    m_Cells.RemoveHandleGroup(0);
    EXPECT_EQ((std::vector<int>{7, 5, 4, 9, 10, 11, 6, 8}), ids());
    EXPECT_EQ(0, m_Cells.FreeHandleGroupKey());
}

// Sorted, an insertion sorts the whole order again from the handles' z; a z set afterwards moves
// its one entry from there, and a handle added comes last until its z is set. What is drawn
// follows: the last in the order is on top.
TEST_F(CellControl, ASortedOrderTakesInsertionsAsAWholeSort)
{
    const auto order = [&] {
        std::vector<int> handles;
        for (const auto& entry : m_Cells.GetDrawOrder())
            handles.push_back(entry.second);
        return handles;
    };
    m_Cells.AddCgs(5, 0);
    const std::uint32_t colors[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF};
    for (int p = 0; p < 5; ++p)
        m_Cells.CreateCg(p, 8, 8, colors[p], false);
    const auto top = [&] {
        m_Map.MarkAll();
        m_Cells.DrawAll();
        return Pixel(2, 2);
    };

    m_Cells.SetSorted(true);
    m_Cells.AddHandles(3, 0);
    m_Cells.SetZOrder(0, 5);
    m_Cells.SetZOrder(1, 3);
    m_Cells.SetZOrder(2, 5);
    EXPECT_EQ((std::vector<int>{1, 2, 0}), order());
    for (int h = 0; h < 3; ++h)
        m_Cells.SetHandleCgAt(h, h, 0, 0);
    EXPECT_EQ(colors[0], top());

    // z 0 at handle 1 (handles 1 and 2 become 2 and 3), sorted in first: then the new z moves
    // it past every later entry of z 5 or less.
    m_Cells.DrawInsert(1, 1, 0);
    m_Cells.SetHandleCgAt(1, 3, 0, 0);
    m_Cells.SetZOrder(1, 5);
    EXPECT_EQ((std::vector<int>{2, 3, 0, 1}), order());
    EXPECT_EQ(colors[3], top());
    m_Cells.AddHandles(1, 0);
    m_Cells.SetHandleCgAt(4, 4, 0, 0);
    EXPECT_EQ((std::vector<int>{2, 3, 0, 1, 4}), order());
    EXPECT_EQ(colors[4], top());
    // The whole order again, the added handle by its z 0.
    m_Cells.DrawInsert(0, 1, 0);
    EXPECT_EQ((std::vector<int>{5, 0, 3, 4, 2, 1}), order());
    EXPECT_EQ(colors[0], top());

    // Unsorted, the handles draw in index order.
    m_Cells.Reset();
    EXPECT_TRUE(m_Cells.GetDrawOrder().empty());
    EXPECT_EQ(colors[4], top());
    m_Cells.DrawInsert(5, 1, 0);
    m_Cells.SetHandleCgAt(5, 0, 0, 0);
    EXPECT_EQ(colors[4], top());
    m_Cells.SetHandleCgAt(6, 1, 0, 0);
    EXPECT_EQ(colors[1], top());
}

TEST_F(CellControl, OriginMovesClipsAndComesBackToThem)
{
    m_Cells.AddHandles(1, 0);
    const RECT clip{10, 20, 30, 40};
    m_Cells.SetClipRect(0, &clip);
    m_Cells.SetOrigin(10, 0);
    EXPECT_EQ(20, m_Cells.GetDrawState(0)->m_Clip.left);
    m_Cells.SetOrigin(0, 0);
    const RECT& back = m_Cells.GetDrawState(0)->m_Clip;
    EXPECT_EQ(10, back.left);
    EXPECT_EQ(20, back.top);
    EXPECT_EQ(30, back.right);
    EXPECT_EQ(40, back.bottom);
}

TEST_F(CellControl, PlacesAtTheEndsOfTheIntsMarkOnlyWhatIsOnTheScreen)
{
    constexpr int kMax = 2147483647;
    constexpr int kMin = -2147483647 - 1;
    struct Case {
        int originX, originY;
        int x, y;    // the handle's place
        bool marks;  // the screen gets dirty
    };
    const Case cases[] = {
        {kMax, kMax, 10, 10, false},
        {10, 10, kMax, kMax, false},
        {kMin, kMin, -10, -10, false},
        {kMax, kMax, kMin + 100, kMin + 100, true},  // back on the screen at (99, 99)
    };
    m_Cells.AddCgs(1, 0);
    m_Cells.CreateCg(0, 10, 10, 0, false);
    m_Cells.SetHandleCgAt(0, 0, 0, 0);
    const RECT part{2, 2, 8, 8};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.originX) + ", " + std::to_string(c.x));
        m_Cells.SetOrigin(c.originX, c.originY);
        m_Cells.SetHandleCgAt(0, 0, c.x, c.y);
        m_Map.Clear();
        m_Cells.MarkHandleDirty(0);
        EXPECT_EQ(!m_Map.IsClean(), c.marks);
        m_Map.Clear();
        m_Cells.MarkHandleRectDirty(0, part);
        EXPECT_EQ(!m_Map.IsClean(), c.marks);
        m_Cells.DrawAll();
    }
}

TEST_F(CellControl, APartOfAPictureMarksItsOwnRowsOnTheScreen)
{
    // A 10 x 100 picture; the part is in picture coordinates, the bounds in 40-pixel tiles.
    struct Case {
        int x, y;      // the handle's place
        RECT part;
        RECT bounds;
    };
    const Case cases[] = {
        {0, 0, {0, 50, 10, 60}, {0, 40, 40, 80}},             // rows 50-60: tile row 1, not 0 nor 2
        {100, 200, {0, 50, 10, 60}, {80, 240, 120, 280}},     // moved with the handle
        {0, 0, {2, 95, 8, 300}, {0, 80, 40, 120}},            // cut at the picture's last row
    };
    m_Cells.AddCgs(1, 0);
    m_Cells.CreateCg(0, 10, 100, 0, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.part.top));
        m_Cells.SetHandleCgAt(0, 0, c.x, c.y);
        m_Map.Clear();
        m_Cells.MarkCgDirty(0, &c.part);
        RECT bounds{};
        m_Map.GetDirtyBounds(bounds);
        EXPECT_EQ(bounds.left, c.bounds.left);
        EXPECT_EQ(bounds.top, c.bounds.top);
        EXPECT_EQ(bounds.right, c.bounds.right);
        EXPECT_EQ(bounds.bottom, c.bounds.bottom);
    }
}

TEST_F(CellControl, RemovingClipsAndTheSecondOpacityMarkTheHandle)
{
    m_Cells.AddCgs(1, 0);
    m_Cells.CreateCg(0, 10, 10, 0, false);
    m_Cells.SetHandleCgAt(0, 0, 100, 100);
    const RECT clip{0, 0, 5, 5};
    m_Cells.SetClipRect(0, &clip);
    m_Map.Clear();
    m_Cells.SetClipRect(0, nullptr);
    EXPECT_FALSE(m_Map.IsClean());
    m_Map.Clear();
    m_Cells.SetSecondAlpha(0, 64);
    EXPECT_FALSE(m_Map.IsClean());
}

TEST_F(CellControl, RemovingAPictureGroupLeavesOtherHandlesOnTheirPictures)
{
    m_Cells.AddCgs(1, 1);  // picture 0, group 1
    m_Cells.AddCgs(1, 2);  // picture 1, group 2
    m_Cells.CreateCg(0, 4, 4, 0x111111, false);
    m_Cells.CreateCg(1, 6, 6, 0x222222, false);
    m_Cells.SetHandleCgAt(0, 0, 0, 0);
    m_Cells.SetHandleCgAt(1, 1, 0, 0);
    QCell* second = m_Cells.GetCg(1);
    m_Cells.RemoveCgGroup(1);
    EXPECT_EQ(1, m_Cells.GetCgCount());
    EXPECT_EQ(nullptr, m_Cells.GetHandleCg(0));  // its picture is gone
    EXPECT_EQ(second, m_Cells.GetHandleCg(1));   // still the same picture, now number 0
    EXPECT_EQ(0, m_Cells.FreeCgGroupKey());
    m_Cells.DrawAll();
}

TEST_F(CellControl, AFadeOfStep32TakesEightFrames)
{
    m_Cells.AddCgs(1, 0);
    m_Cells.CreateCg(0, 10, 10, 0, false);
    m_Cells.SetCgFade(0, 0, 32);
    m_Cells.SetHandleCgAt(0, 0, 0, 0);
    int frames = 0;
    while (m_Cells.GetDrawState(0)->m_UseFade && frames < 20) {
        m_Cells.StepAnimations();
        ++frames;
    }
    EXPECT_EQ(8, frames);
    EXPECT_EQ(255, m_Cells.GetDrawState(0)->m_FadeLevel);
    EXPECT_EQ(0xFFFFFFu, m_Cells.GetDrawState(0)->m_SourceWeight);
}

} // namespace
