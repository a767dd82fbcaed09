// The bound on work on a media file, on machines many times slower than this one (the watch's
// CPU clock read that many times fast): what delivers nothing is cut after two seconds of it;
// a decoder's work, the probe's progress through the file and a wait for the disk never are. A
// header read forward earns two seconds a MiB: a long movie's sample tables, megabytes parsed
// before any packet, open as a movie and as a sound on a machine where their parse alone spends
// three times what delivers nothing may.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/codec/FfmpegClips.h"
#include "platform/codec/MediaAudioReader.h"
#include "platform/codec/MediaInput.h"
#include "platform/codec/MediaWatch.h"
#include "platform/movie/MovieStream.h"
#include "support/TempFolder.h"
#include "support/TestClips.h"

#include "MediaTestReads.h"

namespace {

// Spends the calling thread's CPU for that long (unscaled).
void SpendCpu(double seconds)
{
    const double until = ThreadCpuSeconds() + seconds;
    volatile std::uint64_t sink = 0;
    while (ThreadCpuSeconds() < until)
        sink = sink + 1;
}

}  // namespace

TEST(MediaWatch, NothingDeliveredIsCutAfterTwoSecondsOfCpuAndADecodersWorkNever)
{
    // At a hundred times, two seconds of the watch's clock are 20 ms of this thread's.
    constexpr int kFactor = 100;
    const CSlowMachine slower(kFactor);
    MediaWatch watch;
    watch.Begin();
    const double start = ThreadCpuSeconds();
    while (!watch.Cut() && ThreadCpuSeconds() - start < 1.0) {
    }
    const double cutAt = (ThreadCpuSeconds() - start) * kFactor;
    EXPECT_GE(cutAt, 1.9);
    EXPECT_LT(cutAt, 3.0);
    EXPECT_TRUE(watch.Cut()) << "a cut step stays cut";

    // One decoder call of three seconds (of the watch's clock), then a look: not cut.
    watch.Begin();
    EXPECT_FALSE(watch.Cut());
    {
        const MediaDecoderCall call(watch);
        SpendCpu(3.0 / kFactor);
    }
    EXPECT_FALSE(watch.Cut());

    // A MiB of a header read forward earns two seconds more, no more.
    watch.Begin();
    watch.HeaderRead(1u << 20);
    const double headerStart = ThreadCpuSeconds();
    while (!watch.Cut() && ThreadCpuSeconds() - headerStart < 1.0) {
    }
    const double headerCutAt = (ThreadCpuSeconds() - headerStart) * kFactor;
    EXPECT_GE(headerCutAt, 3.9);
    EXPECT_LT(headerCutAt, 5.0);
}

TEST(MediaWatch, AWaitForTheDiskIsNoWorkAndNeverCutsAnOpen)
{
    // The second read of the file takes three seconds (a slow disk): the thread's CPU does not
    // run meanwhile, nor does any clock of the caller's give the open up.
    CTempFolder folder;
    ASSERT_TRUE(WriteNoiseClip(folder.Host("clip.ts"), 64, 48, 25, 200000));
    std::atomic<int> reads {0};
    SetMediaReadHook([&](std::size_t) {
        if (++reads == 2)
            std::this_thread::sleep_for(std::chrono::seconds(3));
        return true;
    });
    auto movie = MovieStream::Open(folder.Engine("clip.ts"));
    SetMediaReadHook({});
    ASSERT_TRUE(movie);
    EXPECT_TRUE(movie->NextFrame());
}

TEST(MediaWatch, TheProbesProgressThroughTheFileIsADelivery)
{
    // 8 MB of random bytes named as an MP3: the probe looks for the stream's information through
    // the packets chance makes of them, its 5 MB (tens of milliseconds of the library's work
    // here, seconds on a machine fifty times slower, a little for each packet). It reads as far
    // there as here: each packet moves it on through the file.
    CTempFolder folder;
    folder.Write("noise.mp3", RandomBytes(8u << 20, 11));
    const auto probedBytes = [&folder] {
        CReadCounter reads;
        MediaAudioReader::Open(folder.Engine("noise.mp3"));
        return reads.m_Bytes;
    };
    const std::uint64_t whole = probedBytes();
    ASSERT_GT(whole, std::uint64_t {4} << 20);
    const CSlowMachine slower(50);
    EXPECT_GE(probedBytes(), whole);
}

TEST(MediaWatch, ALongMoviesSampleTablesOpenItAsAMovieAndAsASoundOnAMachineWhereTheyTakeThriceTheIdleBound)
{
    // Two hours at 60 frames a second with B-frames and AAC at 48 kHz: an MP4 whose sample
    // tables (its moov, 10.5 MB before the packets) are parsed in the open with no call back but
    // the reads. The machine is made as much slower as makes the open cost six seconds of the
    // watch's clock, three times what delivers nothing may spend: the factor comes from the open
    // measured here (a tenth of a second in a release build, three times that with the
    // sanitizers), so that the case asks as much of a fast machine as of a slow one.
    ASSERT_TRUE(HaveFfmpeg()) << FfmpegMissing();
    CTempFolder folder;
    ASSERT_TRUE(RunFfmpeg(folder.Host(), {"-f", "lavfi", "-i", "color=c=red:size=32x32:rate=60:duration=60", "-f",
                                          "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=60", "-c:v",
                                          "mpeg4", "-bf", "2", "-q:v", "10", "-c:a", "aac", "-b:a", "24k", "-ac", "1",
                                          "-f", "mp4", "minute.mp4"}));
    ASSERT_TRUE(RunFfmpeg(folder.Host(), {"-stream_loop", "119", "-i", "minute.mp4", "-c", "copy", "-movflags",
                                          "+faststart", "film.mp4"}));
    ASSERT_TRUE(MovieStream::Open(folder.Engine("film.mp4"))) << "refused at full speed";
    const double before = ProcessCpuSeconds();
    ASSERT_TRUE(MovieStream::Open(folder.Engine("film.mp4"))) << "refused at full speed";
    const double openCost = ProcessCpuSeconds() - before;
    const int factor = std::clamp(static_cast<int>(std::ceil(6.0 / std::max(openCost, 1e-3))), 2, 1000);

    const CSlowMachine slower(factor);
    auto movie = MovieStream::Open(folder.Engine("film.mp4"));
    ASSERT_TRUE(movie) << "refused " << factor << " times slower (the open costs " << openCost << " s here)";
    EXPECT_EQ(movie->Width(), 32);
    EXPECT_TRUE(movie->HasSound());
    EXPECT_NEAR(static_cast<double>(movie->DurationMs()), 7200000.0, 2000.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(movie->NextFrame());
    auto sound = MediaAudioReader::Open(folder.Engine("film.mp4"));
    ASSERT_TRUE(sound) << "refused " << factor << " times slower (the open costs " << openCost << " s here)";
    EXPECT_NEAR(static_cast<double>(sound->LengthFrames()), 7200.0 * 48000, 96000.0);
}
