/*
 * Plays background music from CD tracks, streamed files or MIDI in two stages. Prepare picks a
 * mode for a name and opens it into the ready slot (m_ChannelReady, the CD, or the single MIDI
 * player). Play then moves the ready mode and name into the current ones and starts it. Stop,
 * FadeOut, IsFading and IsPlaying dispatch on m_Mode: stream fades go to the volume fader, CD and
 * MIDI fades to the line fader on their mixer lines. Update stops music whose fade has finished
 * and reports the playing state to m_Wait.
 */
#include "sound/players/BgmPlayer.h"

#include <algorithm>
#include <utility>

#include "foundation/paths/FilePaths.h"
#include "foundation/serialize/QSerialize.h"
#include "foundation/services/UserSettings.h"
#include "platform/audio/MixerLines.h"
#include "platform/cdaudio/CdDrive.h"
#include "sound/players/LoopFile.h"
#include "sound/players/TrackNames.h"

// Two channels let the next stream open while the current one plays; Play swaps them.
QBgmPlayer::QBgmPlayer()
    : m_Channel(std::make_unique<CSoundChannel>()), m_ChannelReady(std::make_unique<CSoundChannel>())
{
    // The fader always has a target: without one it would set every static sound.
    m_Fader.SetTarget(m_Channel.get());
    m_Fader.SetBaseVolume(MaxVolume());
}

QBgmPlayer::~QBgmPlayer()
{
    Stop();
    m_CD.Close();
}

int QBgmPlayer::MaxVolume()
{
    const QUserSettings* settings = GetUserSettings();
    // Clamped to -10000 ... 0; with no settings the music plays at 0.
    return settings ? std::clamp(settings->MusicMaxVolume, -10000, 0) : 0;
}

bool QBgmPlayer::OpenChannel(CSoundChannel& channel, const std::string& name)
{
    // The loop range is reset to 0, 0 before each open; the .sli path sets its own range
    // afterwards.
    channel.GetStream().SetLoopRange(0, 0);
    return channel.Open(MakeFullPath(name).c_str()) == 0;
}

bool QBgmPlayer::Prepare(const std::string& name)
{
    if (!m_Enabled)
        return true;
    if (name.empty())
        return false;

    std::string working = name;
    const QUserSettings* settings = GetUserSettings();
    if (working[0] == ':') {
        // Without a drive the "Track/" files play even when the user asked for the CD.
        const bool useCD = settings && settings->CDUse && HasCdDrive();
        if (!useCD) {
            // Without a replacement, the ready mode is cleared but the ready name is kept.
            working = FindTrackReplacement(ParseTrackNumber(name));
            if (working.empty()) {
                m_FileNameReady = name;
                m_ModeReady = kModeNone;
                return false;
            }
        }
    }
    if (working[0] == ':') {
        m_FileNameReady = name;
        // The drive stays open across CD tracks; Play closes it once another mode starts.
        if (!m_CD.IsOpen())
            m_CD.Open(settings ? settings->CDDrive : std::string());
        m_Track = ParseTrackNumber(working);
        m_ModeReady = kModeCD;
        return true;
    }

    bool opened = false;
    if (!PrepareFile(working, opened))
        return false;
    m_FileNameReady = name;
    return opened;
}

namespace {

// The music files streamed by their suffix: WAVE, Ogg Vorbis and MP3, and the other sound
// formats music is named in (FLAC, AAC, AIFF, Sun audio). What the file holds decides how it is
// read (the reader factory's kinds).
bool IsStreamedMusicExtension(const std::string& extension)
{
    for (const char* music : {"wav", "ogg", "mp3", "flac", "aac", "aif", "aiff", "au"})
        if (extension == music)
            return true;
    return false;
}

}  // namespace

bool QBgmPlayer::PrepareFile(const std::string& name, bool& opened)
{
    const std::string extension = GetLowerExtension(name);
    // Ready and current MIDI share m_MIDI, so preparing a MIDI file stops the one playing and Open
    // replaces its file.
    if (extension == "mid") {
        if (m_MIDI.IsPlay())
            m_MIDI.Stop();
        // The ready mode is set even when the open fails, and Prepare then returns false.
        opened = m_MIDI.Open(name.c_str()) == 0;
        m_ModeReady = kModeMIDI;
        return true;
    }
    if (IsStreamedMusicExtension(extension)) {
        opened = OpenChannel(*m_ChannelReady, name);
        m_ModeReady = kModeStream;
        return true;
    }
    if (extension == "sli") {
        // Example: "theme.ogg.sli" names the piece "theme.ogg", whose own suffix must be wav or
        // ogg.
        const std::string piece = name.substr(0, name.size() - 4);
        const std::string inner = GetLowerExtension(piece);
        if (inner != "wav" && inner != "ogg")
            return false;
        std::int32_t start = 0, end = 0;
        const bool looped = ReadLoopFile(name, start, end);
        opened = OpenChannel(*m_ChannelReady, piece);
        if (looped)
            m_ChannelReady->GetStream().SetLoopRange(start, end);
        m_ModeReady = kModeStream;
        return true;
    }
    return false;
}

