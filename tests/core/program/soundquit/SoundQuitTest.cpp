// A quit while music is opened, scanned or first read: an MP3 from a slow disk (the media reader
// reads it first; the codec reader scans it whole where the media reader cannot) and a chained
// Ogg Vorbis file of hundreds or thousands of links. Each way a quit is asked ends the play at
// once with its files written, and no reader reads the file after it; meanwhile the window
// answers. The window's ways run in process, the disk slowed on a fake clock; the signals go to
// the player as a child process, its disk slowed for real by a preloaded library
// (tests/support/SlowDisk.c). Before, the MP3 was read and scanned whole after a quit (30 s
// here), and libvorbisfile's open of the chain, which kept every link's setup, ran to its end.
#include "core/program/InProcessGame.h"
#include "core/program/PlayerProcess.h"
#include "foundation/log/ErrorLog.h"
#include "platform/clock/FakeClock.h"
#include "platform/codec/MediaInput.h"
#include "platform/dialog/MessageBox.h"
#include "platform/runtime/ThreadEndCheck.h"
#include "sound/sources/SoundFileSource.h"
#include "support/OggVorbisMaker.h"
#include "support/SilentMp3.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

// The in-process player's disk: each read of the MP3 by the MP3 source takes a fifth of a second
// of the fake clock (on any thread); the media reader's reads take as long, or fail as a disk
// error does, so that the codec reader opens and scans the file.
class CSlowMp3Disk {
public:
    CSlowMp3Disk(FakeClock& clock, bool mediaFails)
    {
        SetSoundFileReadHook([this, &clock] {
            clock.Advance(200);
            ++m_Mp3Reads;
            if (m_OnMp3Read)
                m_OnMp3Read();
        });
        SetMediaReadHook([this, &clock, mediaFails](std::size_t) {
            ++m_MediaReads;
            if (mediaFails)
                return false;
            clock.Advance(200);
            if (m_OnMediaRead)
                m_OnMediaRead();
            return true;
        });
    }
    ~CSlowMp3Disk()
    {
        SetSoundFileReadHook({});
        SetMediaReadHook({});
    }
    CSlowMp3Disk(const CSlowMp3Disk&) = delete;
    CSlowMp3Disk& operator=(const CSlowMp3Disk&) = delete;

    std::function<void()> m_OnMp3Read;
    std::function<void()> m_OnMediaRead;
    std::atomic<int> m_Mp3Reads {0};
    std::atomic<int> m_MediaReads {0};
};

// Counts the pump turns, and notes the game window for work on other threads.
class CPumpTurns : public CIdleHandler {
public:
    void OnIdle() override
    {
        m_Window = GetMainWindowHandle();
        ++m_Turns;
    }
    std::atomic<int> m_Turns {0};
    std::atomic<WindowHandle> m_Window {nullptr};
};

// 2 MB of MP3: the codec reader's scan reads it in 32 pieces, six seconds of this disk.
std::string SlowMp3()
{
    return SilentMp3(5000);
}

void ExpectThePlayEndedWithItsFiles(const CTempFolder& folder)
{
    const std::string settings = folder.Read("Slow.INI");
    EXPECT_NE(settings.find("System.ScreenMode=0\r\n"), std::string::npos) << settings;
    EXPECT_TRUE(std::filesystem::exists(folder.Host("Slow.IPL")));
}

