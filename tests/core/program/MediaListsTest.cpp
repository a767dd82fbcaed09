// Movie and sound files that are playlists or lists naming further files (themselves, too),
// played by the player as a game plays them: each is a file that does not play, refused at once
// and with the memory of a plain play, and the game goes on to its next line. The plain play is
// the same game with a short clip in its place. And a quit signal that comes while a movie's
// open is still reading its file, or while a sound file of a gigabyte is read, ends the play at
// once: in less than the same machine's plain play and two seconds more, where the reader would
// go on for seconds (the time on a quiet machine is in bench/README.md).
#include "core/program/PlayerProcess.h"
#include "platform/movie/MovieEncoder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

double Seconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The bytes the process has read from files so far.
std::uint64_t BytesRead(pid_t pid)
{
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string field;
    std::uint64_t value = 0;
    while (io >> field >> value)
        if (field == "rchar:")
            return value;
    return 0;
}

// A clip of five frames with a tone.
std::string ClipBytes()
{
    CTempFolder scratch;
    MovieClipShape shape;
    shape.frames = 5;
    shape.toneHz = 440;
    if (!WriteMovieClip(scratch.Host("clip.mpg"), shape, [](int, std::uint32_t* pixels) {
            std::fill(pixels, pixels + 160 * 120, 0xFF406080u);
        }))
        return {};
    return scratch.Read("clip.mpg");
}

struct CPlayed {
    int status = -1;
    double seconds = 0;  // from the start, or from the return of `during`
    long peakKiB = 0;
    std::string settings;
    std::string output;
};

// Plays the game "T" whose start script is the line, then a line that marks the settings, and
// its end. file, in the game folder, holds bytes, grown to size with nothing but zeros (no disk)
// when size is above 0; during runs once the player has started.
CPlayed PlayLine(const std::string& line, const std::string& file, const std::string& bytes, std::uintmax_t size = 0,
             const std::function<void(pid_t)>& during = {})
{
    CTempFolder folder;
    std::filesystem::create_directory(folder.Host("game"));
    folder.Write("game/Game.qls", "$GSS = \"T\\Start.qsn\"\r\n");
    folder.Write("game/Start.qsn", line + "\r\n@FWN \"went\", 1\r\n@CED\r\n");
    folder.Write("game/" + file, bytes);
    if (size > 0)
        std::filesystem::resize_file(folder.Host("game/" + file), size);
    CPlayerRun run;
    run.output = folder.Host("output.txt");
    run.environment["SDL_VIDEODRIVER"] = "dummy";
    run.environment["SDL_AUDIODRIVER"] = "dummy";
    CPlayed played;
    double start = Seconds();
    const pid_t pid = StartPlayer(MakePlayFolder(folder, folder.Host("game"), "T"), folder.Host(), run);
    if (pid <= 0)
        return played;
    if (during) {
        during(pid);
        start = Seconds();
    }
    rusage usage {};
    const std::optional<int> status = WaitChild(pid, 30, &usage);
    played.seconds = Seconds() - start;
    played.status = status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    played.peakKiB = usage.ru_maxrss;
    played.settings = folder.Read("T.INI");
    played.output = folder.Read("output.txt");
    return played;
}

