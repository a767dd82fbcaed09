// What a movie or a sound file is read as through the media library: one file in a format of
// media. Every container the kit plays still opens; a playlist or a list that names further
// files (itself, too) is refused at once, as is a FIFO. A quit reaches an open wherever the
// library stands, also where it does not call back. Work that delivers nothing is cut, what
// delivers never, nor the library's work between its calls back (a probe decoding heavy frames),
// on a machine thirty times slower too; a step cut short leaves the next one reading on; a probe
// reads a bounded amount. (Leading ID3v2 tags: Id3TagViewTest.cpp.)
#include <gtest/gtest.h>

#include <time.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/codec/MediaAudioReader.h"
#include "platform/codec/FfmpegClips.h"
#include "platform/codec/MediaInput.h"
#include "platform/codec/MediaWatch.h"
#include "platform/movie/MovieEncoder.h"
#include "platform/movie/MovieSound.h"
#include "platform/movie/MovieStream.h"
#include "platform/runtime/ThreadEndCheck.h"
#include "platform/runtime/WatchedWork.h"
#include "support/FifoWatchdog.h"
#include "support/TestClips.h"
#include "support/HeapInUse.h"
#include "support/TempFolder.h"

#include "MediaTestReads.h"

namespace {

double Seconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Work a test left running (a read it held) has ended: nothing of it outlives the test.
bool LeftWorkEnded()
{
    for (int i = 0; i < 3000 && CountLeftWork() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return CountLeftWork() == 0;
}

// A clip of 25 frames (one second) with a 440 Hz tone, or none.
bool WriteClip(const CTempFolder& folder, const std::string& name, bool tone = true)
{
    MovieClipShape shape;
    shape.width = 64;
    shape.height = 48;
    shape.frames = 25;
    shape.toneHz = tone ? 440 : 0;
    return WriteMovieClip(folder.Host(name), shape, [](int frame, std::uint32_t* pixels) {
        std::fill(pixels, pixels + 64 * 48, frame % 2 ? 0xFF2040A0u : 0xFFA04020u);
    });
}

TEST(MediaInput, EveryContainerOfMoviesAndTheirSoundTracksOpens)
{
    // The containers the movie writer makes from its MPEG video and audio; the sound fixtures
    // (MP3, compressed WAVE) are the codec tests'.
    const struct {
        const char* name;
        bool tone;
    } cases[] = {
        {"clip.ts", true},  {"clip.MPEG", true}, {"clip.ts", true}, {"clip.mp4", true}, {"clip.ts", true},
        {"clip.ts", true},  {"clip.ts", true},   {"clip.ts", true}, {"clip.m1v", false},
    };
    CTempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteClip(folder, c.name, c.tone));
        auto movie = MovieStream::Open(folder.Engine(c.name));
        ASSERT_TRUE(movie);
        EXPECT_EQ(movie->Width(), 64);
        int frames = 0;
        while (movie->NextFrame())
            ++frames;
        EXPECT_NEAR(frames, 25, 1);  // an MP4 edit list may hide the first
        EXPECT_EQ(movie->HasSound(), c.tone);
        if (!c.tone)
            continue;
        // The same file as a sound: its sound track.
        auto sound = MediaAudioReader::Open(folder.Engine(c.name));
        ASSERT_TRUE(sound);
        EXPECT_NEAR(static_cast<double>(sound->LengthFrames()), 44100.0, 4410.0);
        std::vector<std::int16_t> samples(4096);
        EXPECT_EQ(sound->Read(samples.data(), 8192), 8192u);
    }
    // An animated picture plays as a movie too: a GIF of two 2 x 1 frames.
    const unsigned char gif[] = {
        'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF,  // screen, 2 colours
        0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x44, 0x0A, 0,
        0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x0C, 0x0A, 0, 0x3B};
    folder.Write("clip.ts", std::string(reinterpret_cast<const char*>(gif), sizeof gif));
    auto animation = MovieStream::Open(folder.Engine("clip.ts"));
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->Width(), 2);
    EXPECT_TRUE(animation->NextFrame());
}

