// Movie decoding on clips that the test writes with libavcodec's MPEG-1 encoder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/movie/MovieEncoder.h"
#include "platform/movie/MovieStream.h"
#include "support/TempFolder.h"

namespace {

// Frame i is red for i < 5, then green.
std::uint32_t FrameColor(int frame) { return frame < 5 ? 0xFFFF0000u : 0xFF00FF00u; }

bool Near(std::uint32_t a, std::uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 24)
            return false;
    return true;
}

class MovieStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MovieClipShape shape;
        shape.width = 64;
        shape.height = 48;
        shape.frames = 10;
        shape.toneHz = 440;
        ASSERT_TRUE(WriteMovieClip(m_Folder.Host("clip.mpg"), shape, [&](int frame, std::uint32_t* pixels) {
            std::fill(pixels, pixels + 64 * 48, FrameColor(frame));
        }));
    }
    CTempFolder m_Folder;
};

TEST_F(MovieStreamTest, DecodesEveryFrameWithItsTimeAndScalesIt)
{
    auto movie = MovieStream::Open(m_Folder.Engine("CLIP.MPG"));  // any letter case
    ASSERT_TRUE(movie);
    EXPECT_EQ(64, movie->Width());
    EXPECT_EQ(48, movie->Height());
    EXPECT_FALSE(movie->HasFrame());
    std::vector<std::uint32_t> pixels(200 * 100);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(movie->NextFrame()) << i;
        EXPECT_EQ(40 * i, movie->FrameTimeMs());
        EXPECT_EQ(40, movie->FrameDurationMs());
        ASSERT_TRUE(movie->DrawFrame(pixels.data(), 200, 128, 96));
        EXPECT_TRUE(Near(FrameColor(i), pixels[0])) << i;
        EXPECT_TRUE(Near(FrameColor(i), pixels[95 * 200 + 127])) << i;
        EXPECT_EQ(0u, pixels[95 * 200 + 128]);  // nothing beyond the asked size
    }
    EXPECT_FALSE(movie->NextFrame());
    EXPECT_FALSE(movie->HasFrame());
    EXPECT_FALSE(movie->DrawFrame(pixels.data(), 200, 128, 96));

    // Back to the start, then into the middle.
    ASSERT_TRUE(movie->SeekMs(0));
    ASSERT_TRUE(movie->NextFrame());
    EXPECT_EQ(0, movie->FrameTimeMs());
    ASSERT_TRUE(movie->SeekMs(250));
    ASSERT_TRUE(movie->NextFrame());
    EXPECT_EQ(240, movie->FrameTimeMs());
}

TEST_F(MovieStreamTest, FilesThatAreNoMovieDoNotOpen)
{
    m_Folder.Write("noise.mpg", std::string(4096, '\x5A'));
    m_Folder.Write("empty.avi", "");
    for (const char* name : {"missing.mpg", "noise.mpg", "empty.avi"})
        EXPECT_FALSE(MovieStream::Open(m_Folder.Engine(name))) << name;
    EXPECT_FALSE(MovieStream::Open(""));
    // A name is a file, never a protocol.
    EXPECT_FALSE(MovieStream::Open("concat:" + m_Folder.Host("clip.mpg")));
}

TEST_F(MovieStreamTest, ATruncatedClipEndsEarlyWithoutFault)
{
    const std::string whole = m_Folder.Read("clip.mpg");
    m_Folder.Write("cut.mpg", whole.substr(0, whole.size() / 4));
    auto movie = MovieStream::Open(m_Folder.Engine("cut.mpg"));
    if (!movie)
        return;  // too short to recognise: refused, which is fine too
    std::vector<std::uint32_t> pixels(64 * 48);
    int frames = 0;
    while (movie->NextFrame() && frames < 100) {
        movie->DrawFrame(pixels.data(), 64, 64, 48);
        ++frames;
    }
    EXPECT_LE(frames, 10);
}

} // namespace
