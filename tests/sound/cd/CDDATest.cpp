// CD-audio tracks on a fake disc: the table of contents, track ranges, the rejected track
// numbers, track times, looping by the end notice, and a machine without a drive.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/log/ErrorLog.h"
#include "sound/cd/CDDA.h"
#include "support/BodyApp.h"
#include "support/FakeCdDisc.h"

namespace {

// Three tracks: 00:02, 04:10 and 09:00; the disc ends at 12:30.
void ThreeTracks(FakeCdDiscState& disc)
{
    // Each track ends where the next begins: 0:02 + 4:08 = 4:10 and 4:10 + 4:50 = 9:00. The last
    // one runs 9:00 + 3:30 to the disc end at 12:30.
    disc.starts = {Msf(0, 2), Msf(4, 10), Msf(9, 0)};
    disc.lengths = {Msf(4, 8), Msf(4, 50), Msf(3, 30)};
    disc.discLength = Msf(12, 30);
}

TEST(CDDATest, TracksPlayToTheNextTrackOrTheEndOfTheDisc)
{
    FakeCdDisc disc;
    ThreeTracks(disc.State());
    CCDDA cd;
    ASSERT_EQ(cd.Open("E"), 0);
    // Open hands the drive name to the fake disc unchanged.
    EXPECT_EQ(disc.State().opened, std::vector<std::string>{"E"});
    ASSERT_EQ(cd.Play(1), 0);
    ASSERT_EQ(cd.PlayRange(1, 2), 0);
    ASSERT_EQ(cd.Play(3), 0);
    EXPECT_TRUE(cd.IsPlaying());
    // Each play runs from its first track's start to the start of the track after its last one.
    // Play(3) ends the disc, so its end is recorded as -1.
    const std::vector<std::pair<int, int>> plays = {{Msf(0, 2), Msf(4, 10)}, {Msf(0, 2), Msf(9, 0)}, {Msf(9, 0), -1}};
    EXPECT_EQ(disc.State().plays, plays);
    EXPECT_EQ(cd.Stop(), 0);
    // A second Stop, with nothing playing, returns 2 rather than 0.
    EXPECT_EQ(cd.Stop(), 2);
    EXPECT_FALSE(cd.IsPlaying());
}

TEST(CDDATest, TrackNumbersOffTheDiscAreRefused)
{
    FakeCdDisc disc;
    ThreeTracks(disc.State());
    CCDDA cd;
    // Each pair has a track of 0 or below, or beyond the three tracks. Each one returns 2, logs
    // the same line and leaves the plays list empty.
    for (const auto& [from, to] : {std::pair{4, 4}, {0, 1}, {-3, 2}, {1, 100}, {2, 4}}) {
        EXPECT_EQ(cd.PlayRange(from, to), 2) << from << " " << to;
        EXPECT_EQ(g_ErrorLog.GetLastMessage(), "CCDDA::Playで再生トラックが最大トラック数を超えています");
    }
    EXPECT_TRUE(disc.State().plays.empty());
    EXPECT_TRUE(cd.IsOpen());   // the first Play opened it

    int position = 0;
    // Track 2 starts at 4:10, and 4:10 plus 1:05 gives 5:15.
    EXPECT_EQ(cd.TrackTimeToPosition(2, 0, 1, 5, position), 0);
    EXPECT_EQ(position, Msf(5, 15));
    EXPECT_EQ(cd.TrackTimeToPosition(0, 0, 0, 1, position), -1);
    EXPECT_EQ(cd.TrackTimeToPosition(4, 0, 0, 1, position), -1);
    // Track 3 is 3:30 long, so 3:31 is refused.
    EXPECT_EQ(cd.TrackTimeToPosition(3, 0, 3, 31, position), -1);   // beyond its length
    int track = 0, hours = 0, minutes = 0, seconds = 0, rest = -1;
    EXPECT_EQ(cd.PositionToTrackTime(Msf(5, 15), track, hours, minutes, seconds, rest), 0);
    // The reverse reports track 2 with 5:15, the disc position, not the 1:05 into the track that
    // produced it.
    EXPECT_EQ(std::vector<int>({track, hours, minutes, seconds, rest}), std::vector<int>({2, 0, 5, 15, 0}));
}

TEST(CDDATest, ADriveReportingMoreThan99TracksIsReadAs99)
{
    FakeCdDisc disc;
    for (int i = 0; i < 120; ++i) {
        // Tracks start every 30 seconds, so 120 of them span the hour.
        disc.State().starts.push_back(Msf(i / 2, (i % 2) * 30));
        disc.State().lengths.push_back(Msf(0, 30));
    }
    disc.State().discLength = Msf(60, 0);
    CCDDA cd;
    ASSERT_EQ(cd.Open(""), 0);
    EXPECT_EQ(cd.Play(99), 0);
    // Track 99 (index 98) is treated as the last track and plays to the disc end. Play(100) is
    // refused with 2.
    EXPECT_EQ(disc.State().plays.back(), std::make_pair(disc.State().starts[98], -1));
    EXPECT_EQ(cd.Play(100), 2);
}

TEST(CDDATest, FailuresLeaveItClosed)
{
    {
        CCDDA cd;   // the machines here have no drive
        EXPECT_FALSE(HasCdDrive());
        // Each call fails with 1 and its own log line. Play first tries to Open, and Stop and
        // PlayDW refuse because nothing is open.
        EXPECT_EQ(cd.Open(""), 1);
        EXPECT_EQ(g_ErrorLog.GetLastMessage(), "CCDDA::OpenでMCI_OPENに失敗");
        EXPECT_EQ(cd.Play(1), 1);
        EXPECT_EQ(g_ErrorLog.GetLastMessage(), "CCDDA::Playで、Openに失敗。");
        EXPECT_EQ(cd.Stop(), 1);
        EXPECT_EQ(g_ErrorLog.GetLastMessage(), "CCDDA::Stopが、Openされていないのに呼び出されました");
        EXPECT_EQ(cd.PlayDW(1, 2, false), 1);
        int position = 0;
        EXPECT_EQ(cd.TrackTimeToPosition(1, 0, 0, 0, position), -1);
    }
    FakeCdDisc disc;
    // A failed track count makes Open return 2 and leaves it closed.
    disc.State().failTrackCount = true;
    CCDDA cd;
    EXPECT_EQ(cd.Open(""), 2);
    EXPECT_FALSE(cd.IsOpen());
}

TEST(CDDATest, TheEndNoticeLoopsTheStretchOrStops)
{
    FakeCdDisc disc;
    ThreeTracks(disc.State());
    // The body runs inside the app so that the end notice reaches it through PumpMessage.
    CBodyApp app([&](CBodyApp& self) {
        CCDDA cd;
        cd.SetLoop(true);
        ASSERT_EQ(cd.Play(2), 0);
        // FinishPlaying posts the end notice, and pumping delivers it. With loop on, the same
        // stretch, 4:10 to 9:00, is played again.
        disc.FinishPlaying();
        self.PumpMessage();
        ASSERT_EQ(disc.State().plays.size(), 2u);
        EXPECT_EQ(disc.State().plays[1], std::make_pair(Msf(4, 10), Msf(9, 0)));
        EXPECT_TRUE(cd.IsPlaying());

        // With loop off, the next notice stops playback and starts no new play.
        cd.SetLoop(false);
        disc.FinishPlaying();
        self.PumpMessage();
        EXPECT_FALSE(cd.IsPlaying());
        EXPECT_EQ(disc.State().plays.size(), 2u);
        self.Close();
    });
    EXPECT_EQ(app.Run(), 0);
}

}  // namespace