TEST(MediaInput, PlaylistsAndListsThatNameFilesAreRefusedAsMoviesAndAsSounds)
{
    CTempFolder folder;
    ASSERT_TRUE(WriteClip(folder, "clip.ts"));
    const struct {
        const char* what;
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a playlist naming itself (44 bytes)", "m.mpg", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nm.mpg\n"},
        {"the same named as a sound", "s.wav", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\ns.wav\n"},
        {"a playlist naming a movie that plays", "list.mpg", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nclip.mpg\n"},
        {"a playlist of segments", "seg.mpg",
         "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nclip.mpg\n#EXTINF:1,\nclip.mpg\n#EXT-X-ENDLIST\n"},
        {"a concat list naming itself", "c.mpg", "ffconcat version 1.0\nfile c.mpg\nfile c.mpg\n"},
        {"a concat list naming a movie that plays", "cc.mpg", "ffconcat version 1.0\nfile clip.mpg\n"},
        {"a session description (network streams)", "sdp.mpg",
         "v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=x\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\nm=video 5004 RTP/AVP 32\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write(c.name, c.bytes);
        CReadCounter reads;
        EXPECT_FALSE(MovieStream::Open(folder.Engine(c.name)));
        EXPECT_FALSE(MediaAudioReader::Open(folder.Engine(c.name)));
        // Read as the one small file it is, a probe's read each time; nothing further.
        EXPECT_LE(reads.m_Reads, 4);
    }
}

TEST(MediaInput, AFifoIsMissingAndNeverWaitedOn)
{
    CTempFolder folder;
    for (const char* name : {"pipe.mpg", "pipe.wav"}) {
        ASSERT_EQ(::mkfifo(folder.Host(name).c_str(), 0644), 0);
        const bool waited = WatchdogHadToFreeTheFifo(folder.Host(name), [&] {
            EXPECT_FALSE(MovieStream::Open(folder.Engine(name)));
            EXPECT_FALSE(MediaAudioReader::Open(folder.Engine(name)));
        });
        EXPECT_FALSE(waited) << name;
    }
}

TEST(MediaInput, AQuitReachesAnOpenWhileTheLibraryHoldsARead)
{
    // The second read of the file does not return (a disk that hangs) until its thread is asked
    // to end: the caller, which keeps asking its own end check meanwhile, answers yes once that
    // read has started.
    CTempFolder folder;
    ASSERT_TRUE(WriteClip(folder, "clip.ts"));
    const std::thread::id caller = std::this_thread::get_id();
    for (const bool movie : {true, false}) {
        SCOPED_TRACE(movie ? "movie" : "sound");
        std::atomic<int> reads {0};
        std::atomic<bool> held {false};
        std::atomic<bool> onCaller {false};
        std::atomic<bool> released {false};
        SetMediaReadHook([&](std::size_t) {
            if (std::this_thread::get_id() == caller) {
                onCaller = true;
                return true;
            }
            if (++reads == 2) {
                held = true;
                for (int i = 0; i < 10000 && !IsThreadEndAsked(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                released = IsThreadEndAsked();
            }
            return true;
        });
        auto previous = SetThreadEndCheck([&] { return held.load(); });
        const double start = Seconds();
        const bool opened = movie ? MovieStream::Open(folder.Engine("clip.ts")) != nullptr
                                  : MediaAudioReader::Open(folder.Engine("clip.ts")) != nullptr;
        const double seconds = Seconds() - start;
        SetThreadEndCheck(std::move(previous));
        EXPECT_TRUE(LeftWorkEnded());
        SetMediaReadHook({});
        EXPECT_FALSE(onCaller) << "the file was read on the caller's thread";
        EXPECT_FALSE(opened);
        EXPECT_TRUE(released) << "the held read was never told to stop";
        EXPECT_EQ(reads, 2) << "read on after the quit";
        EXPECT_LT(seconds, 8.0);  // the held read waits ten seconds for its stop
        // Not asked: the same file opens.
        EXPECT_TRUE(movie ? MovieStream::Open(folder.Engine("clip.ts")) != nullptr
                          : MediaAudioReader::Open(folder.Engine("clip.ts")) != nullptr);
    }
}

TEST(MediaInput, OnAMachineThirtyTimesSlowerAHeavyProbeIsWorkAndTheMoviePlays)
{
    // Three lossless 4K frames of noise, 14 MB each: the probe decodes them inside the library
    // without a call back, a third of a second each here, ten seconds each on a machine thirty
    // times slower. That is work, not hostility: neither cut nor given up.
    ASSERT_TRUE(HaveFfmpeg()) << FfmpegMissing();
    CTempFolder folder;
    ASSERT_TRUE(RunFfmpeg(folder.Host(), {"-f", "lavfi", "-i",
                                          "testsrc2=size=3840x2160:rate=25:duration=0.12,noise=alls=40:allf=t",
                                          "-c:v", "libx264", "-preset", "ultrafast", "-qp", "0", "-pix_fmt",
                                          "yuv420p", "heavy.mp4"}));
    const CSlowMachine slow(30);
    auto movie = MovieStream::Open(folder.Engine("heavy.mp4"));
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->Width(), 3840);
    int frames = 0;
    while (movie->NextFrame())
        ++frames;
    EXPECT_EQ(frames, 3);
}

TEST(MediaInput, AStepCutShortLeavesTheNextStepReadingOn)
{
    // A transport stream of a clip played twice over, played as the player plays it. Each fill
    // of the sound track is cut at its second read (its thread's clock leaps past the allowance
    // at its first); the frame steps in between read on from where the fill stopped, into the
    // second clip, whose frames are shown. The demuxer never seeks back here, which would clear
    // the stop by itself.
    CTempFolder folder;
    // Two seconds of noise at 8 Mbit/s: a fill reads several blocks of the file.
    ASSERT_TRUE(WriteNoiseClip(folder.Host("clip.ts"), 320, 240, 50, 8000000));
    const std::string clip = folder.Read("clip.ts");
    folder.Write("twice.ts", clip + clip);
    auto movie = MovieStream::Open(folder.Engine("twice.ts"));
    ASSERT_TRUE(movie);
    ASSERT_TRUE(movie->GetSound(44100));
    std::atomic<bool> filling {false};
    std::atomic<int> fillReads {0};
    SetMediaReadHook([&](std::size_t) {
        if (filling) {
            ++fillReads;
            SetMediaCpuClockScaleForTest(1000000);
        }
        return true;
    });
    int frames = 0;
    while (frames <= 50 && movie->NextFrame()) {
        ++frames;
        filling = true;
        movie->FillSound(movie->FrameTimeMs() + 500);
        filling = false;
        SetMediaCpuClockScaleForTest(1);
    }
    SetMediaReadHook({});
    EXPECT_GT(fillReads, 0);
    EXPECT_GT(frames, 50);
}

TEST(MediaInput, OnAMachineThirtyTimesSlowerWhatDeliversPlaysToItsEndAndATailOfNothingIsCut)
{
    CTempFolder folder;
    ASSERT_TRUE(WriteClip(folder, "clip.ts"));
    ASSERT_TRUE(WriteClip(folder, "long.mkv"));
    // A clip followed by 4 GiB of nothing (zeros, no disk): the demuxer looks for its next
    // piece through all of them, a byte at a time, minutes of the thread's time.
    std::filesystem::resize_file(folder.Host("long.mkv"), std::uintmax_t {4} << 30);
    // An hour of GSM 06.10 at 8 kHz: 180,000 frames of 33 bytes, each a packet. The open counts
    // them in one step, a third of a second here, seconds there.
    std::string frame(33, '\0');
    frame[0] = '\xD0';
    std::string hour;
    hour.reserve(180000 * frame.size());
    for (int i = 0; i < 180000; ++i)
        hour += frame;
    folder.Write("long.gsm", hour);
    const CSlowMachine slow(30);
    // Reads fail past 256 MB: the broken reader would read all of the nothing.
    CReadCounter reads(std::uint64_t {256} << 20);

    auto movie = MovieStream::Open(folder.Engine("clip.ts"));
    ASSERT_TRUE(movie);
    MovieSound* sound = movie->GetSound(44100);
    ASSERT_TRUE(sound);
    int frames = 0;
    while (movie->NextFrame()) {
        movie->FillSound(movie->FrameTimeMs() + 500);
        ++frames;
    }
    EXPECT_EQ(frames, 25);
    EXPECT_GE(sound->QueuedUntilMs(), 900);

    auto gsm = MediaAudioReader::Open(folder.Engine("long.gsm"));
    ASSERT_TRUE(gsm);
    EXPECT_EQ(gsm->LengthFrames(), 3600u * 8000);
    // Its first second, and its last one to the end.
    std::vector<std::uint8_t> second(8000 * 2);
    EXPECT_EQ(gsm->Read(second.data(), 16000), 16000u);
    ASSERT_TRUE(gsm->SeekFrame(3599u * 8000));
    EXPECT_EQ(gsm->Read(second.data(), 16000), 16000u);
    EXPECT_EQ(gsm->Read(second.data(), 16000), 0u);
    EXPECT_EQ(gsm->PositionFrames(), 3600u * 8000);

    // The tail of nothing: the sound's count of its length stops there and keeps the second
    // it found, which plays; the movie plays its frames and ends there.
    auto tailed = MediaAudioReader::Open(folder.Engine("long.mkv"));
    ASSERT_TRUE(tailed);
    EXPECT_NEAR(static_cast<double>(tailed->LengthFrames()), 44100.0, 4410.0);
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(2 * 44100 * tailed->Format().nBlockAlign));
    EXPECT_NEAR(static_cast<double>(tailed->Read(samples.data(), static_cast<std::uint32_t>(samples.size()))),
                44100.0 * tailed->Format().nBlockAlign, 4410.0 * tailed->Format().nBlockAlign);
    EXPECT_EQ(tailed->Read(samples.data(), 4096), 0u);
    auto tailedMovie = MovieStream::Open(folder.Engine("long.mkv"));
    ASSERT_TRUE(tailedMovie);
    frames = 0;
    while (tailedMovie->NextFrame())
        ++frames;
    EXPECT_EQ(frames, 25);
    EXPECT_LT(reads.m_Bytes, std::uint64_t {256} << 20);
}

TEST(MediaInput, AProbeOfRandomBytesReadsABoundedAmount)
{
    CTempFolder folder;
    const std::string bytes = RandomBytes(64u << 20, 7);
    // As MP3 (taken by its suffix, the last resort) the stream information is looked for through
    // the packets that chance makes of the bytes: the probe's 5 MB of them, then it gives up.
    for (const char* name : {"noise.mp3", "noise.mpg", "noise.wav"}) {
        SCOPED_TRACE(name);
        folder.Write(name, bytes);
        CReadCounter reads;
        MovieStream::Open(folder.Engine(name));
        MediaAudioReader::Open(folder.Engine(name));
        // Two opens, each a look at the format in at most 1 MB and a probe of at most 5 MB.
        EXPECT_LT(reads.m_Bytes, std::uint64_t {16} << 20);
        std::filesystem::remove(folder.Host(name));
    }
}

}  // namespace
