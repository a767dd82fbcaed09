/*
 * Plays one CD drive's audio tracks. Open reads each track's start and length into tables indexed
 * by track, and each play arms an end notice and stores its stretch. OnMessage, as a main-window
 * hook, either replays that stretch when looping or stops. Stop and Close disarm the notice, so an
 * end that arrives later is dropped.
 */
#include "sound/cd/CDDA.h"

#include <algorithm>

#include "foundation/app/WinMain.h"
#include "foundation/log/ErrorLog.h"
#include "platform/cdaudio/CdDrive.h"

int CdSeconds(int position)
{
    // Frames in the third byte are dropped: 0x0A0203 gives 3 x 60 + 2 = 182 seconds.
    return (position & 0xFF) * 60 + ((position >> 8) & 0xFF);
}

CCDDA::CCDDA()
{
    // The end-of-play notices arrive as main-window messages, so the hook is needed for looping
    // and for clearing m_Playing.
    AddWindowHook(this);
}

CCDDA::~CCDDA()
{
    if (m_Open)
        Close();
    RemoveWindowHook(this);
}

int CCDDA::FailOpen(const char* text, int result)
{
    g_ErrorLog.Write(text);
    Close();
    return result;
}

int CCDDA::Open(const std::string& drive)
{
    m_DriveName = drive;
    // A first open that fails is tried once more; reopening a drive that is already open is not
    // retried.
    bool retry = true;
    if (m_Open) {
        Close();
        retry = false;
    }
    m_Drive = OpenCdDrive(drive);
    if (!m_Drive && retry) {
        Close();
        m_Drive = OpenCdDrive(drive);
    }
    if (!m_Drive) {
        g_ErrorLog.Write("CCDDA::OpenでMCI_OPENに失敗");
        return 1;
    }
    // This is set before the table is read, so that FailOpen's Close really releases the drive.
    m_Open = true;
    if (!m_Drive->GetTrackCount(m_TrackCount))
        return FailOpen("CCDDA::OpenでMCI_STATUS_ITEM(MCI_STATUS_NUMBER_OF_TRACKS)に失敗", 2);
    // The tables hold 99 tracks, the most a disc has.
    m_TrackCount = std::clamp(m_TrackCount, 0, kMaxTracks);
    if (!m_Drive->GetDiscLength(m_Lengths[0]))
        return FailOpen("CCDDA::OpenでMCI_STATUS_ITEM(MCI_STATUS_LENGTH)に失敗", 3);
    for (int i = 1; i <= m_TrackCount; ++i) {
        if (!m_Drive->GetTrackStart(i, m_Starts[i]))
            return FailOpen("CCDDA::OpenでMCI_STATUS(MCI_STATUS_POSITION)に失敗", 4);
        if (!m_Drive->GetTrackLength(i, m_Lengths[i]))
            return FailOpen("CCDDA::OpenでMCI_STATUS(MCI_STATUS_LENGTH)に失敗", 5);
    }
    return 0;
}

int CCDDA::Close()
{
    if (!m_Open)
        return 0;
    if (m_Playing)
        Stop();
    m_Drive.reset();
    m_Notice.Disarm();
    m_Open = false;
    return 0;
}

int CCDDA::PlayRange(int from, int to)
{
    // A closed drive is opened again with the name last given to Open.
    if (!m_Open && Open(m_DriveName) != 0) {
        g_ErrorLog.Write("CCDDA::Playで、Openに失敗。");
        return 1;
    }
    if (from < 1 || to < 1 || from > m_TrackCount || to > m_TrackCount) {
        g_ErrorLog.Write("CCDDA::Playで再生トラックが最大トラック数を超えています");
        return 2;
    }
    const int start = m_Starts[from];
    // With 10 tracks, PlayRange(3, 5) ends at the start of track 6; when from or to is track 10,
    // the play runs to the disc's end (-1).
    const int end = from < m_TrackCount && to < m_TrackCount ? m_Starts[to + 1] : -1;
    // Arming takes a new tag, so the end notice of any earlier play no longer matches.
    if (!m_Drive->Play(start, end, m_Notice.Arm())) {
        g_ErrorLog.Write("CCDDA::PlayでMCI_PLAYに失敗");
        return 3;
    }
    m_RangeStart = start;
    m_RangeEnd = end;
    m_Playing = true;
    return 0;
}

int CCDDA::PlayDW(int from, int to, bool keep)
{
    if (!m_Open || !m_Drive) {
        g_ErrorLog.Write("CCDDA::PlayDWが、Openされていないのに呼び出されました");
        return 1;
    }
    // An empty stretch plays nothing and leaves the stored range and m_Playing as they were.
    if (from == to)
        return 0;
    if (!m_Drive->Play(from, to, m_Notice.Arm())) {
        g_ErrorLog.Write("CCDDA::PlayDWでMCI_PLAYに失敗");
        return 2;
    }
    if (!keep)
        m_RangeStart = from;
    m_RangeEnd = to;
    m_Playing = true;
    return 0;
}

int CCDDA::Stop()
{
    if (!m_Open) {
        g_ErrorLog.Write("CCDDA::Stopが、Openされていないのに呼び出されました");
        return 1;
    }
    if (!m_Playing)
        return 2;
    m_Playing = false;
    m_Notice.Disarm();
    if (!m_Drive)
        return 1;
    m_Drive->Stop();
    return 0;
}

std::int32_t CCDDA::OnMessage(WindowHandle, std::uint32_t message, std::uintptr_t, std::intptr_t lParam)
{
    if (!m_Notice.Matches(message, lParam))
        return 0;
    m_Notice.Disarm();
    // Looping replays the stored range with keep set, so its start stays as the last PlayRange or
    // PlayDW set it.
    if (m_Loop)
        PlayDW(m_RangeStart, m_RangeEnd, true);
    else
        Stop();
    // Any other message gives 0; the notice that was handled gives 1.
    return 1;
}

int CCDDA::PositionToTrackTime(int position, int& track, int& hours, int& minutes, int& seconds, int& rest)
{
    if (!m_Open)
        return -1;
    const int at = CdSeconds(position);
    track = 0;
    // The track is the last one whose start is not after the position, and 0 before track 1.
    for (int i = 1; i <= m_TrackCount; ++i)
        if (CdSeconds(m_Starts[i]) <= at)
            track = i;
    const int positionMinutes = position & 0xFF;
    // A minute byte of 75 gives 1 hour 15 minutes; the frames are not used.
    hours = positionMinutes / 60;
    minutes = positionMinutes % 60;
    seconds = (position >> 8) & 0xFF;
    rest = 0;
    return 0;
}

int CCDDA::TrackTimeToPosition(int track, int hours, int minutes, int seconds, int& position)
{
    if (!m_Open || track < 1 || track > m_TrackCount)
        return -1;
    const long long t = hours * 3600LL + minutes * 60LL + seconds;
    if (t < 0 || t > CdSeconds(m_Lengths[track]))
        return -1;
    const long long total = CdSeconds(m_Starts[track]) + t;
    // A track starting at 2:30 with a time of 0:1:10 gives 220 seconds: minutes 3, seconds 40,
    // frames 0, so 0x2803.
    position = static_cast<int>((total / 60) | (total % 60) << 8);
    return 0;
}