TEST(SoundQuitTest, EachWayOfQuittingWhileMusicOpensOrIsScannedFromASlowDiskEndsThePlayAtOnce)
{
    const struct {
        const char* what;
        bool mediaFails;
        int mp3ReadsAfterTheQuit;
    } cases[] = {
        // The quit comes at the media reader's first read: its open stops, and no other kind
        // (the codec reader would scan the whole file) is tried.
        {"while the media reader opens it", false, 0},
        // The media reader cannot read it, and the quit comes at the codec reader's first read:
        // its open's second read and the scan's first piece come before the scan's first look.
        {"while the codec reader opens and scans it", true, 2},
    };
    MessageBoxResponder old = SetMessageBoxResponder([](const CMessageBoxRequest&) { return kAnswerYes; });
    for (const auto& c : cases) {
        for (const auto& way : kWindowQuitWays) {
            SCOPED_TRACE(std::string(c.what) + ", " + way.name);
            CTempFolder folder;
            CInProcessGame game(folder, "Slow", "@SMD \"Slow\\Long.mp3\"\r\n@CWT 60000\r\n@CED\r\n");
            folder.Write("Slow/Long.mp3", SlowMp3());
            FakeClock clock;
            ScopedClock useClock(clock);
            CPumpTurns turns;
            CSlowMp3Disk disk(clock, c.mediaFails);
            std::atomic<int> askedAfterTurn = -1;
            std::atomic<int> mp3ReadsAtTheQuit = -1;
            const auto quit = [&] {
                if (askedAfterTurn >= 0)
                    return;
                askedAfterTurn = turns.m_Turns.load();
                mp3ReadsAtTheQuit = disk.m_Mp3Reads.load();
                CQuitter::Ask(way.way, turns.m_Window);
            };
            if (c.mediaFails)
                disk.m_OnMp3Read = [&] {
                    if (disk.m_MediaReads > 0)
                        quit();
                };
            else
                // The media reader reads on a thread of its own: its read holds on, as a slow
                // disk's would, until the game's look has told it to stop.
                disk.m_OnMediaRead = [&] {
                    quit();
                    for (int i = 0; i < 10000 && !IsThreadEndAsked(); ++i)
                        ::usleep(1000);
                };
            turns.Start();
            RunPlayer();
            turns.Stop();
            ASSERT_GE(askedAfterTurn, 0) << "the music was never read";
            EXPECT_EQ(disk.m_Mp3Reads - mp3ReadsAtTheQuit, c.mp3ReadsAfterTheQuit);
            EXPECT_NE(g_ErrorLog.GetLastMessage().find("CPCMReaderFactory::CreateReader Openできない"), std::string::npos)
                << g_ErrorLog.GetLastMessage();
            // The loop ended at the turn after that frame, with the player's files written.
            EXPECT_EQ(turns.m_Turns, askedAfterTurn + 1);
            ExpectThePlayEndedWithItsFiles(folder);
        }
    }
    SetMessageBoxResponder(old);
}

TEST(SoundQuitTest, TheWindowAnswersWhileMusicIsScannedAndANoLetsItPlay)
{
    // The close box during the codec reader's scan: its question is served at the scan's first
    // look, answered No, and the scan goes on; the music opens and the script goes on.
    CTempFolder folder;
    CInProcessGame game(folder, "Slow", "@SMD \"Slow\\Long.mp3\"\r\n@FWN \"went\", 1\r\n@CED\r\n");
    folder.Write("Slow/Long.mp3", SlowMp3());
    FakeClock clock;
    ScopedClock useClock(clock);
    CSlowMp3Disk disk(clock, true);
    int readsAtTheClose = -1;
    int readsAtTheAnswer = -1;
    int answers = 0;
    disk.m_OnMp3Read = [&] {
        if (disk.m_MediaReads > 0 && readsAtTheClose < 0) {
            readsAtTheClose = disk.m_Mp3Reads;
            CQuitter::Ask(CQuitter::Way::CloseBox);
        }
    };
    MessageBoxResponder old = SetMessageBoxResponder([&](const CMessageBoxRequest&) {
        ++answers;
        readsAtTheAnswer = disk.m_Mp3Reads;
        return kAnswerNo;
    });
    g_ErrorLog.Write("before the play");
    RunPlayer();
    SetMessageBoxResponder(old);
    ASSERT_GE(readsAtTheClose, 0) << "the music was never read";
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(readsAtTheAnswer, readsAtTheClose + 2);
    // The scan went on through the file's 32 pieces (and once more when the music started).
    EXPECT_GT(disk.m_Mp3Reads, readsAtTheAnswer + 30);
    EXPECT_EQ(g_ErrorLog.GetLastMessage().find("Openできない"), std::string::npos) << g_ErrorLog.GetLastMessage();
    const std::string settings = folder.Read("Slow.INI");
    EXPECT_NE(settings.find("Game.went=1\r\n"), std::string::npos) << settings;
}

double Seconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// How long a quit may take to end the play, with room for a sanitized build on busy cores.
constexpr int kSoundQuitAnswerSeconds = 5;

struct CSlowPlay {
    bool quitSent = false;
    std::optional<int> status;  // none when the play had not ended within the bound
    long peakKiB = 0;           // the play's peak resident memory
    int readsAtTheQuit = 0;
    int reads = 0;              // of the music, at the end
    std::string settings;
    std::string output;
};

