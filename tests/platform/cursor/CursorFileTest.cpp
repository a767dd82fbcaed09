#include "platform/cursor/CursorFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Fixture(const std::string& name)
{
    std::ifstream in(std::string(QLS_TEST_FIXTURES) + "/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(CursorFileTest, HotspotComesFromTheCursorHeader)
{
    const auto cur = Fixture("arrow.cur");
    QCursorHotspot hotspot;
    ASSERT_TRUE(ReadCursorHotspot(cur, hotspot));
    EXPECT_EQ(hotspot.x, 1);
    EXPECT_EQ(hotspot.y, 0);
    // Not a cursor (an icon's type word, or too short): no hotspot.
    auto icon = cur;
    icon[2] = 1;
    EXPECT_FALSE(ReadCursorHotspot(icon, hotspot));
    EXPECT_FALSE(ReadCursorHotspot(Fixture("truncated.cur"), hotspot));
}

TEST(CursorFileTest, AnimatedCursorsGiveTheirFirstFrame)
{
    const auto cur = Fixture("arrow.cur");
    const auto ani = Fixture("spin.ani");
    const auto frame = FirstCursorImage(ani);
    EXPECT_EQ(std::vector<std::uint8_t>(frame.begin(), frame.end()), cur);
    // A plain cursor is its own image; a damaged animation has none.
    EXPECT_EQ(FirstCursorImage(cur).size(), cur.size());
    EXPECT_TRUE(FirstCursorImage(Fixture("truncated.ani")).empty());
}

TEST(CursorFileTest, UndecodableBytesKeepTheOldCursor)
{
    EXPECT_FALSE(SetCursorFromFileBytes(Fixture("truncated.ani")));
    EXPECT_FALSE(SetCursorFromFileBytes(Fixture("truncated.cur")));
    EXPECT_FALSE(SetCursorFromFileBytes({}));
}

} // namespace
