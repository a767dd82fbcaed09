#include <gtest/gtest.h>

#include <vector>

#include "layers/tiles/QDirtyTileMap.h"

namespace {

std::vector<RECT> Runs(QDirtyTileMap& map)
{
    std::vector<RECT> runs;
    map.RewindRects();
    for (RECT r; map.NextRect(r);)
        runs.push_back(r);
    return runs;
}

bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(DirtyTileMap, RectanglesMarkTheTilesUnderThemEdgesIncluded)
{
    struct Case {
        int x, y, w, h;
        RECT bounds;
    };
    const Case cases[] = {
        {0, 0, 40, 40, {0, 0, 80, 80}},       // ends on a boundary: the next tiles too
        {0, 0, 39, 39, {0, 0, 40, 40}},
        {-50, -50, 60, 60, {0, 0, 40, 40}},   // partly off the top-left
        {600, 440, 500, 500, {600, 440, 640, 480}},
        {640, 0, 10, 10, {0, 0, 0, 0}},       // right of the screen
        {-100, 0, 50, 10, {0, 0, 0, 0}},      // wholly left of it
        {200, 0, -150, 40, {0, 0, 0, 0}},     // turned over: no area, nothing marked
        {200, 100, 40, -1, {0, 0, 0, 0}},
        {200, 100, 0, 40, {0, 0, 0, 0}},      // empty
    };
    for (const auto& c : cases) {
        QDirtyTileMap map;
        map.Resize(640, 480);
        map.AddRect(c.x, c.y, c.w, c.h);
        RECT bounds;
        map.GetDirtyBounds(bounds);
        EXPECT_TRUE(bounds == c.bounds) << c.x << "," << c.y << " " << c.w << "x" << c.h << " gave "
                                        << bounds.left << "," << bounds.top << "," << bounds.right << "," << bounds.bottom;
    }
}

TEST(DirtyTileMap, TheWholeScreenIsOneRunAndNothingDirtyPresentsNothing)
{
    QDirtyTileMap map;
    map.Resize(640, 480);
    RECT bounds;
    map.GetDirtyBounds(bounds);
    EXPECT_EQ(0, bounds.right);
    EXPECT_TRUE(Runs(map).empty());

    map.AddRect(-10, -10, 700, 500);
    EXPECT_TRUE(map.IsFull());
    const auto runs = Runs(map);
    ASSERT_EQ(1u, runs.size());
    EXPECT_TRUE(runs[0] == (RECT{0, 0, 640, 480}));
    map.Clear();
    EXPECT_TRUE(map.IsClean());
}

TEST(DirtyTileMap, RunsJoinNeighbouringTilesOfARowAndStopAtTheScreenEdge)
{
    QDirtyTileMap map;
    map.Resize(650, 100);  // 17 columns, the last 10 pixels wide
    EXPECT_EQ(17, map.GetColumns());
    map.AddRect(0, 0, 1, 1);       // column 0, row 0
    map.AddRect(85, 0, 30, 1);     // columns 2-2 (85..115 -> 2)
    map.AddRect(600, 50, 100, 1);  // columns 15-16, row 1
    const auto runs = Runs(map);
    ASSERT_EQ(3u, runs.size());
    EXPECT_TRUE(runs[0] == (RECT{0, 0, 40, 40}));
    EXPECT_TRUE(runs[1] == (RECT{80, 0, 120, 40}));
    EXPECT_TRUE(runs[2] == (RECT{600, 40, 650, 80}));
    RECT bounds;
    map.GetDirtyBounds(bounds);
    EXPECT_EQ(650, bounds.right);  // never past the screen
    EXPECT_EQ(80, bounds.bottom);
}

TEST(DirtyTileMap, ARectangleEndingOnTheScreenEdgeMarksUpToTheLastTileOnly)
{
    QDirtyTileMap map;
    map.Resize(640, 480);  // 16 x 12 tiles, no partial ones
    map.AddRect(600, 0, 40, 10);
    map.AddRect(0, 400, 10, 80);
    const auto runs = Runs(map);
    ASSERT_EQ(3u, runs.size());
    EXPECT_TRUE(runs[0] == (RECT{600, 0, 640, 40}));
    EXPECT_TRUE(runs[1] == (RECT{0, 400, 40, 440}));
    EXPECT_TRUE(runs[2] == (RECT{0, 440, 40, 480}));
    map.Clear();
    map.AddRect(0, 0, 640, 480);  // exactly the screen
    EXPECT_TRUE(map.IsFull());
}

TEST(DirtyTileMap, FarOffRectanglesDoNotWrap)
{
    QDirtyTileMap map;
    map.Resize(640, 480);
    map.AddRect(2147483000, 0, 2147483000, 10);
    map.AddRect(-2147483000, -2147483000, 100, 100);
    EXPECT_TRUE(map.IsClean());
}

} // namespace
