// Movie decoding on clips that the test writes with libavcodec's MPEG-1 encoder.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/clock/FakeClock.h"
#include "platform/codec/LibavApi.h"
#include "platform/movie/MovieEncoder.h"
#include "platform/movie/MovieSound.h"
#include "platform/movie/MovieStream.h"
#include "support/TempFolder.h"

namespace {

// Frame i is red for i < 5, then green.
std::uint32_t FrameColor(int frame) { return frame < 5 ? 0xFFFF0000u : 0xFF00FF00u; }

// Compares the three low bytes with a tolerance of 24 and ignores the top byte, since MPEG-1 is
// lossy. For example, 0xFFF00A05 passes for 0xFFFF0000, with differences of 15, 10 and 5.
bool Near(std::uint32_t a, std::uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 24)
            return false;
    return true;
}

// Before each test, writes a fresh 64x48 clip of 10 frames with a 440 Hz tone into a temporary
// folder.
class MovieStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MovieClipShape shape;
        shape.width = 64;
        shape.height = 48;
        shape.frames = 10;
        shape.toneHz = 440;
        // Every pixel of frame i gets FrameColor(i), so any sampled pixel shows whether the frame
        // is one of the first five.
        ASSERT_TRUE(WriteMovieClip(m_Folder.Host("clip.mpg"), shape, [&](int frame, std::uint32_t* pixels) {
            std::fill(pixels, pixels + 64 * 48, FrameColor(frame));
        }));
    }
    // Host paths go to the writer, and Engine names go to MovieStream::Open.
    CTempFolder m_Folder;
};

TEST_F(MovieStreamTest, DecodesEveryFrameWithItsTimeAndScalesIt)
{
    // The file was written as clip.mpg.
    auto movie = MovieStream::Open(m_Folder.Engine("CLIP.MPG"));  // any letter case
    ASSERT_TRUE(movie);
    EXPECT_EQ(64, movie->Width());
    EXPECT_EQ(48, movie->Height());
    // No frame is decoded before the first NextFrame.
    EXPECT_FALSE(movie->HasFrame());
    std::vector<std::uint32_t> pixels(200 * 100);
    // Frames are 40 ms apart, so frame i starts at 40 * i.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(movie->NextFrame()) << i;
        EXPECT_EQ(40 * i, movie->FrameTimeMs());
        EXPECT_EQ(40, movie->FrameDurationMs());
        // The 64x48 frame is scaled to 128x96 inside a buffer 200 pixels wide. Both corners of the
        // scaled area are checked, and column 128 of row 95 must keep the zero the vector started
        // with.
        ASSERT_TRUE(movie->DrawFrame(pixels.data(), 200, 128, 96));
        EXPECT_TRUE(Near(FrameColor(i), pixels[0])) << i;
        EXPECT_TRUE(Near(FrameColor(i), pixels[95 * 200 + 127])) << i;
        EXPECT_EQ(0u, pixels[95 * 200 + 128]);  // nothing beyond the asked size
    }
    // After the tenth frame, NextFrame fails, no frame is held, and DrawFrame refuses.
    EXPECT_FALSE(movie->NextFrame());
    EXPECT_FALSE(movie->HasFrame());
    EXPECT_FALSE(movie->DrawFrame(pixels.data(), 200, 128, 96));

    // Back to the start, then into the middle.
    ASSERT_TRUE(movie->SeekMs(0));
    ASSERT_TRUE(movie->NextFrame());
    EXPECT_EQ(0, movie->FrameTimeMs());
    // 250 ms falls in frame 6 (250 / 40 = 6.25), which starts at 240.
    ASSERT_TRUE(movie->SeekMs(250));
    ASSERT_TRUE(movie->NextFrame());
    EXPECT_EQ(240, movie->FrameTimeMs());
}

TEST_F(MovieStreamTest, TheSoundTrackIsDecodedAheadIntoItsMixerSource)
{
    auto movie = MovieStream::Open(m_Folder.Engine("clip.mpg"));
    ASSERT_TRUE(movie);
    ASSERT_TRUE(movie->HasSound());
    // A second call returns the same source.
    MovieSound* sound = movie->GetSound(44100);
    ASSERT_NE(nullptr, sound);
    EXPECT_EQ(sound, movie->GetSound(44100));
    // The sound is decoded ahead to at least 300 ms. The picture packets met on the way are kept,
    // because all 10 frames still follow.
    movie->FillSound(300);
    EXPECT_GE(sound->QueuedUntilMs(), 300);
    // The pictures read on the way are not lost.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(movie->NextFrame()) << i;
    EXPECT_FALSE(movie->NextFrame());
    // 10000 ms is past the end, so filling stops at the track's length: 10 frames of 40 ms, within
    // 30 ms.
    movie->FillSound(10000);  // to the end: the whole 400 ms track
    EXPECT_NEAR(400, sound->QueuedUntilMs(), 30);

    // A fixed clock, so the tick that PlayedAt reports is exact.
    FakeClock clock(5000);
    ScopedClock useClock(clock);
    std::int64_t ms = 0;
    std::uint32_t tick = 0;
    // Nothing has been rendered yet.
    EXPECT_FALSE(sound->PlayedAt(ms, tick));
    std::vector<float> stereo(2 * 4410);
    // 4410 frames at 44100 Hz make 100 ms. The second render starts about 100 ms into the track,
    // at clock tick 5100.
    sound->Render(stereo.data(), 4410, 44100);
    clock.Advance(100);
    sound->Render(stereo.data(), 4410, 44100);
    ASSERT_TRUE(sound->PlayedAt(ms, tick));
    EXPECT_NEAR(100, ms, 30);  // where the second render started
    EXPECT_EQ(5100u, tick);
    float peak = 0;
    for (float v : stereo)
        peak = std::max(peak, std::abs(v));
    // A peak above 0.1 shows that the tone was played and not silence.
    EXPECT_GT(peak, 0.1f);

    // A seek starts the track again there.
    ASSERT_TRUE(movie->SeekMs(200));
    // After a seek, PlayedAt stays false until the track is rendered again from the new place.
    EXPECT_FALSE(sound->PlayedAt(ms, tick));
    movie->FillSound(300);
    EXPECT_GE(sound->QueuedUntilMs(), 300);
    ASSERT_TRUE(movie->NextFrame());
    EXPECT_EQ(200, movie->FrameTimeMs());
}