bool QBgmPlayer::Play(bool loop)
{
    if (!m_Enabled)
        return true;
    // With nothing prepared, Play starts the current mode again with the new loop flag.
    if (m_ModeReady != kModeNone) {
        // Stop runs before the swap so that it acts on the music of the old mode.
        Stop();
        std::swap(m_Channel, m_ChannelReady);
        m_Mode = m_ModeReady;
        m_ModeReady = kModeNone;
        m_FileName = std::exchange(m_FileNameReady, std::string());
    }
    bool started = false;
    switch (m_Mode) {
    case kModeCD:
        if (m_CD.IsOpen()) {
            m_CD.SetLoop(loop);
            started = m_CD.Play(m_Track) == 0;
        }
        break;
    case kModeStream:
        m_Fader.SetTarget(m_Channel.get());
        m_Fader.SetBaseVolume(MaxVolume());
        // Puts the full base volume back, so a channel left silent by an earlier fade plays at
        // MaxVolume.
        m_Fader.Reset();
        m_Channel->SetLoopPlay(loop);
        started = m_Channel->Play() == 0;
        break;
    case kModeMIDI:
        m_MIDI.SetLoopPlay(loop);
        started = m_MIDI.Play() == 0;
        break;
    default:
        break;
    }
    if (m_CD.IsOpen() && m_Mode != kModeCD)
        m_CD.Close();
    m_Wait.RestartStopwatch();
    m_LoopPlay = loop;
    m_Fading = false;
    return started;
}

void QBgmPlayer::Stop()
{
    switch (m_Mode) {
    case kModeCD:
        m_CD.Stop();
        // The line fader's Reset also ends a fade and puts the line's kept volume back for the
        // next piece.
        m_LineFader.Reset(kMixerLineCd);
        break;
    case kModeStream:
        m_Channel->Stop();
        m_Fader.SetTarget(m_Channel.get());
        m_Fader.SetBaseVolume(MaxVolume());
        m_Fader.Reset();
        break;
    case kModeMIDI:
        m_MIDI.Stop();
        m_LineFader.Reset(kMixerLineSynth);
        break;
    default:
        break;
    }
    m_Fading = false;
    m_LoopPlay = false;
}

void QBgmPlayer::FadeOut(int ms)
{
    // A negative time means the player's own fade speed.
    if (ms < 0)
        ms = m_FadeSpeed;
    switch (m_Mode) {
    case kModeCD:
        m_LineFader.StartFadeOut(kMixerLineCd, ms);
        break;
    case kModeStream:
        m_Fader.SetTarget(m_Channel.get());
        m_Fader.SetBaseVolume(MaxVolume());
        m_Fader.Start(ms);
        break;
    case kModeMIDI:
        m_LineFader.StartFadeOut(kMixerLineSynth, ms);
        break;
    default:
        break;
    }
    m_Fading = true;
}

bool QBgmPlayer::IsFading()
{
    switch (m_Mode) {
    case kModeCD:
        return m_LineFader.IsFading(kMixerLineCd);
    case kModeStream:
        return m_Fader.IsFading();
    case kModeMIDI:
        return m_LineFader.IsFading(kMixerLineSynth);
    default:
        return false;
    }
}

bool QBgmPlayer::IsPlaying()
{
    switch (m_Mode) {
    case kModeCD:
        return m_CD.IsPlaying();
    case kModeStream:
        return m_Channel->IsPlay();
    case kModeMIDI:
        return m_MIDI.IsPlay();
    default:
        return false;
    }
}

void QBgmPlayer::Update()
{
    // A fade that has ended stops the music; Stop puts the volume back for the next Play.
    if (m_Fading && !IsFading()) {
        Stop();
        m_Fading = false;
    }
    m_Wait.Update(IsPlaying());
}

void QBgmPlayer::Exchange(QSerialize& serializer)
{
    if (serializer.GetSaveMode()) {
        // A loop that is fading out is saved as not looping.
        QPlayerSavedState state {m_FileName, m_FileNameReady, m_FadeSpeed, m_LoopPlay && !m_Fading, m_Enabled};
        state.Exchange(serializer, "BGM");
        return;
    }
    // Rebuilt from an empty player holding the saved names, so nothing of the live music
    // outlasts the restore.
    RestorePlayer(*this, serializer, "BGM", [this](const QPlayerSavedState& state) {
        m_Wait.Clear();
        m_Mode = kModeNone;
        m_ModeReady = kModeNone;
        m_FileName = state.FileName;
        m_FileNameReady = state.FileNameReady;
    });
}

void QBgmPlayer::CheckSaved(QSerialize& serializer) const
{
    // Runs the "BGM" exchange on a default state, leaving this player untouched.
    QPlayerSavedState fresh;
    fresh.Exchange(serializer, "BGM");
}
