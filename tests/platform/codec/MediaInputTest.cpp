// What a movie or a sound file is read as through the media library: one file in a container
// format of media. Every container the kit plays still opens; a playlist or a list that names
// further files (itself, too) is refused at once, as is a FIFO; a thread asked to end stops an
// open at its next read; and a file that would keep the thread reading for long is cut at its
// allowance of CPU time.
#include <gtest/gtest.h>

#include <time.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/codec/MediaAudioReader.h"
#include "platform/codec/MediaInput.h"
#include "platform/movie/MovieEncoder.h"
#include "platform/movie/MovieStream.h"
#include "platform/runtime/ThreadEndCheck.h"
#include "support/FifoWatchdog.h"
#include "support/TempFolder.h"

namespace {

double ThreadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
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

// Counts the reads of media files' bytes while it lives.
class CReadCounter {
public:
    CReadCounter()
    {
        SetMediaReadHook([this] {
            ++m_Reads;
            return true;
        });
    }
    ~CReadCounter() { SetMediaReadHook({}); }
    int m_Reads = 0;
};

TEST(MediaInput, EveryContainerOfMoviesAndTheirSoundTracksOpens)
{
    // The containers the movie writer makes from its MPEG video and audio; the sound fixtures
    // (MP3, compressed WAVE) are the codec tests'.
    const struct {
        const char* name;
        bool tone;
    } cases[] = {
        {"clip.mpg", true},  {"clip.MPEG", true}, {"clip.avi", true}, {"clip.mp4", true}, {"clip.mov", true},
        {"clip.mkv", true},  {"clip.ts", true},   {"clip.asf", true}, {"clip.m1v", false},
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
    folder.Write("clip.gif", std::string(reinterpret_cast<const char*>(gif), sizeof gif));
    auto animation = MovieStream::Open(folder.Engine("clip.gif"));
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->Width(), 2);
    EXPECT_TRUE(animation->NextFrame());
}

TEST(MediaInput, PlaylistsAndListsThatNameFilesAreRefusedAsMoviesAndAsSounds)
{
    CTempFolder folder;
    ASSERT_TRUE(WriteClip(folder, "clip.mpg"));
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
        const double start = ThreadCpuSeconds();
        EXPECT_FALSE(MovieStream::Open(folder.Engine(c.name)));
        EXPECT_FALSE(MediaAudioReader::Open(folder.Engine(c.name)));
        // Read as the one small file it is, a probe's read each time; nothing further.
        EXPECT_LE(reads.m_Reads, 4);
        EXPECT_LT(ThreadCpuSeconds() - start, 0.5);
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

TEST(MediaInput, AThreadAskedToEndStopsAnOpenAtItsNextRead)
{
    CTempFolder folder;
    ASSERT_TRUE(WriteClip(folder, "clip.mpg"));
    for (const bool movie : {true, false}) {
        SCOPED_TRACE(movie ? "movie" : "sound");
        int reads = 0;
        int askedAt = 0;
        SetMediaReadHook([&] {
            ++reads;
            return true;
        });
        // Asked at the second read; the answer holds from then on.
        auto previous = SetThreadEndCheck([&] {
            if (askedAt == 0 && reads >= 2)
                askedAt = reads;
            return askedAt != 0;
        });
        const bool opened = movie ? MovieStream::Open(folder.Engine("clip.mpg")) != nullptr
                                  : MediaAudioReader::Open(folder.Engine("clip.mpg")) != nullptr;
        SetThreadEndCheck(std::move(previous));
        SetMediaReadHook({});
        EXPECT_FALSE(opened);
        EXPECT_EQ(askedAt, 2);
        EXPECT_EQ(reads, 2) << "read on after the ask";
        // Not asked: the same file opens.
        EXPECT_TRUE(movie ? MovieStream::Open(folder.Engine("clip.mpg")) != nullptr
                          : MediaAudioReader::Open(folder.Engine("clip.mpg")) != nullptr);
    }
}

TEST(MediaInput, AFileThatWouldKeepTheThreadReadingIsCutAtItsAllowance)
{
    // A clip followed by 4 GiB of nothing (zeros, no disk): the demuxer looks for its next
    // piece through all of them, a byte at a time, minutes of the thread's time. The sound's
    // open counts its length to the end; the movie plays its frames, then the read of what
    // comes next takes its step's allowance and the file reads nothing more.
    CTempFolder folder;
    ASSERT_TRUE(WriteClip(folder, "long.mkv"));
    std::filesystem::resize_file(folder.Host("long.mkv"), std::uintmax_t {4} << 30);

    double start = ThreadCpuSeconds();
    EXPECT_FALSE(MediaAudioReader::Open(folder.Engine("long.mkv")));
    EXPECT_LT(ThreadCpuSeconds() - start, MediaInput::kOpenAllowanceMs / 1000.0 + 0.5);

    auto movie = MovieStream::Open(folder.Engine("long.mkv"));
    ASSERT_TRUE(movie);
    int frames = 0;
    start = ThreadCpuSeconds();
    while (movie->NextFrame())
        ++frames;
    EXPECT_EQ(frames, 25);
    EXPECT_LT(ThreadCpuSeconds() - start, MediaInput::kStepAllowanceMs / 1000.0 + 0.5);
    // Spent: nothing more is read.
    CReadCounter reads;
    EXPECT_FALSE(movie->SeekMs(0) && movie->NextFrame());
    EXPECT_EQ(reads.m_Reads, 0);
}

}  // namespace

