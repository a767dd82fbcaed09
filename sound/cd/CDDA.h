#pragma once
// CD-audio tracks of one drive (platform/cdaudio). Positions and lengths are minute/second/
// frame values: minutes in the low byte, seconds in the next, frames in the third; their
// seconds are minutes x 60 + seconds. The end of what plays reaches this object as a window
// message (it is a hook of the main window): a looping stretch starts again, any other stops.
// Tracks count from 1; a disc holds at most 99. Primary thread.
#include <memory>
#include <string>

#include "foundation/window/WindowHook.h"
#include "sound/common/PlayEndNotice.h"

class CdDrive;

class CCDDA : public IWindowHook {
public:
    static constexpr int kMaxTracks = 99;

    CCDDA();
    ~CCDDA() override;
    CCDDA(const CCDDA&) = delete;
    CCDDA& operator=(const CCDDA&) = delete;

    // Opens the drive named by the first letter of drive (empty: the first one) and reads
    // the table of contents: 0; 1 no drive; 2 to 5 the table could not be read (logged).
    int Open(const std::string& drive);
    // 0.
    int Close();
    int Play(int track) { return PlayRange(track, track); }
    // From the start of track from to the start of track to + 1 (the end of the disc for the
    // last track): 0; 1 the drive does not open; 2 a track outside the disc; 3 no play.
    int PlayRange(int from, int to);
    // From position from to position to (-1: the end of the disc); keep: the stored range
    // keeps its start. 0; 1 not open; 2 no play.
    int PlayDW(int from, int to, bool keep);
    // 0; 1 not open; 2 not playing.
    int Stop();
    bool IsPlaying() const { return m_Playing; }
    void SetLoop(bool loop) { m_Loop = loop; }
    bool IsOpen() const { return m_Open; }

    std::int32_t OnMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t lParam) override;
    // The track holding position, and the position's own hours, minutes and seconds
    // (rest 0): 0; -1 when not open.
    virtual int PositionToTrackTime(int position, int& track, int& hours, int& minutes, int& seconds, int& rest);
    // The position of a time into a track: 0; -1 when not open, for a track outside the disc,
    // or a time beyond the track's length.
    virtual int TrackTimeToPosition(int track, int hours, int minutes, int seconds, int& position);

private:
    // Logs text, closes, and gives result.
    int FailOpen(const char* text, int result);

    int m_TrackCount = 0;
    int m_Lengths[kMaxTracks + 1] = {};   // 0: the whole disc
    int m_Starts[kMaxTracks + 1] = {};
    std::unique_ptr<CdDrive> m_Drive;
    CPlayEndNotice m_Notice;
    bool m_Open = false;
    bool m_Loop = false;
    bool m_Playing = false;
    int m_RangeStart = 0;
    int m_RangeEnd = -1;   // -1: the end of the disc
    std::string m_DriveName;
};

// The seconds of a minute/second/frame value.
int CdSeconds(int position);
