// A quit signal while the player opens a movie whose file keeps the media library busy: an MPEG
// transport stream whose program tables list 129,536 programs (the demuxer computes over them
// for a minute without a read for seconds), and an MP3 behind a 100 MB private ID3v2 frame (the
// library once took 42 s and 540 MB over it). The quit is answered: the play ends, in less than
// the same machine's plain play of a clip takes from its quit and two seconds more (the earlier
// player waited 5 to 80 s), with its files written and no line after the quit run; the ID3
// file's open takes less than four times the file and 64 MB more than the plain play. (The
// tables' memory is the sanitizer's: the freed blocks it holds back.)
#include "core/program/PlayerProcess.h"
#include "platform/movie/MovieEncoder.h"
#include "support/HostileMediaFiles.h"

#include <gtest/gtest.h>

#include <limits.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

double MonotonicSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Whether the process holds a file whose path ends with the name open.
bool HoldsOpen(pid_t pid, const std::string& name)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(entry.path().c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<std::size_t>(n)).ends_with("/" + name))
            return true;
    }
    return false;
}

struct CHostileEnd {
    int status = -1;
    bool opened = false;       // the quit went while the file was open
    double seconds = 0;        // from the quit to the end
    long peakKiB = 0;
    std::string settings;
    std::string output;
};

// Plays the game "T" whose start script is the script, with the file's bytes in its folder, and
// sends SIGTERM once the player holds the file open (or five seconds after the start, when it
// never is seen open).
CHostileEnd PlayAndQuitDuringOpen(const std::string& script, const std::string& file, const std::string& bytes)
{
    CTempFolder folder;
    std::filesystem::create_directory(folder.Host("game"));
    folder.Write("game/Game.qls", "$GSS = \"T\\Start.qsn\"\r\n");
    folder.Write("game/Start.qsn", script);
    folder.Write("game/" + file, bytes);
    CHostileEnd end;
    const pid_t pid = StartHeadless(folder, "T");
    if (pid <= 0)
        return end;
    const double started = MonotonicSeconds();
    while (!(end.opened = HoldsOpen(pid, file)) && MonotonicSeconds() - started < 5.0)
        ::usleep(2000);
    const CSignalledEnd ended = EndBySignal(pid, SIGTERM, 60);
    end.seconds = ended.seconds;
    end.status = ended.status;
    end.peakKiB = ended.peakKiB;
    end.settings = folder.Read("T.INI");
    end.output = folder.Read("output.txt");
    return end;
}

std::string HostileClip(const char* name)
{
    CTempFolder scratch;
    MovieClipShape shape;
    shape.frames = 5;
    shape.toneHz = 440;
    if (!WriteMovieClip(scratch.Host(name), shape, [](int, std::uint32_t* pixels) {
            std::fill(pixels, pixels + 160 * 120, 0xFF406080u);
        }))
        return {};
    return scratch.Read(name);
}

std::string ToneMp3()
{
    const std::filesystem::path tests = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    std::ifstream in(tests / "platform/codec/fixtures/tone.mp3", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(MediaHostileQuitTest, AQuitSignalWhileTheMediaLibraryIsBusyOpeningAMovieEndsThePlay)
{
    const std::string clip = HostileClip("clip.ts");
    const std::string mp3 = ToneMp3();
    ASSERT_FALSE(clip.empty());
    ASSERT_FALSE(mp3.empty());
    // The same game with the plain clip: its movie plays, then the script waits.
    const CHostileEnd plain = PlayAndQuitDuringOpen("@MVP \"T\\Clip.ts\", 0, 1\r\n@CWT 60000\r\n@CED\r\n", "Clip.ts", clip);
    ASSERT_EQ(plain.status, 0) << plain.output;
    const struct {
        const char* what;
        const char* script;
        const char* file;
        std::string bytes;
        bool memoryBounded;  // the file's own bound: four times the file and 64 MB
    } cases[] = {
        // A movie's next line runs in the frame after its open.
        {"a transport stream of 129,536 programs", "@MVP \"T\\Pat.ts\", 0, 1\r\n@FWN \"went\", 1\r\n@CWT 60000\r\n@CED\r\n",
         "Pat.ts", hostile_media::TransportStreamOfManyPrograms(clip), false},
        // The open's step over the tag is quick now: the quit may come once the script waits.
        {"an MP3 behind a private ID3v2 frame of 100 MB", "@MVP \"T\\Tag.mp3\", 0, 1\r\n@CWT 60000\r\n@FWN \"went\", 1\r\n@CED\r\n",
         "Tag.mp3", hostile_media::Mp3WithPrivateFrame(mp3, 100u << 20), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CHostileEnd ended = PlayAndQuitDuringOpen(c.script, c.file, c.bytes);
        EXPECT_EQ(ended.status, 0) << ended.output;
        EXPECT_EQ(ended.output, "");
        EXPECT_LT(ended.seconds, plain.seconds + 2.0) << "the plain play ended " << plain.seconds << " s after its quit";
        EXPECT_NE(ended.settings.find("System.ScreenMode=0\r\n"), std::string::npos) << ended.settings;
        EXPECT_EQ(ended.settings.find("Game.went=1\r\n"), std::string::npos) << ended.settings;
        const long boundKiB = plain.peakKiB + static_cast<long>(4 * c.bytes.size() / 1024) + 64 * 1024;
        if (c.memoryBounded) {
            EXPECT_LT(ended.peakKiB, boundKiB) << "plain play: " << plain.peakKiB << " KiB";
        } else {
            EXPECT_TRUE(ended.opened) << "the quit went before the open";
        }
    }
}

}  // namespace