TEST(MediaListsTest, PlaylistsAndListsAreRefusedAtOnceWithAPlainPlaysMemoryAndTheGameGoesOn)
{
    const CPlayed plain = PlayLine("@MVP \"T\\Clip.mpg\", 0, 1", "Clip.mpg", ClipBytes());
    ASSERT_EQ(plain.status, 0) << plain.output;
    ASSERT_NE(plain.settings.find("Game.went=1\r\n"), std::string::npos) << plain.settings;

    const struct {
        const char* what;
        const char* line;
        const char* file;
        const char* bytes;
    } cases[] = {
        {"a playlist naming itself, as a movie", "@MVP \"T\\m.mpg\", 0, 1", "m.mpg",
         "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nm.mpg\n"},
        {"the same as music", "@SMD \"T\\s.wav\"", "s.wav", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\ns.wav\n"},
        {"a concat list naming itself, as a movie", "@MVP \"T\\m.mpg\", 0, 1", "m.mpg",
         "ffconcat version 1.0\nfile m.mpg\nfile m.mpg\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CPlayed played = PlayLine(c.line, c.file, c.bytes);
        EXPECT_EQ(played.status, 0) << played.output;
        EXPECT_NE(played.settings.find("Game.went=1\r\n"), std::string::npos) << played.settings;
        // With generous slack for a sanitized build on busy cores: the earlier code took
        // seconds and hundreds of megabytes for the list, and the playlist ran without end.
        EXPECT_LT(played.seconds, plain.seconds + 3.0);
        EXPECT_LT(played.peakKiB, plain.peakKiB + 32 * 1024) << "plain play: " << plain.peakKiB << " KiB";
    }
}

TEST(MediaListsTest, AQuitSignalWhileAMovieStillOpensEndsThePlay)
{
    // A clip followed by 4 GiB of nothing: the probe looks for further streams through it, a
    // byte at a time, until its allowance (two seconds of its thread's time without a packet)
    // is spent, and then the movie's reads look through it again. The signal comes once the
    // player reads into the nothing.
    const std::string clip = ClipBytes();
    ASSERT_FALSE(clip.empty());
    const CPlayed plain = PlayLine("@MVP \"T\\Clip.mpg\", 0, 1", "Clip.mpg", clip);
    ASSERT_EQ(plain.status, 0) << plain.output;
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        bool reading = false;
        const auto signalOnceReading = [&](pid_t pid) {
            for (int tick = 0; tick < 30000 && !reading; ++tick) {
                reading = BytesRead(pid) > clip.size() + (4u << 20);
                ::usleep(1000);
            }
            ::kill(pid, signal);
        };
        const CPlayed played = PlayLine("@MVP \"T\\Long.mpg\", 0, 1", "Long.mpg", clip, std::uintmax_t {4} << 30, signalOnceReading);
        ASSERT_TRUE(reading) << "the player never read into the nothing\n" << played.output;
        EXPECT_EQ(played.status, 0) << played.output;
        EXPECT_LT(played.seconds, plain.seconds + 2.0);
        EXPECT_NE(played.settings.find("System.ScreenMode=0\r\n"), std::string::npos) << played.settings;
    }
}

TEST(MediaListsTest, AQuitSignalWhileAGigabyteSoundFileIsReadEndsThePlay)
{
    // Music of a gigabyte, an Ogg page mark and nothing: each reader that takes a file whole
    // reads it in blocks and stops at the play's end. Before, the three of them read all of it
    // in turn (at 4 GiB, 18 s and 4 GB after the signal). A gigabyte keeps the sanitizer's own
    // work on so large a block well under the second.
    const CPlayed plain = PlayLine("@MVP \"T\\Clip.mpg\", 0, 1", "Clip.mpg", ClipBytes());
    ASSERT_EQ(plain.status, 0) << plain.output;
    bool reading = false;
    const auto signalOnceReading = [&](pid_t pid) {
        for (int tick = 0; tick < 30000 && !reading; ++tick) {
            reading = BytesRead(pid) > (std::uint64_t {64} << 20);
            ::usleep(1000);
        }
        ::kill(pid, SIGTERM);
    };
    const CPlayed played = PlayLine("@SMD \"T\\Big.ogg\"", "Big.ogg", "OggS", std::uintmax_t {1} << 30, signalOnceReading);
    ASSERT_TRUE(reading) << "the player never read the file\n" << played.output;
    EXPECT_EQ(played.status, 0) << played.output;
    EXPECT_LT(played.seconds, plain.seconds + 2.0);
    EXPECT_LT(played.peakKiB, 1024 * 1024);
    EXPECT_NE(played.settings.find("System.ScreenMode=0\r\n"), std::string::npos) << played.settings;
}

}  // namespace