TEST(MovieSound, PlaysWhatIsQueuedThenSilence)
{
    // At a rate of 1000, each frame is 1 ms. Three stereo frames (six samples) queue until 3 ms.
    MovieSound sound(1000);
    const std::int16_t samples[6] = {16384, -16384, 8192, -8192, 32767, 0};
    sound.Push(samples, 3);
    EXPECT_EQ(3u, sound.QueuedFrames());
    EXPECT_EQ(3, sound.QueuedUntilMs());
    sound.SetGain(0.5f);
    float out[8];
    // The render asks for a rate that differs from the source's.
    sound.Render(out, 2, 2000);  // another rate: silence, nothing taken
    EXPECT_EQ(0.0f, out[0]);
    EXPECT_EQ(3u, sound.QueuedFrames());
    // At gain 0.5, 16384 / 32768 = 0.5 gives 0.25 and -8192 gives -0.125. The fourth frame is past
    // the queue, so it renders 0.
    sound.Render(out, 4, 1000);
    EXPECT_FLOAT_EQ(0.25f, out[0]);
    EXPECT_FLOAT_EQ(-0.125f, out[3]);
    EXPECT_EQ(0.0f, out[6]);
    EXPECT_EQ(0u, sound.QueuedFrames());
    // The timeline restarts at 500 ms, so one pushed frame queues until 501.
    sound.Restart(500);
    sound.Push(samples, 1);
    EXPECT_EQ(501, sound.QueuedUntilMs());
}

TEST_F(MovieStreamTest, FilesThatAreNoMovieDoNotOpen)
{
    // A block of one repeated byte, and an empty file.
    m_Folder.Write("noise.mpg", std::string(4096, '\x5A'));
    m_Folder.Write("empty.avi", "");
    for (const char* name : {"missing.mpg", "noise.mpg", "empty.avi"})
        EXPECT_FALSE(MovieStream::Open(m_Folder.Engine(name))) << name;
    // An empty name is refused.
    EXPECT_FALSE(MovieStream::Open(""));
    // A name is a file, never a protocol.
    EXPECT_FALSE(MovieStream::Open("concat:" + m_Folder.Host("clip.mpg")));
}

// The child process loads libav with a forced failure. It exits 0 only if both opens fail and the
// writer leaves no file behind.
TEST(MovieWithoutLibav, MoviesNeitherOpenNorAreWrittenWhenTheLibrariesAreMissing)
{
    // A fresh process, so that no earlier test has loaded libav.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto missing = [] {
        FailLibavLoadForTesting();
        CTempFolder folder;
        folder.Write("noise.mpg", std::string(4096, '\x5A'));
        const bool refused = !MovieStream::Open(folder.Engine("noise.mpg")) && !MovieStream::Open(folder.Engine("missing.mpg"));
        MovieClipShape shape;
        const bool unwritten = !WriteMovieClip(folder.Host("out.mpg"), shape, [](int, std::uint32_t*) {}) &&
                               !std::filesystem::exists(folder.Host("out.mpg"));
        std::exit(refused && unwritten ? 0 : 1);
    };
    // "unavailable" has to appear in the child's error output.
    EXPECT_EXIT(missing(), ::testing::ExitedWithCode(0), "unavailable");
}

TEST_F(MovieStreamTest, ATruncatedClipEndsEarlyWithoutFault)
{
    const std::string whole = m_Folder.Read("clip.mpg");
    // Keeps the first quarter of the clip.
    m_Folder.Write("cut.mpg", whole.substr(0, whole.size() / 4));
    auto movie = MovieStream::Open(m_Folder.Engine("cut.mpg"));
    if (!movie)
        return;  // too short to recognise: refused, which is fine too
    std::vector<std::uint32_t> pixels(64 * 48);
    int frames = 0;
    // The limit of 100 keeps a decoder that never reports the end from hanging the test. A cut
    // clip cannot hold more than the whole clip's 10 frames.
    while (movie->NextFrame() && frames < 100) {
        movie->DrawFrame(pixels.data(), 64, 64, 48);
        ++frames;
    }
    EXPECT_LE(frames, 10);
}

} // namespace
