/*
 * Tests the cursor-file reader against fixture bytes from the test fixtures folder: the hotspot
 * from the cursor header, the first frame of an animation, and full decoding to a picture. Damaged
 * or altered copies of the fixtures check each refusal. A recording host then shows that only a
 * decoded picture, or the system arrow, reaches whatever host is installed.
 */
#include "platform/cursor/CursorFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the whole fixture into memory as raw bytes, so tests can patch single bytes before
// decoding.
std::vector<std::uint8_t> CursorFixture(const std::string& name)
{
    std::ifstream in(std::string(QLS_TEST_FIXTURES) + "/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(CursorFileTest, HotspotComesFromTheCursorHeader)
{
    const auto cur = CursorFixture("arrow.cur");
    QCursorHotspot hotspot;
    ASSERT_TRUE(ReadCursorHotspot(cur, hotspot));
    EXPECT_EQ(hotspot.x, 1);
    EXPECT_EQ(hotspot.y, 0);
    // Not a cursor (an icon's type word, or too short): no hotspot.
    auto icon = cur;
    icon[2] = 1;
    EXPECT_FALSE(ReadCursorHotspot(icon, hotspot));
    EXPECT_FALSE(ReadCursorHotspot(CursorFixture("truncated.cur"), hotspot));
}

TEST(CursorFileTest, AnimatedCursorsGiveTheirFirstFrame)
{
    const auto cur = CursorFixture("arrow.cur");
    const auto ani = CursorFixture("spin.ani");
    const auto frame = FirstCursorImage(ani);
    // The animation's first frame must match the plain cursor fixture byte for byte.
    EXPECT_EQ(std::vector<std::uint8_t>(frame.begin(), frame.end()), cur);
    // A plain cursor is its own image; a damaged animation has none.
    EXPECT_EQ(FirstCursorImage(cur).size(), cur.size());
    EXPECT_TRUE(FirstCursorImage(CursorFixture("truncated.ani")).empty());
}

TEST(CursorFileTest, DecodingGivesThePictureAndItsHotspot)
{
    // arrow.cur: 2 x 2, 32 bits, hotspot (1, 0); spin.ani holds it as its first frame.
    for (const char* name : {"arrow.cur", "spin.ani"}) {
        QDecodedPicture picture;
        // Starting at 9,9 proves the decode wrote the hotspot rather than leaving it untouched.
        QCursorHotspot hotspot{9, 9};
        ASSERT_TRUE(DecodeCursorFile(CursorFixture(name), picture, hotspot)) << name;
        EXPECT_EQ(picture.width, 2) << name;
        EXPECT_EQ(picture.height, 2) << name;
        EXPECT_EQ(picture.pixels.size(), 4u) << name;
        EXPECT_EQ(hotspot.x, 1) << name;
        EXPECT_EQ(hotspot.y, 0) << name;
    }
    // A hotspot outside the picture is kept on its edge.
    auto far = CursorFixture("arrow.cur");
    // Puts the hotspot's x at 50 on a picture 2 wide; the decoder clamps it to 1, the last column.
    far[10] = 50;
    QDecodedPicture picture;
    QCursorHotspot hotspot;
    ASSERT_TRUE(DecodeCursorFile(far, picture, hotspot));
    EXPECT_EQ(hotspot.x, 1);
    // Its bitmap header claiming 30000 x 30000 pixels from 86 bytes.
    auto huge = CursorFixture("arrow.cur");
    // The bitmap header starts at byte 22. Little-endian width 0x7530 is 30000, and height 0xEA60
    // is 60000, which is 30000 rows of colour plus 30000 of mask.
    huge[22 + 4] = 0x30, huge[22 + 5] = 0x75;
    huge[22 + 8] = 0x60, huge[22 + 9] = 0xEA;
    for (const auto& bytes : {CursorFixture("truncated.ani"), CursorFixture("truncated.cur"), huge, std::vector<std::uint8_t>{}})
        EXPECT_FALSE(DecodeCursorFile(bytes, picture, hotspot)) << bytes.size();
}

// Records what would become the cursor.
class RecordingHost : public ICursorHost {
public:
    bool SetPicture(const QDecodedPicture& picture, QCursorHotspot hotspot) override
    {
        // Each call is recorded as "WxH@x,y", so one vector comparison checks both the order and
        // the content of the calls.
        m_Calls.push_back(std::to_string(picture.width) + "x" + std::to_string(picture.height) + "@" +
                          std::to_string(hotspot.x) + "," + std::to_string(hotspot.y));
        return true;
    }
    void SetArrow() override { m_Calls.push_back("arrow"); }
    std::vector<std::string> m_Calls;
};

TEST(CursorFileTest, OnlyADecodedCursorReachesTheHost)
{
    RecordingHost host;
    // The host is global; it is cleared before `host` goes out of scope.
    SetCursorHost(&host);
    EXPECT_TRUE(SetCursorFromFileBytes(CursorFixture("arrow.cur")));
    EXPECT_FALSE(SetCursorFromFileBytes(CursorFixture("truncated.ani")));
    EXPECT_FALSE(SetCursorFromFileBytes(CursorFixture("truncated.cur")));
    EXPECT_FALSE(SetCursorFromFileBytes({}));
    SetSystemArrowCursor();
    SetCursorHost(nullptr);
    // The three failed decodes left no trace: only the good cursor and the arrow arrived.
    EXPECT_EQ(host.m_Calls, (std::vector<std::string>{"2x2@1,0", "arrow"}));
}

} // namespace