// Plays the game "T" whose music is file (held in bytes) from a slow disk: each read of a file
// of a megabyte or more waits delayMs first and is counted. The signal goes once quitWhen says
// so (given the reads so far and the seconds since the first), and the play has the bound to
// end; a play that has not ended then is killed.
CSlowPlay PlayFromASlowDisk(const std::string& file, const std::string& bytes, int delayMs, int signal,
                            const std::function<bool(int reads, double sinceFirst)>& quitWhen)
{
    CTempFolder folder;
    std::filesystem::create_directory(folder.Host("game"));
    folder.Write("game/Game.qls", "$GSS = \"T\\Start.qsn\"\r\n");
    folder.Write("game/Start.qsn", "@SMD \"T\\" + file + "\"\r\n@CWT 600000\r\n@CED\r\n");
    folder.Write("game/" + file, bytes);
    const std::string log = folder.Host("reads");
    const auto reads = [&] {
        std::error_code error;
        const auto size = std::filesystem::file_size(log, error);
        return error ? 0 : static_cast<int>(size);
    };
    CPlayerRun run;
    run.output = folder.Host("output.txt");
    run.environment["SDL_VIDEODRIVER"] = "dummy";
    run.environment["SDL_AUDIODRIVER"] = "dummy";
    run.environment["LD_PRELOAD"] = QLS_TEST_SLOW_DISK;
    run.environment["QLS_SLOW_DISK_MS"] = std::to_string(delayMs);
    run.environment["QLS_SLOW_DISK_FROM"] = std::to_string(1 << 20);
    run.environment["QLS_SLOW_DISK_LOG"] = log;
    // No quarantine of freed blocks: the peak is what the play held.
    run.environment["ASAN_OPTIONS"] = "verify_asan_link_order=0:detect_leaks=0:quarantine_size_mb=0";
    CSlowPlay played;
    const pid_t pid = StartPlayer(MakePlayFolder(folder, folder.Host("game"), "T"), folder.Host(), run);
    if (pid <= 0)
        return played;
    double firstRead = 0;
    for (const double start = Seconds(); Seconds() - start < 60;) {
        const int now = reads();
        if (now > 0 && firstRead == 0)
            firstRead = Seconds();
        if (now > 0 && quitWhen(now, Seconds() - firstRead)) {
            played.quitSent = true;
            break;
        }
        ::usleep(2000);
    }
    played.readsAtTheQuit = reads();
    ::kill(pid, signal);
    rusage usage {};
    played.status = WaitChild(pid, kSoundQuitAnswerSeconds, &usage);
    played.peakKiB = usage.ru_maxrss;
    played.reads = reads();
    played.settings = folder.Read("T.INI");
    played.output = folder.Read("output.txt");
    return played;
}

void ExpectAnAnsweredQuit(const CSlowPlay& played)
{
    ASSERT_TRUE(played.quitSent) << "the music was never read\n" << played.output;
    ASSERT_TRUE(played.status.has_value()) << "still playing " << kSoundQuitAnswerSeconds << " s after the quit\n" << played.output;
    EXPECT_TRUE(WIFEXITED(*played.status) && WEXITSTATUS(*played.status) == 0) << played.output;
    EXPECT_NE(played.settings.find("System.ScreenMode=0\r\n"), std::string::npos) << played.settings;
}

TEST(SoundQuitTest, AQuitSignalWhileAnMp3IsReadFromASlowDiskEndsThePlayAtOnce)
{
    // 4 MB of MP3, each read a fifth of a second; the signal comes with the first read of it.
    // Before, the codec reader then read and scanned the whole file, twice (30 s here, 80 s for
    // 12 MB).
    const std::string mp3 = SilentMp3(10000);
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        const CSlowPlay played = PlayFromASlowDisk("Long.mp3", mp3, 200, signal, [](int, double) { return true; });
        ExpectAnAnsweredQuit(played);
        // The read under way when the signal came, and none after it.
        EXPECT_LE(played.reads, played.readsAtTheQuit + 1);
    }
}

TEST(SoundQuitTest, AQuitSignalWhileAChainedOggIsOpenedOrFirstReadEndsThePlayAtOnce)
{
    // 400 links (1 MB) open at once, but the first buffer of the looping music goes through
    // 28,000 of them, each with a new decoder (18 s of this build): the signal comes once the
    // open (the load's, whose reader the play plays) has read the file, and finds the fill.
    const std::string small = ManyLinkOggChain(400);
    const CSlowPlay filling = PlayFromASlowDisk("Chain.ogg", small, 1, SIGTERM,
                                                [](int reads, double since) { return reads >= 1 && since > 1.5; });
    {
        SCOPED_TRACE("while its first buffer fills");
        ExpectAnAnsweredQuit(filling);
    }
    // 12,000 links (32 MB): the signal comes just after the file was read, and finds the open
    // counting the links. libvorbisfile's own open could not be stopped and kept every link's
    // setup, 8 times the file; this open holds the file's image and a decoder at a time.
    const std::string large = ManyLinkOggChain(12000);
    const CSlowPlay counting = PlayFromASlowDisk("Chain.ogg", large, 1, SIGTERM,
                                                 [](int, double since) { return since > 0.3; });
    SCOPED_TRACE("while its links are counted");
    ExpectAnAnsweredQuit(counting);
    const long boundKiB = filling.peakKiB + static_cast<long>(2 * (large.size() - small.size()) / 1024) + 32 * 1024;
    EXPECT_LT(counting.peakKiB, boundKiB) << "the play with the small chain: " << filling.peakKiB << " KiB";
}

}  // namespace
