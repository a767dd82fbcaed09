#pragma once
// A CD-audio drive: the disc's table of contents and playing a stretch of it. Positions and
// lengths are minute/second/frame values packed as minutes | seconds << 8 | frames << 16.
//
// The machines this runs on have no drive, so the system opener finds none and the game
// plays its "Track/" files instead; tests serve a disc of their own through SetCdDriveOpener.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CdDrive {
public:
    virtual ~CdDrive() = default;

    // False when the drive cannot tell (no disc).
    virtual bool GetTrackCount(int& count) = 0;
    virtual bool GetDiscLength(int& length) = 0;
    // Tracks count from 1.
    virtual bool GetTrackStart(int track, int& position) = 0;
    virtual bool GetTrackLength(int track, int& length) = 0;
    // Plays from position from up to position to (-1: the end of the disc); onEnd runs once,
    // on any thread, when that stretch has played out. A new Play or Stop drops the callback.
    virtual bool Play(int from, int to, std::function<void()> onEnd) = 0;
    virtual bool Stop() = 0;
};

// Opens the drive named by the first letter of drive (empty: the first drive); null when
// there is none.
using CdDriveOpener = std::function<std::unique_ptr<CdDrive>(const std::string& drive)>;

// True when a drive can be opened at all.
bool HasCdDrive();
std::unique_ptr<CdDrive> OpenCdDrive(const std::string& drive);
// Replaces the system opener (tests); an empty opener puts the system's back. Returns the
// previous one (empty for the system's).
CdDriveOpener SetCdDriveOpener(CdDriveOpener opener);

// The lower-case letters by which the CD drives are named, in order ('a' to 'z'); none on these
// machines. Tests list drives of their own through SetCdDriveLister.
using CdDriveLister = std::function<std::vector<char>()>;
std::vector<char> ListCdDrives();
// Replaces the system lister; an empty one puts the system's back. Returns the previous one.
CdDriveLister SetCdDriveLister(CdDriveLister lister);
