#pragma once
// The game's music player: CD-audio tracks (or the "Track/" files that stand for them),
// MIDI files, and WAVE, Ogg Vorbis, MP3, FLAC, AAC, AIFF and Sun audio files streamed,
// optionally looping inside a range that a ".sli" file gives. A piece is prepared, then started; the current one plays until
// the next Play with something prepared. Music starts at the user's maximum music volume.
// Streams fade by their volume, MIDI and CD by their mixer line (2 and 3). Primary thread.
#include <string>

#include "foundation/serialize/SaveParticipant.h"
#include "script/links/MusicPlayerLink.h"
#include "sound/cd/CDDA.h"
#include "sound/midi/MIDIOutput.h"
#include "sound/mixer/MixerLineFader.h"
#include "sound/mixer/VolumeFader.h"
#include "sound/players/PlayerWait.h"
#include "sound/stream/SoundChannel.h"

class QSerialize;

class QBgmPlayer : public IMusicPlayerLink, public ISaveParticipant {
public:
    enum Mode : int { kModeNone = -1, kModeCD = 0, kModeStream = 1, kModeMIDI = 2 };

    QBgmPlayer();
    // Stops the music, closes the CD, and gives the mixer lines back their kept volumes.
    ~QBgmPlayer() override;
    QBgmPlayer(const QBgmPlayer&) = delete;
    QBgmPlayer& operator=(const QBgmPlayer&) = delete;

    // Prepares a piece: ":" and one to three digits is a CD track; otherwise the kind comes
    // from the extension ("mid"; "wav", "ogg", "mp3", "flac", "aac", "aif", "aiff" and "au"
    // streamed; "sli" for a WAVE or Ogg Vorbis piece with its loop file). False for an empty name, an unknown kind or a file that does
    // not open; an unknown kind leaves the player as it was. True and nothing done while
    // disabled.
    bool Prepare(const std::string& name) override;
    // Starts the prepared piece, or the current one again. True when it started.
    bool Play(bool loop) override;
    void Stop() override;
    // Fades the current piece out over ms (negative: m_FadeSpeed); Update stops it after.
    void FadeOut(int ms) override;
    bool IsFading();
    bool IsPlaying() override;
    // Once per frame.
    void Update();

    void SetWaitTime(int ms) override { m_Wait.SetWaitTime(ms); }
    void WaitForEnd(int ms) override { m_Wait.WaitForEnd(ms, IsPlaying()); }
    bool IsWaiting() override { return m_Wait.IsWaiting(); }

    // The group "BGM" of a save slot. A restore rebuilds the player from the saved names and
    // starts again only music that was looping and not fading.
    void Exchange(QSerialize& serializer) override;
    void CheckSaved(QSerialize& serializer) const override;
    void SaveState(QSerialize& serializer) { Save(serializer); }
    void LoadState(QSerialize& serializer) { Load(serializer); }

    // The mixer whose lines the volume dialog sets.
    CMixerLineFader& GetLineFader() { return m_LineFader; }
    int GetCurrentMode() const { return m_Mode; }
    int GetPreparedMode() const { return m_ModeReady; }
    const std::string& GetFileName() const { return m_FileName; }
    const std::string& GetFileNameReady() const { return m_FileNameReady; }
    // The stream channels (current and prepared).
    CSoundChannel& GetChannel() { return *m_Channel; }
    CSoundChannel& GetPreparedChannel() { return *m_ChannelReady; }
    CMIDIOutput& GetMIDIOutput() { return m_MIDI; }
    CCDDA& GetCD() { return m_CD; }

    bool m_Enabled = true;
    int m_FadeSpeed = 2000;   // ms

private:
    // The channel opens the name made absolute; any loop range of an earlier piece goes.
    bool OpenChannel(CSoundChannel& channel, const std::string& name);
    // Prepares a file by its extension: false for an unknown kind (nothing changes).
    bool PrepareFile(const std::string& name, bool& opened);
    static int MaxVolume();

    QPlayerWait m_Wait;
    std::string m_FileName;
    std::string m_FileNameReady;
    // Declared before the faders, which point at them until they go.
    std::unique_ptr<CSoundChannel> m_Channel;
    std::unique_ptr<CSoundChannel> m_ChannelReady;
    CMIDIOutput m_MIDI;
    CCDDA m_CD;
    int m_Track = 1;
    int m_Mode = kModeNone;
    int m_ModeReady = kModeNone;
    bool m_LoopPlay = false;
    bool m_Fading = false;
    CVolumeFader m_Fader;
    CMixerLineFader m_LineFader;
};
