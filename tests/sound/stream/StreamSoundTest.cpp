// Streamed sounds on the capture output with their workers stepped by the test: seamless
// loops through the 4-second ring, the end of a stream, and a stream whose data ends early.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "sound/readers/RawWave.h"
#include "sound/stream/StreamSound.h"
#include "support/ScopedThreadEndCheck.h"
#include "support/ShortDataReaders.h"
#include "support/SoundTestBase.h"

namespace {

std::int16_t StreamIndex(std::uint32_t frame)
{
    return static_cast<std::int16_t>(frame);
}

// Counts the readers it opens.
class COpenCountingFactory : public CPCMReaderFactory {
public:
    explicit COpenCountingFactory(int* opened) : m_Opened(opened) {}
    CPCMReader* CreateReader(const std::string& name) override
    {
        ++*m_Opened;
        return CPCMReaderFactory::CreateReader(name);
    }

private:
    int* m_Opened;
};

class StreamSoundTest : public SoundTest {};

TEST_F(StreamSoundTest, ALoopRangePlaysSeamlesslyThroughManyRefills)
{
    const std::string name = PutIndexWave("two.wav", 88200);
    CStreamSound stream;
    stream.SetLoopRange(1000, 3000);
    ASSERT_TRUE(stream.Load(name, true));
    ASSERT_TRUE(stream.Play());
    EXPECT_TRUE(stream.IsPlay());
    const auto left = Left(RenderStepping(5000));
    ASSERT_EQ(left.size(), 5u * 44100);
    for (std::uint32_t i = 0; i < left.size(); ++i) {
        const std::uint32_t frame = i < 3000 ? i : 1000 + (i - 3000) % 2000;
        ASSERT_EQ(left[i], StreamIndex(frame)) << "output frame " << i;
    }
    EXPECT_TRUE(stream.IsPlay());
}

TEST_F(StreamSoundTest, PlayOnAWorkerAnswersTheThreadsEndWhileTheFirstFillIsUnderWay)
{
    // On a worker of its own, Play waits for the first fill (which can take seconds: a file of
    // thousands of short links makes a decoder for each) and looks at the waiting thread's end
    // meanwhile; at an end the worker is stopped and nothing plays. Play plays the reader the
    // load opened, so the wait's first look is the first.
    CStreamSound::SetWorkerStepping(false);
    const std::string name = PutIndexWave("one.wav", 44100);
    {
        CStreamSound stream;
        ASSERT_TRUE(stream.Load(name, true));
        CScopedThreadEndCheck check(1);
        EXPECT_FALSE(stream.Play());
        EXPECT_EQ(check.Looks(), 1);
        EXPECT_FALSE(stream.IsPlay());
    }
    CStreamSound stream;
    ASSERT_TRUE(stream.Load(name, true));
    CScopedThreadEndCheck never(0);
    EXPECT_TRUE(stream.Play());
    EXPECT_GE(never.Looks(), 1);
    EXPECT_TRUE(stream.IsPlay());
    stream.Stop();
}

TEST_F(StreamSoundTest, ALoopingStreamsPositionWrapsAtTheFilesLength)
{
    CStreamSound stream;
    ASSERT_TRUE(stream.Load(PutIndexWave("one.wav", 44100), true));
    stream.Play();
    RenderStepping(1500);
    EXPECT_EQ(stream.GetCurrentPos(), 500);
    EXPECT_EQ(stream.GetLength(), 1000);
}

TEST_F(StreamSoundTest, ANonLoopingStreamEndsAtTheEndOfItsData)
{
    // One second fits the 4-second ring; five seconds go round it, so the ring past the end
    // holds earlier data.
    for (const std::uint32_t frames : {44100u, 5u * 44100}) {
        const int ms = static_cast<int>(frames / 44100 * 1000);
        CStreamSound stream;
        ASSERT_TRUE(stream.Load(PutIndexWave("one.wav", frames), false));
        stream.Play();
        auto mix = RenderStepping(ms - 10);
        EXPECT_TRUE(stream.IsPlay()) << frames;
        EXPECT_EQ(stream.GetCurrentPos(), ms - 10) << frames;
        // The end falls inside a longer turn, which plays on past it.
        const auto tail = Left(RenderStepping(40, 40));
        EXPECT_FALSE(stream.IsPlay()) << frames;
        EXPECT_EQ(tail[0], StreamIndex(frames - 441)) << frames;
        EXPECT_EQ(tail[440], StreamIndex(frames - 1)) << frames;
        for (std::size_t i = 441; i < tail.size(); ++i)
            ASSERT_EQ(tail[i], 0) << frames << " " << i;  // silence after the data, never old ring contents
    }
}

TEST_F(StreamSoundTest, DataEndingBeforeTheStatedLengthStillEnds)
{
    CStreamSound stream;
    stream.SetReaderFactory(CRingPtr<CPCMReaderFactory>(new ShortDataFactory));
    ASSERT_TRUE(stream.Load(PutIndexWave("one.wav", 44100), false));
    EXPECT_EQ(stream.GetLength(), 2000);
    stream.Play();
    RenderStepping(1000);
    const auto after = Left(RenderStepping(4000));
    EXPECT_FALSE(stream.IsPlay());
    for (int sample : after)
        ASSERT_EQ(sample, 0);
}

TEST_F(StreamSoundTest, ATruncatedWaveFileStillEnds)
{
    // The data chunk claims 2 s but the file holds 1 s.
    Put("cut.wav", RiffWave(RiffChunk("fmt ", FormatBytes(MakePcm16Format(2, 44100), 16)) +
                            RiffChunk("data", IndexFrames16(0, 44100), 44100 * 8)));
    CStreamSound stream;
    ASSERT_TRUE(stream.Load(m_EngineDir + "cut.wav", false));
    EXPECT_EQ(stream.GetLength(), 1000);
    stream.Play();
    RenderStepping(1100);
    EXPECT_FALSE(stream.IsPlay());
}

TEST_F(StreamSoundTest, AStreamThroughTheCodecReaderNeverEndsByItself)
{
    // In a pack archive the ADPCM file reaches the codec reader, which hands out silence
    // after the data instead of ending.
    std::ifstream in(QLS_CODEC_FIXTURES "/tone-adpcm.wav", std::ios::binary);
    Put("Pack.dat", SingleMemberArchive("adpcm.wav", std::string(std::istreambuf_iterator<char>(in), {})));
    CStreamSound stream;
    ASSERT_TRUE(stream.Load(m_EngineDir + "Pack\\adpcm.wav", false));
    stream.Play();
    RenderStepping(3000);
    EXPECT_TRUE(stream.IsPlay());
}

TEST_F(StreamSoundTest, RestartsVolumeAndLoopRangeGoWithPlay)
{
    const std::string name = PutIndexWave("two.wav", 88200);
    CStreamSound stream;
    stream.SetVolume(-2000);  // kept for the buffer the worker makes
    EXPECT_EQ(stream.GetVolume(), -2000);
    ASSERT_TRUE(stream.Load(name, true));
    stream.SetStartPos(1000);
    stream.Play();
    EXPECT_EQ(stream.GetVolume(), -2000);
    auto left = Left(RenderStepping(100));
    EXPECT_NEAR(left[100], (44100 + 100 - 65536) * 0.1, 1.0);
    stream.SetVolume(0);  // ramps up across the next block
    stream.SetLoopRange(0, 10);  // takes effect at the next Play
    left = Left(RenderStepping(100));
    EXPECT_EQ(left[1000], StreamIndex(44100 + 4410 + 1000));
    stream.SetStartPos(0);
    stream.Play();  // restarts
    left = Left(RenderStepping(10));
    EXPECT_EQ(left[0], 0);
    EXPECT_EQ(left[25], StreamIndex(5));
    EXPECT_EQ(stream.SetFrequency(22050), 2);  // a stream has no frequency control
    EXPECT_EQ(stream.GetFrequency(), 44100);
}

TEST_F(StreamSoundTest, APlayRightAfterTheLoadPlaysTheReaderItOpenedAndAReplayOpensTheFileAgain)
{
    // Opening a file probes it and counts its length: seconds for a long or hostile one.
    int opened = 0;
    CStreamSound stream;
    stream.SetReaderFactory(CRingPtr<CPCMReaderFactory>(new COpenCountingFactory(&opened)));
    ASSERT_TRUE(stream.Load(PutIndexWave("two.wav", 88200), true));
    stream.SetLoopRange(0, 10);  // reaches the reader the load opened
    ASSERT_TRUE(stream.Play());
    EXPECT_EQ(opened, 1);
    auto left = Left(RenderStepping(10));
    EXPECT_EQ(left[0], 0);
    EXPECT_EQ(left[25], StreamIndex(5));
    ASSERT_TRUE(stream.Play());  // a reader that played is opened anew, from the start
    EXPECT_EQ(opened, 2);
    left = Left(RenderStepping(10));
    EXPECT_EQ(left[0], 0);
}

TEST_F(StreamSoundTest, NothingToPlay)
{
    CStreamSound stream;
    EXPECT_FALSE(stream.Play());
    EXPECT_FALSE(stream.Stop());
    EXPECT_EQ(stream.SetVolume(-100), 1);
    EXPECT_EQ(stream.GetFrequency(), -1);
    EXPECT_FALSE(stream.Load(m_EngineDir + "missing.ogg", true));
    EXPECT_FALSE(stream.Play());
    EXPECT_FALSE(stream.IsPlay());
    EXPECT_EQ(stream.GetCurrentPos(), 0);
    EXPECT_EQ(stream.GetLength(), 0);
    EXPECT_EQ(stream.GetFormat(), nullptr);
}

TEST_F(StreamSoundTest, TheWorkerThreadFillsBeforePlayReturnsAndEndsOnStop)
{
    CStreamSound::SetWorkerStepping(false);
    CStreamSound stream;
    ASSERT_TRUE(stream.Load(PutIndexWave("one.wav", 44100), true));
    ASSERT_TRUE(stream.Play());
    EXPECT_TRUE(stream.IsPlay());
    const auto left = Left(Render(100));
    EXPECT_EQ(left[4409], StreamIndex(4409));
    EXPECT_TRUE(stream.Stop());
    EXPECT_FALSE(stream.IsPlay());
    ASSERT_TRUE(stream.Play());  // and again
    EXPECT_TRUE(stream.IsPlay());
    EXPECT_EQ(stream.Close(), 0);
}

TEST(RingPtrTest, CopiesShareTheObjectAndTheLastDeletesIt)
{
    struct Counted {
        int* alive;
        explicit Counted(int* counter) : alive(counter) { ++*alive; }
        ~Counted() { --*alive; }
    };
    int alive = 0;
    CRingPtr<Counted> empty;
    {
        CRingPtr<Counted> first(new Counted(&alive));
        EXPECT_TRUE(first.IsSoleOwner());
        CRingPtr<Counted> second(first);
        CRingPtr<Counted> third;
        third = second;
        EXPECT_EQ(third.Get(), first.Get());
        EXPECT_FALSE(first.IsSoleOwner());
        first.Reset();
        EXPECT_FALSE(first);
        EXPECT_EQ(alive, 1);
        second = empty;  // leaves the ring, joins nothing
        EXPECT_FALSE(second);
        EXPECT_TRUE(third.IsSoleOwner());
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
    CRingPtr<Counted> copyOfEmpty(empty);
    EXPECT_FALSE(copyOfEmpty);
}

}  // namespace
